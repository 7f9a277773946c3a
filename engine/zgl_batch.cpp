/*
 * Turns sprites, rectangles, circles and lines into SDL vertices and triangle indices appended to
 * one pending batch. Each primitive calls Begin, directly or through BeginPlain, before pushing
 * its vertices, so a change of texture or blending, or a batch that would pass kMaxVertices, hands
 * the pending one to the sink first. Begin also records in Items where each piece starts. Quad
 * then adds two triangles over four of the piece's vertices, counted from the index Begin
 * returned. Untextured primitives take the white texel's texture and coordinates, so they can
 * share a batch with sprites drawn from that texture.
 */
#include "zgl_batch.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

SDL_Vertex V(float x, float y, SDL_Color c, float u = 0, float v = 0) {
  SDL_Vertex out;
  out.position = {x, y};
  out.color = c;
  out.tex_coord = {u, v};
  return out;
}

}  // namespace

SDL_Color zglColor(uint32_t Color, uint8_t Alpha) {
  return SDL_Color{static_cast<Uint8>((Color >> 16) & 0xFF), static_cast<Uint8>((Color >> 8) & 0xFF),
                   static_cast<Uint8>(Color & 0xFF), Alpha};
}

void ZglBatcher::SetWhiteTexel(void* Texture, float U, float V) {
  white_ = Texture;
  // With no texture the coordinates go back to 0, the ones untextured vertices carry.
  whiteUV_ = Texture ? SDL_FPoint{U, V} : SDL_FPoint{0, 0};
}

SDL_Vertex ZglBatcher::Plain(float X, float Y, SDL_Color Color) const {
  return V(X, Y, Color, whiteUV_.x, whiteUV_.y);
}

int ZglBatcher::Begin(void* Texture, bool Blend, size_t VertexCount) {
  bool sameState = Texture == texture_ && Blend == blend_;
  // An empty batch is never flushed; it simply takes the new state. The size check uses the
  // piece's whole vertex count before any vertex is pushed, so a piece is never split across two
  // batches.
  if (!vertices_.empty() && (!sameState || vertices_.size() + VertexCount > kMaxVertices)) Flush();
  texture_ = Texture;
  blend_ = Blend;
  // Taken after any flush, so the offsets count from the start of the batch the piece lands in.
  items_.push_back({static_cast<uint32_t>(vertices_.size()), static_cast<uint32_t>(indices_.size())});
  return static_cast<int>(vertices_.size());
}

void ZglBatcher::Quad(int First, int A, int B, int C, int D) {
  const size_t at = indices_.size();
  indices_.resize(at + 6);
  int* q = &indices_[at];
  // Triangles A-B-C and A-C-D share the diagonal A-C; each index is absolute, First plus the
  // corner's place within the piece.
  q[0] = First + A, q[1] = First + B, q[2] = First + C;
  q[3] = First + A, q[4] = First + C, q[5] = First + D;
}

void ZglBatcher::Flush() {
  if (!vertices_.empty() && sink_)
    sink_(texture_, blend_, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
          static_cast<int>(indices_.size()));
  // Runs even without a sink, so vertices do not pile up when nothing receives them.
  Discard();
}

void ZglBatcher::Discard() {
  vertices_.clear();
  indices_.clear();
  items_.clear();
}

