#include "zgl_scale.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Where window pixel I of a view N pixels long samples a picture M pixels
// long: the pixel centre (I + 0.5) * M / N, less half a pixel, in 1/256ths.
// Returns the first of the two picture pixels mixed and the second's weight.
void Sample(int I, int N, int M, int& First, int& Weight) {
  const long long s = (static_cast<long long>(2 * I + 1) * M * 128) / N - 128;
  if (s <= 0) {
    First = 0;
    Weight = 0;
  } else if (s >= static_cast<long long>(M - 1) * 256) {
    First = M - 1;
    Weight = 0;
  } else {
    First = static_cast<int>(s >> 8);
    Weight = static_cast<int>(s & 255);
  }
}

// A weighed F/256 of the way from A to B, channel by channel.
inline uint32_t Mix(uint32_t A, uint32_t B, uint32_t F) {
  const uint32_t rb = (((A & 0xFF00FFu) * (256 - F) + (B & 0xFF00FFu) * F) >> 8) & 0xFF00FFu;
  const uint32_t g = (((A & 0x00FF00u) * (256 - F) + (B & 0x00FF00u) * F) >> 8) & 0x00FF00u;
  return rb | g;
}

}  // namespace

SDL_Rect zglViewRectOf(const ZglView& View, int GameW, int GameH, const SDL_Rect& Rect) {
  if (View.W <= 0 || View.H <= 0 || GameW <= 0 || GameH <= 0 || Rect.w <= 0 || Rect.h <= 0) return SDL_Rect{0, 0, 0, 0};
  // Window pixel I mixes picture pixels F and F + 1 with F = floor(s): it
  // depends on [A, B) when s lies in [A - 1, B). Solved for I, a pixel
  // spare on each side for the rounding.
  auto first = [](int A, int N, int M) { return static_cast<int>(std::floor((A - 0.5) * N / M - 0.5)) - 1; };
  auto last = [](int B, int N, int M) { return static_cast<int>(std::ceil((B + 0.5) * N / M - 0.5)) + 1; };
  const int x0 = std::max(first(Rect.x, View.W, GameW), 0), x1 = std::min(last(Rect.x + Rect.w, View.W, GameW), View.W);
  const int y0 = std::max(first(Rect.y, View.H, GameH), 0), y1 = std::min(last(Rect.y + Rect.h, View.H, GameH), View.H);
  if (x0 >= x1 || y0 >= y1) return SDL_Rect{0, 0, 0, 0};
  return SDL_Rect{View.X + x0, View.Y + y0, x1 - x0, y1 - y0};
}

void zglScaleInto(const uint32_t* Src, int GameW, int GameH, int SrcPitch, const ZglView& View, const SDL_Rect& Out,
                  uint32_t* Dst, int DstPitch) {
  if (!Src || !Dst || GameW <= 0 || GameH <= 0 || View.W <= 0 || View.H <= 0) return;
  const int x0 = std::max(Out.x, View.X), x1 = std::min(Out.x + Out.w, View.X + View.W);
  const int y0 = std::max(Out.y, View.Y), y1 = std::min(Out.y + Out.h, View.Y + View.H);
  if (x0 >= x1 || y0 >= y1) return;
  // Each column's two picture columns and weight, worked out once.
  thread_local std::vector<int> columns;
  columns.resize(static_cast<size_t>(x1 - x0) * 2);
  for (int x = x0; x < x1; x++) Sample(x - View.X, View.W, GameW, columns[2 * (x - x0)], columns[2 * (x - x0) + 1]);
  for (int y = y0; y < y1; y++) {
    int top, fy;
    Sample(y - View.Y, View.H, GameH, top, fy);
    const uint32_t* a = Src + static_cast<long>(top) * SrcPitch;
    const uint32_t* b = Src + static_cast<long>(std::min(top + 1, GameH - 1)) * SrcPitch;
    uint32_t* out = Dst + static_cast<long>(y - Out.y) * DstPitch + (x0 - Out.x);
    for (int x = x0; x < x1; x++) {
      const int c = columns[2 * (x - x0)], fx = columns[2 * (x - x0) + 1];
      const int c2 = std::min(c + 1, GameW - 1);
      const uint32_t upper = Mix(a[c], a[c2], static_cast<uint32_t>(fx));
      const uint32_t lower = Mix(b[c], b[c2], static_cast<uint32_t>(fx));
      out[x - x0] = 0xFF000000u | Mix(upper, lower, static_cast<uint32_t>(fy));
    }
  }
}
