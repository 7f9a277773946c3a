/*
 * Records a frame's drawing as commands over shared vertex and index arrays, each command split
 * into items, the pieces that are compared and clipped. Geometry and Solid append in drawing
 * order. KnowBounds works out pixel bounds only for items appended since its last call, so bounds_
 * trails items_ until PieceBounds or ReplayWithin asks. Replay hands each command on once, tracked
 * by replayed_; ReplayWithin hands on every command, filtered by a clip. SamePiece and operator==
 * compare data as raw bytes.
 */
#include "zgl_frame.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Beyond this every coordinate is as good as off the picture; it keeps the
// bounds in int whatever the game passes (a position of NaN or infinity
// covers everything).
constexpr float kFar = 1 << 20;

// The pixels a piece from Min to Max may touch: whole pixels, one to spare
// each side for how the renderer rounds a vertex or a rectangle.
SDL_Rect PixelBounds(float MinX, float MinY, float MaxX, float MaxY) {
  // Comparisons with NaN are false, so NaN also takes this path. A NaN becomes the far edge that
  // widens the box, and an infinity is clamped to kFar.
  if (!(MinX >= -kFar && MinY >= -kFar && MaxX <= kFar && MaxY <= kFar)) {
    MinX = std::isnan(MinX) ? -kFar : std::max(MinX, -kFar);
    MinY = std::isnan(MinY) ? -kFar : std::max(MinY, -kFar);
    MaxX = std::isnan(MaxX) ? kFar : std::min(MaxX, kFar);
    MaxY = std::isnan(MaxY) ? kFar : std::min(MaxY, kFar);
  }
  // A margin of one pixel on each side: MinX 2.5 and MaxX 4.2 give x0 = 1 and x1 = 6, width 5.
  const int x0 = static_cast<int>(std::floor(MinX)) - 1, y0 = static_cast<int>(std::floor(MinY)) - 1;
  const int x1 = static_cast<int>(std::ceil(MaxX)) + 1, y1 = static_cast<int>(std::ceil(MaxY)) + 1;
  return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

// Reads V[0] unconditionally, so N must be at least 1; Geometry only keeps items with at least one
// vertex.
SDL_Rect VertexBounds(const SDL_Vertex* V, size_t N) {
  float minX = V[0].position.x, maxX = minX, minY = V[0].position.y, maxY = minY;
  bool finite = std::isfinite(minX) && std::isfinite(minY);
  for (size_t i = 1; i < N; i++) {
    const float x = V[i].position.x, y = V[i].position.y;
    finite = finite && std::isfinite(x) && std::isfinite(y);
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
  // One non-finite vertex makes the piece cover the whole far box.
  return finite ? PixelBounds(minX, minY, maxX, maxY) : PixelBounds(-kFar, -kFar, kFar, kFar);
}

// Half-open overlap: rectangles that only share an edge do not meet.
bool Meet(const SDL_Rect& A, const SDL_Rect& B) {
  return A.x < B.x + B.w && B.x < A.x + A.w && A.y < B.y + B.h && B.y < A.y + A.h;
}

}  // namespace

void ZglFrameRecord::Geometry(void* Texture, bool Blend, const SDL_Vertex* Vertices, int VertexCount,
                              const int* Indices, int IndexCount, const ZglBatchItem* Items, int ItemCount) {
  // An empty batch records nothing, not even a command.
  if (VertexCount <= 0 || IndexCount <= 0) return;
  // Without Items the batch is one piece, starting at its first vertex and index.
  const ZglBatchItem whole{0, 0};
  if (!Items || ItemCount <= 0) {
    Items = &whole;
    ItemCount = 1;
  }
  // Taken before the appends, these are where the command's data will start in the shared arrays.
  const auto command = static_cast<uint32_t>(commands_.size());
  const auto firstVertex = static_cast<uint32_t>(vertices_.size());
  const auto firstIndex = static_cast<uint32_t>(indices_.size());
  commands_.push_back(Command{Texture, Blend, false, firstVertex, static_cast<uint32_t>(VertexCount), firstIndex,
                              static_cast<uint32_t>(IndexCount), static_cast<uint32_t>(items_.size()),
                              static_cast<uint32_t>(ItemCount), SDL_FRect{}, SDL_Color{}});
  vertices_.insert(vertices_.end(), Vertices, Vertices + VertexCount);
  indices_.insert(indices_.end(), Indices, Indices + IndexCount);
  // Each item runs up to the next item's start, and the last one runs to the end. Items {0,0} and
  // {4,6} over 8 vertices and 12 indices give two pieces of 4 vertices and 6 indices each.
  for (int k = 0; k < ItemCount; k++) {
    const uint32_t v0 = Items[k].Vertex, i0 = Items[k].Index;
    const uint32_t v1 = k + 1 < ItemCount ? Items[k + 1].Vertex : static_cast<uint32_t>(VertexCount);
    const uint32_t i1 = k + 1 < ItemCount ? Items[k + 1].Index : static_cast<uint32_t>(IndexCount);
    // An item that does not advance in both vertices and indices is dropped and becomes no piece.
    if (v1 <= v0 || i1 <= i0) continue;
    items_.push_back(Item{command, firstVertex + v0, v1 - v0, firstIndex + i0, i1 - i0});
  }
  // Counts only the items kept, which can be fewer than ItemCount.
  commands_.back().itemCount = static_cast<uint32_t>(items_.size()) - commands_.back().firstItem;
}

void ZglFrameRecord::Solid(const SDL_FRect& Rect, SDL_Color Color) {
  const auto command = static_cast<uint32_t>(commands_.size());
  // A fill is one item with no vertices; its bounds come from its rectangle.
  commands_.push_back(Command{nullptr, false, true, 0, 0, 0, 0, static_cast<uint32_t>(items_.size()), 1, Rect, Color});
  items_.push_back(Item{command, 0, 0, 0, 0});
}

void ZglFrameRecord::KnowBounds() const {
  // Starts at bounds_.size(), so bounds already known are kept and only newer items are measured.
  for (size_t i = bounds_.size(); i < items_.size(); i++) {
    const Item& it = items_[i];
    const Command& c = commands_[it.command];
    bounds_.push_back(c.solid ? PixelBounds(c.rect.x, c.rect.y, c.rect.x + c.rect.w, c.rect.y + c.rect.h)
                              : VertexBounds(&vertices_[it.firstVertex], it.vertexCount));
  }
}

void ZglFrameRecord::Replay(const GeometrySink& Geometry, const SolidSink& Solid) {
  // replayed_ outlives the call, so a later Replay continues where this one stopped.
  for (; replayed_ < commands_.size(); replayed_++) {
    const Command& c = commands_[replayed_];
    if (c.solid)
      Solid(c.rect, c.color);
    else
      Geometry(c.texture, c.blend, &vertices_[c.firstVertex], static_cast<int>(c.vertexCount),
               &indices_[c.firstIndex], static_cast<int>(c.indexCount));
  }
}

void ZglFrameRecord::ReplayWithin(const SDL_Rect& Clip, Scratch& Gathered, const GeometrySink& Geometry,
                                  const SolidSink& Solid) const {
  KnowBounds();
  for (const Command& c : commands_) {
    if (c.solid) {
      // A fill's single item sits at firstItem.
      if (Meet(bounds_[c.firstItem], Clip)) Solid(c.rect, c.color);
      continue;
    }
    const uint32_t end = c.firstItem + c.itemCount;
    uint32_t inside = 0;
    for (uint32_t k = c.firstItem; k < end; k++) inside += Meet(bounds_[k], Clip) ? 1 : 0;
    if (inside == 0) continue;
    // Fully inside: the command goes out as recorded, with no copying.
    if (inside == c.itemCount) {
      Geometry(c.texture, c.blend, &vertices_[c.firstVertex], static_cast<int>(c.vertexCount),
               &indices_[c.firstIndex], static_cast<int>(c.indexCount));
      continue;
    }
    Gathered.vertices.clear();
    Gathered.indices.clear();
    for (uint32_t k = c.firstItem; k < end; k++) {
      if (!Meet(bounds_[k], Clip)) continue;
      // The piece's vertices, its triangles counted from where they now start.
      const Item& it = items_[k];
      // Indices count from the command's first vertex, but gathered vertices start anew. An item 8
      // vertices into its command, gathered after 4 others, gets shift -4, so index 9 becomes 5.
      const int shift = static_cast<int>(Gathered.vertices.size()) - static_cast<int>(it.firstVertex - c.firstVertex);
      Gathered.vertices.insert(Gathered.vertices.end(), vertices_.begin() + it.firstVertex,
                               vertices_.begin() + it.firstVertex + it.vertexCount);
      for (uint32_t i = it.firstIndex; i < it.firstIndex + it.indexCount; i++)
        Gathered.indices.push_back(indices_[i] + shift);
    }
    Geometry(c.texture, c.blend, Gathered.vertices.data(), static_cast<int>(Gathered.vertices.size()),
             Gathered.indices.data(), static_cast<int>(Gathered.indices.size()));
  }
}

bool ZglFrameRecord::SamePiece(size_t I, const ZglFrameRecord& Other, size_t J) const {
  const Item &a = items_[I], &b = Other.items_[J];
  const Command &ca = commands_[a.command], &cb = Other.commands_[b.command];
  // A fill never matches a batch piece.
  if (ca.solid != cb.solid) return false;
  // Compared as bytes, so 0.0 and -0.0 differ while identical NaNs match.
  if (ca.solid)
    return memcmp(&ca.rect, &cb.rect, sizeof ca.rect) == 0 && memcmp(&ca.color, &cb.color, sizeof ca.color) == 0;
  if (ca.texture != cb.texture || ca.blend != cb.blend || a.vertexCount != b.vertexCount ||
      a.indexCount != b.indexCount)
    return false;
  // Plain structs of floats and bytes, compared as the bytes they are: a
  // vertex that differs in any way is a different picture.
  if (memcmp(&vertices_[a.firstVertex], &Other.vertices_[b.firstVertex], a.vertexCount * sizeof(SDL_Vertex)) != 0)
    return false;
  // The triangles, each piece's counted from its own first vertex.
  const int baseA = static_cast<int>(a.firstVertex - ca.firstVertex);
  const int baseB = static_cast<int>(b.firstVertex - cb.firstVertex);
  const int* ia = &indices_[a.firstIndex];
  const int* ib = &Other.indices_[b.firstIndex];
  // Indices are compared relative to each piece's first vertex, so the same triangles match
  // wherever their pieces sit in their commands.
  for (uint32_t k = 0; k < a.indexCount; k++)
    if (ia[k] - baseA != ib[k] - baseB) return false;
  return true;
}

namespace {
template <class T>
bool SameBytes(const std::vector<T>& A, const std::vector<T>& B) {
  // The empty case is handled first, so memcmp never gets the data pointer of an empty vector.
  return A.size() == B.size() && (A.empty() || memcmp(A.data(), B.data(), A.size() * sizeof(T)) == 0);
}
}  // namespace

bool ZglFrameRecord::operator==(const ZglFrameRecord& Other) const {
  // replayed_ and bounds_ take no part, so a partly replayed record can still equal a fresh one.
  if (commands_.size() != Other.commands_.size() || !SameBytes(vertices_, Other.vertices_) ||
      !SameBytes(indices_, Other.indices_))
    return false;
  for (size_t i = 0; i < commands_.size(); i++) {
    const Command &a = commands_[i], &b = Other.commands_[i];
    if (a.solid != b.solid) return false;
    if (a.solid) {
      if (memcmp(&a.rect, &b.rect, sizeof a.rect) != 0 || memcmp(&a.color, &b.color, sizeof a.color) != 0)
        return false;
    } else if (a.texture != b.texture || a.blend != b.blend || a.firstVertex != b.firstVertex ||
               a.vertexCount != b.vertexCount || a.firstIndex != b.firstIndex || a.indexCount != b.indexCount) {
      return false;
    }
  }
  return true;
}

void ZglFrameRecord::Clear() {
  commands_.clear();
  items_.clear();
  bounds_.clear();
  vertices_.clear();
  indices_.clear();
  // Reset with the commands, so the next frame's Replay starts from its first command.
  replayed_ = 0;
}