void ZglBatcher::Sprite(void* Texture, float TexW, float TexH, float X, float Y, float W, float H, float AngleDeg,
                        const zglTRect* Cut, uint32_t Color, uint8_t Alpha, bool Blend) {
  if (!Texture || TexW <= 0 || TexH <= 0) return;
  zglTRect cut = Cut ? *Cut : zglTRect{0, 0, TexW, TexH};
  // Texture coordinates are normalised: a cut at X 32, W 32 of a 128-wide texture gives u0 0.25
  // and u1 0.5.
  float u0 = cut.X / TexW, v0 = cut.Y / TexH;
  float u1 = (cut.X + cut.W) / TexW, v1 = (cut.Y + cut.H) / TexH;

  const float cx = X + W / 2, cy = Y + H / 2, hw = W / 2, hh = H / 2;
  const SDL_Color col = zglColor(Color, Alpha);
  const int first = Begin(Texture, Blend, 4);
  vertices_.resize(vertices_.size() + 4);
  SDL_Vertex* v = &vertices_[static_cast<size_t>(first)];
  if (AngleDeg == 0) {
    v[0] = V(cx - hw, cy - hh, col, u0, v0);
    v[1] = V(cx + hw, cy - hh, col, u1, v0);
    v[2] = V(cx + hw, cy + hh, col, u1, v1);
    v[3] = V(cx - hw, cy + hh, col, u0, v1);
  } else {
    const float c = std::cos(AngleDeg * kDegToRad), s = std::sin(AngleDeg * kDegToRad);
    // With y down, this turn takes the x axis towards +y: clockwise on screen.
    auto at = [&](float dx, float dy, float u, float tv) {
      // At 90 degrees (c 0, s 1) the corner (hw, -hh) lands at (cx + hh, cy + hw).
      return V(cx + dx * c - dy * s, cy + dx * s + dy * c, col, u, tv);
    };
    v[0] = at(-hw, -hh, u0, v0);
    v[1] = at(hw, -hh, u1, v0);
    v[2] = at(hw, hh, u1, v1);
    v[3] = at(-hw, hh, u0, v1);
  }
  Quad(first, 0, 1, 2, 3);
}

void ZglBatcher::Rect(float X, float Y, float W, float H, uint32_t Color, uint8_t Alpha, bool Fill) {
  SDL_Color col = zglColor(Color, Alpha);
  auto box = [&](float x, float y, float w, float h) {
    int first = BeginPlain(4);
    vertices_.push_back(Plain(x, y, col));
    vertices_.push_back(Plain(x + w, y, col));
    vertices_.push_back(Plain(x + w, y + h, col));
    vertices_.push_back(Plain(x, y + h, col));
    Quad(first, 0, 1, 2, 3);
  };
  if (W <= 0 || H <= 0) return;
  // The flush comes first so that everything batched earlier reaches the renderer before the fill,
  // keeping drawing order. A 64 x 64 fill (4096) qualifies; 100 x 40 (4000) stays in the batch.
  if (Fill && solid_ && W * H >= kMinSolidArea) {
    Flush();
    solid_(SDL_FRect{X, Y, W, H}, col);
    return;
  }
  // With a side of 2 px or less the four strips would overlap or have no height, so the outline is
  // drawn as one box.
  if (Fill || W <= 2 || H <= 2) {
    box(X, Y, W, H);
    return;
  }
  box(X, Y, W, 1);                  // top
  box(X, Y + H - 1, W, 1);          // bottom
  // The side strips start one pixel below the top and are H - 2 tall, so no corner pixel is
  // covered twice; a translucent outline would otherwise blend there twice.
  box(X, Y + 1, 1, H - 2);          // left
  box(X + W - 1, Y + 1, 1, H - 2);  // right
}

