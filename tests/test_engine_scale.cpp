// The game's picture scaled into a window on the CPU: filtered as a GPU's
// linear sampling filters it, any part scaled alone exactly as when the
// whole is, and a change to the picture reaching only the window pixels the
// engine works out for it.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/zgl_scale.h"

namespace {

struct Picture {
  int w, h;
  std::vector<uint32_t> px;
  Picture(int W, int H, uint32_t fill = 0) : w(W), h(H), px(static_cast<size_t>(W) * H, fill) {}
  uint32_t& at(int x, int y) { return px[static_cast<size_t>(y) * w + x]; }
};

Picture Noise(int w, int h, unsigned seed) {
  Picture p(w, h);
  std::mt19937 rng(seed);
  for (uint32_t& v : p.px) v = rng() & 0xFFFFFF;
  return p;
}

// The whole of Src shown in View of a window W x H, the rest left as Fill.
Picture ScaledWhole(const Picture& src, const ZglView& view, int w, int h, uint32_t fill) {
  Picture out(w, h, fill);
  zglScaleInto(src.px.data(), src.w, src.h, src.w, view, SDL_Rect{0, 0, w, h}, out.px.data(), w);
  return out;
}

}  // namespace

// Each window pixel mixes the two nearest picture pixels by where its centre
// falls, as GL_LINEAR does; at its own size the picture is copied exactly.
TEST(EngineScale, WindowPixelsMixTheNearestPicturePixels) {
  Picture src(2, 1);
  src.at(0, 0) = 0x000000;
  src.at(1, 0) = 0xFFFFFF;
  const Picture out = ScaledWhole(src, ZglView{0, 0, 4, 2}, 4, 2, 0);
  // Centres at 0.25, 0.75, 1.25 and 1.75 picture pixels: a quarter and three
  // quarters of the way between the pixel centres inside, clamped outside.
  const uint32_t row[4] = {0xFF000000, 0xFF3F3F3F, 0xFFBFBFBF, 0xFFFFFFFF};
  for (int y = 0; y < 2; y++)
    for (int x = 0; x < 4; x++) EXPECT_EQ(out.px[static_cast<size_t>(y) * 4 + x], row[x]) << x << "," << y;

  const Picture noise = Noise(37, 23, 1);
  const Picture same = ScaledWhole(noise, ZglView{0, 0, 37, 23}, 37, 23, 0);
  for (size_t i = 0; i < same.px.size(); i++) ASSERT_EQ(same.px[i], 0xFF000000 | noise.px[i]) << i;
}

// Parts of the view scaled one by one give the pixels of the whole view
// scaled at once, larger or smaller than the picture; what lies outside the
// part asked for, or outside the view, is left alone.
TEST(EngineScale, PartsScaleAsTheWholeDoes) {
  const Picture src = Noise(64, 48, 2);
  struct Case {
    int w, h;
    ZglView view;
  } cases[] = {
      {170, 110, {7, 3, 150, 97}},  // larger, bars around
      {40, 40, {3, 8, 37, 28}},     // smaller
      {64, 48, {0, 0, 64, 48}},     // its own size
  };
  constexpr uint32_t kUntouched = 0x12345678;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.view.W << "x" << c.view.H);
    const Picture whole = ScaledWhole(src, c.view, c.w, c.h, kUntouched);
    Picture parts(c.w, c.h, kUntouched);
    std::mt19937 rng(3);
    std::vector<uint8_t> asked(parts.px.size(), 0);
    for (int k = 0; k < 12; k++) {
      const int x = static_cast<int>(rng() % c.w), y = static_cast<int>(rng() % c.h);
      const SDL_Rect r{x, y, 1 + static_cast<int>(rng() % (c.w - x)), 1 + static_cast<int>(rng() % (c.h - y))};
      zglScaleInto(src.px.data(), src.w, src.h, src.w, c.view, r, &parts.at(r.x, r.y), c.w);
      for (int yy = r.y; yy < r.y + r.h; yy++)
        for (int xx = r.x; xx < r.x + r.w; xx++) asked[static_cast<size_t>(yy) * c.w + xx] = 1;
    }
    for (int y = 0; y < c.h; y++)
      for (int x = 0; x < c.w; x++) {
        const size_t i = static_cast<size_t>(y) * c.w + x;
        const bool inView = x >= c.view.X && x < c.view.X + c.view.W && y >= c.view.Y && y < c.view.Y + c.view.H;
        ASSERT_EQ(parts.px[i], asked[i] && inView ? whole.px[i] : kUntouched) << x << "," << y;
      }
  }
}

// A change inside a rectangle of the picture changes window pixels only
// inside the rectangle the engine scales for it, which is not much larger
// than the change scaled.
TEST(EngineScale, AChangeReachesOnlyTheWindowRectangleWorkedOutForIt) {
  const Picture before = Noise(64, 48, 4);
  struct Case {
    ZglView view;
    SDL_Rect changed;
  } cases[] = {
      {{10, 0, 90, 67}, {20, 10, 5, 3}},     // larger, by 1.40625 (1920 x 1080 full screen's scale)
      {{0, 5, 128, 96}, {0, 0, 1, 1}},       // twice, in the corner
      {{0, 0, 40, 30}, {60, 40, 4, 8}},      // smaller, at the far edge
      {{2, 2, 200, 150}, {31, 23, 2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.view.W << "x" << c.view.H << " change at " << c.changed.x << ","
                                    << c.changed.y);
    Picture after = before;
    for (int y = c.changed.y; y < c.changed.y + c.changed.h; y++)
      for (int x = c.changed.x; x < c.changed.x + c.changed.w; x++) after.at(x, y) ^= 0x808080;
    const int w = c.view.X + c.view.W + 3, h = c.view.Y + c.view.H + 3;
    const Picture a = ScaledWhole(before, c.view, w, h, 0), b = ScaledWhole(after, c.view, w, h, 0);
    const SDL_Rect reach = zglViewRectOf(c.view, 64, 48, c.changed);
    int differing = 0;
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) {
        if (a.px[static_cast<size_t>(y) * w + x] == b.px[static_cast<size_t>(y) * w + x]) continue;
        differing++;
        EXPECT_TRUE(x >= reach.x && x < reach.x + reach.w && y >= reach.y && y < reach.y + reach.h) << x << "," << y;
      }
    EXPECT_GT(differing, 0);
    const double sx = double(c.view.W) / 64, sy = double(c.view.H) / 48;
    EXPECT_LE(reach.w, c.changed.w * sx + 2 * sx + 5);
    EXPECT_LE(reach.h, c.changed.h * sy + 2 * sy + 5);
  }
}