void ZglBatcher::Circle(float X, float Y, float Radius, uint32_t Color, uint8_t Alpha, uint16_t Quality, bool Fill) {
  if (Radius <= 0) return;
  SDL_Color col = zglColor(Color, Alpha);
  // A null list (shape not cacheable, or cache full) falls through to triangles.
  if (const std::vector<ZglCircleCache::Span>* spans = circles_ ? circles_->Get(Radius, Quality, Fill) : nullptr) {
    // Runs are whole pixels about the centre: a centre between pixels maps them exactly.
    for (const ZglCircleCache::Span& r : *spans) {
      float x = X + static_cast<float>(r.DX), y = Y + static_cast<float>(r.DY), w = static_cast<float>(r.W);
      int first = BeginPlain(4);
      vertices_.push_back(Plain(x, y, col));
      vertices_.push_back(Plain(x + w, y, col));
      vertices_.push_back(Plain(x + w, y + 1, col));
      vertices_.push_back(Plain(x, y + 1, col));
      Quad(first, 0, 1, 2, 3);
    }
    return;
  }
  int n = std::max<int>(Quality, 3);
  float step = 2 * 3.14159265358979f / static_cast<float>(n);
  if (Fill) {
    // Vertex first is the centre, followed by n rim vertices; triangle i joins the centre, rim i
    // and rim i + 1, wrapping from the last rim vertex back to rim 0.
    int first = BeginPlain(static_cast<size_t>(n) + 1);
    vertices_.push_back(Plain(X, Y, col));
    for (int i = 0; i < n; i++)
      vertices_.push_back(Plain(X + Radius * std::cos(step * i), Y + Radius * std::sin(step * i), col));
    for (int i = 0; i < n; i++) {
      indices_.push_back(first);
      indices_.push_back(first + 1 + i);
      indices_.push_back(first + 1 + (i + 1) % n);
    }
    return;
  }
  // Ring: even vertices on the outer edge, odd ones on the inner.
  float outer = Radius + 0.5f, inner = std::max(Radius - 0.5f, 0.0f);
  // The band is about 1 px: its outer edge is half a pixel beyond Radius, and its inner edge is
  // clamped at 0 for radii under half a pixel.
  int first = BeginPlain(2 * static_cast<size_t>(n));
  for (int i = 0; i < n; i++) {
    float c = std::cos(step * i), s = std::sin(step * i);
    vertices_.push_back(Plain(X + outer * c, Y + outer * s, col));
    vertices_.push_back(Plain(X + inner * c, Y + inner * s, col));
  }
  for (int i = 0; i < n; i++) {
    int j = (i + 1) % n;
    // Each quad joins outer i, outer j, inner j and inner i; j wraps to 0, so the last quad closes
    // the ring.
    Quad(first, 2 * i, 2 * j, 2 * j + 1, 2 * i + 1);
  }
}

void ZglBatcher::Line(float X1, float Y1, float X2, float Y2, uint32_t Color, uint8_t Alpha, bool Smooth) {
  float dx = X2 - X1, dy = Y2 - Y1;
  float len = std::sqrt(dx * dx + dy * dy);
  // A zero length would divide by zero in the normal below.
  if (len <= 0) return;
  // Unit normal to the line.
  float nx = -dy / len, ny = dx / len;
  SDL_Color col = zglColor(Color, Alpha);
  if (!Smooth) {
    int first = BeginPlain(4);
    // The quad runs half a pixel to each side of the line and stops exactly at the end points,
    // with no caps.
    vertices_.push_back(Plain(X1 + nx * 0.5f, Y1 + ny * 0.5f, col));
    vertices_.push_back(Plain(X2 + nx * 0.5f, Y2 + ny * 0.5f, col));
    vertices_.push_back(Plain(X2 - nx * 0.5f, Y2 - ny * 0.5f, col));
    vertices_.push_back(Plain(X1 - nx * 0.5f, Y1 - ny * 0.5f, col));
    Quad(first, 0, 1, 2, 3);
    return;
  }
  // Across the line: feather edge, core edge, core edge, feather edge.
  SDL_Color clear = zglColor(Color, 0);
  const float offsets[4] = {1.5f, 0.5f, -0.5f, -1.5f};
  int first = BeginPlain(8);
  // The core strip between offsets 0.5 and -0.5 is at full colour. Each feather strip fades from
  // full alpha to 0 over the next pixel outwards, by interpolation between its edges' vertex
  // colours.
  for (int k = 0; k < 4; k++) {
    SDL_Color c = (k == 0 || k == 3) ? clear : col;
    vertices_.push_back(Plain(X1 + nx * offsets[k], Y1 + ny * offsets[k], c));
    vertices_.push_back(Plain(X2 + nx * offsets[k], Y2 + ny * offsets[k], c));
  }
  // Vertex 2k is at the first end, 2k + 1 at the second, for edge k.
  for (int k = 0; k < 3; k++) Quad(first, 2 * k, 2 * k + 1, 2 * k + 3, 2 * k + 2);
}
