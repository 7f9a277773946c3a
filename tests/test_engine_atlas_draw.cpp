// Sprites and circles drawn by the real engine library into its offscreen
// target (SDL's software renderer), where they come from the engine's atlas of
// ready-made pictures: they must look as the renderer draws them itself, and
// stay right when a frame's pictures overflow the atlas.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ScratchDir.h"
#include "engine/zgl_circles.h"
#include "engine/zgl_probes.h"
#include "fake/FakeEngine.h"
#include "shell/uZenGL.h"

namespace {

std::function<void()> drawFrame;
void OnDraw() {
  if (drawFrame) drawFrame();
}

class EngineAtlasDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(BindEngine("ZenGL.dll", false));
    ASSERT_TRUE(probes_.Bind(EngineLibraryPath("ZenGL.dll")));
    zgl_Reg(SYS_DRAW, OnDraw);
  }
  void TearDown() override {
    drawFrame = nullptr;
    if (open_) probes_.zgl_CloseOffscreen();
    FakeEngine unbind;
  }

  bool Open(int w, int h) {
    open_ = probes_.zgl_OpenOffscreen(static_cast<uint16_t>(w), static_cast<uint16_t>(h));
    w_ = w;
    return open_;
  }
  // Saves W x H texels (0xAARRGGBB by position) as a PNG and loads it.
  zglPTexture Texture(int w, int h, const std::function<uint32_t(int, int)>& texel) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) static_cast<uint32_t*>(s->pixels)[y * s->pitch / 4 + x] = texel(x, y);
    std::string path = std::string(dir_.Path()) + "/tex" + std::to_string(textures_++) + ".png";
    bool saved = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return saved ? tex_LoadFromFile(path.c_str(), TEX_NO_COLORKEY, TEX_DEFAULT_2D) : nullptr;
  }
  void Render(std::function<void()> draw) {
    drawFrame = std::move(draw);
    ASSERT_TRUE(probes_.zgl_RenderOffscreen());
  }
  // The pixel's colour as 0xRRGGBB.
  uint32_t At(int x, int y) const {
    return static_cast<const uint32_t*>(probes_.zgl_OffscreenPixels())[static_cast<size_t>(y) * w_ + x] & 0xFFFFFF;
  }
  // Pixels of the Cell x Cell square at the left that differ from the one
  // beside it more than Reach pixels away from any edge or colour seam of
  // the right-hand picture.
  int AstrayPixels(int cell, int reach) const {
    int astray = 0;
    for (int y = reach; y < cell - reach; y++)
      for (int x = reach; x < cell - reach; x++) {
        uint32_t left = At(x, y), right = At(cell + x, y);
        if (left == right) continue;
        bool nearEdge = false;
        for (int dy = -reach; dy <= reach && !nearEdge; dy++)
          for (int dx = -reach; dx <= reach && !nearEdge; dx++) nearEdge = At(cell + x + dx, y + dy) != right;
        if (!nearEdge) astray++;
      }
    return astray;
  }

  ZglProbes probes_;
  bool open_ = false;
  int w_ = 0, textures_ = 0;
  ScratchDir dir_{"zgl-turn"};
};

// Four opaque quadrants, so a turn the wrong way or about the wrong point shows.
uint32_t Quadrant(int x, int y, int w, int h) {
  static const uint32_t colours[4] = {0xFFE02020, 0xFF20E020, 0xFF2020E0, 0xFFE0E020};
  return colours[(x >= w / 2 ? 1 : 0) + (y >= h / 2 ? 2 : 0)];
}

}  // namespace

// Drawn blended, a turned sprite comes from the atlas; drawn unblended, it is
// the renderer's own turned triangles. An opaque texture looks the same both
// ways, but along its edges and where its colours meet: the picture is
// filtered there, the triangles take the nearest texel.
TEST_F(EngineAtlasDraw, AtlasPicturesMatchTheRenderersTurnedTriangles) {
  const int cell = 200;
  ASSERT_TRUE(Open(2 * cell, cell));
  zglPTexture tex = Texture(40, 20, [](int x, int y) { return Quadrant(x, y, 40, 20); });
  ASSERT_NE(tex, nullptr);
  const float w = 120, h = 60;
  for (float angle : {30.0f, 90.0f, 137.0f, 250.0f, -15.0f}) {
    SCOPED_TRACE(angle);
    Render([&] {
      csprite2d_Draw(tex, (cell - w) / 2, (cell - h) / 2, w, h, angle, nullptr, 255, FX_BLEND);
      csprite2d_Draw(tex, cell + (cell - w) / 2, (cell - h) / 2, w, h, angle, nullptr, 255, 0);
    });
    int covered = 0;
    for (int y = 0; y < cell; y++)
      for (int x = 0; x < cell; x++) covered += At(cell + x, y) != 0;
    EXPECT_NEAR(covered, w * h, 2 * (w + h));
    // The two samplers may disagree within a texel (3 px at this scale) and
    // a pixel of rounding of an edge or of where the colours meet.
    EXPECT_EQ(AstrayPixels(cell, 4), 0) << "pixels differ away from every edge";
  }
}

// Unturned, a scaled sprite's picture matches the renderer's scaled copy but
// within a texel (3.25 px) of its edges and seams, where it is filtered and
// the copy is not; a small circle's picture is the very pixels of its runs,
// wherever it comes in the frame.
TEST_F(EngineAtlasDraw, UnturnedSpritesAndCirclesLookAsTheRendererDrawsThem) {
  const int cell = 200;
  ASSERT_TRUE(Open(2 * cell, cell));
  zglPTexture tex = Texture(40, 20, [](int x, int y) { return Quadrant(x, y, 40, 20); });
  ASSERT_NE(tex, nullptr);
  Render([&] {
    csprite2d_Draw(tex, 30.5f, 40, 130, 50, 0, nullptr, 255, FX_BLEND);
    csprite2d_Draw(tex, cell + 30.5f, 40, 130, 50, 0, nullptr, 255, 0);
  });
  EXPECT_EQ(AstrayPixels(cell, 4), 0) << "pixels differ away from every edge";

  for (float radius : {3.0f, 4.0f, 7.5f, 16.0f})
    for (bool fill : {false, true}) {
      SCOPED_TRACE(testing::Message() << "radius " << radius << (fill ? " filled" : " outline"));
      uint32_t fx = fill ? PR2D_FILL : 0;
      Render([&] {
        pr2d_Line(0, 0, 10, 0, 0x000000, 255, 0);
        pr2d_Circle(50, 100, radius, 0x30C0F0, 255, 32, fx);  // after a line
        csprite2d_Draw(tex, 0, 190, 4, 4, 0, nullptr, 255, FX_BLEND);
        pr2d_Circle(cell + 50, 100, radius, 0x30C0F0, 255, 32, fx);  // after a sprite
      });
      const std::vector<ZglCircleCache::Span> runs = ZglCircleCache::Rasterise(radius, 32, fill);
      int covered = 0;
      for (int y = 75; y < 125; y++)
        for (int x = 25; x < 75; x++) {
          bool inRun = false;
          for (const ZglCircleCache::Span& r : runs)
            inRun = inRun || (r.DY == y - 100 && r.DX <= x - 50 && x - 50 < r.DX + r.W);
          ASSERT_EQ(At(x, y), inRun ? 0x30C0F0u : 0u) << x << "," << y;
          ASSERT_EQ(At(x, y), At(cell + x, y)) << x << "," << y;
          covered += inRun;
        }
      EXPECT_GT(covered, 0);
    }
}

// Lines, circles, rectangles and sprites come out of the frame as one batch
// of the atlas, whatever their order, and each is drawn over what came
// before it: a line over the first picture, the second picture over the line.
TEST_F(EngineAtlasDraw, PrimitivesAndPicturesShareOneBatchInDrawingOrder) {
  ASSERT_TRUE(Open(200, 100));
  const uint32_t S = 0x2060A0;
  zglPTexture tex = Texture(8, 8, [&](int, int) { return 0xFF000000u | S; });
  ASSERT_NE(tex, nullptr);
  Render([&] {
    csprite2d_Draw(tex, 10, 10, 40, 40, 0, nullptr, 255, FX_BLEND);
    pr2d_Line(0, 30.5f, 100, 30.5f, 0xFFFFFF, 255, 0);
    csprite2d_Draw(tex, 60, 10, 40, 40, 0, nullptr, 255, FX_BLEND);
    pr2d_Circle(150, 50, 30, 0xFF0000, 255, 18, PR2D_FILL);  // too large for a picture: triangles
    pr2d_Circle(150, 50, 4, 0x00FF00, 255, 32, 0);          // a picture
    pr2d_Rect(120, 85, 10, 10, 0x0000FF, 255, 0);
    csprite2d_Draw(tex, 140, 40, 4, 4, 0, nullptr, 255, FX_BLEND);
  });
  EXPECT_EQ(probes_.zgl_RenderCallsLastFrame(), 1);
  EXPECT_EQ(At(20, 20), S);
  EXPECT_EQ(At(5, 30), 0xFFFFFFu) << "the line over the background";
  EXPECT_EQ(At(30, 30), 0xFFFFFFu) << "the line over the first picture";
  EXPECT_EQ(At(80, 30), S) << "the second picture over the line";
  EXPECT_EQ(At(150, 70), 0xFF0000u);
  EXPECT_EQ(At(142, 42), S) << "the last picture over the disc";
  EXPECT_EQ(At(125, 85), 0x0000FFu);
}

// How far a turned sprite's top edge strays from a straight line, in pixels
// (root mean square): the edge's height in each column is read from the
// pixels' brightness, white sprite over black, in a band about the line
// Y = A + B X it should follow; the line is fitted to those heights.
double EdgeStray(const std::function<uint32_t(int, int)>& at, int x0, int x1, double a, double b) {
  std::vector<double> xs, ys;
  for (int x = x0; x < x1; x++) {
    const int top = static_cast<int>(std::floor(a + b * x)) - 4, bottom = top + 9;
    double covered = 0;
    for (int y = top; y < bottom; y++) covered += (at(x, y) & 0xFF) / 255.0;
    xs.push_back(x);
    ys.push_back(bottom - covered);
  }
  const double n = static_cast<double>(xs.size());
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (size_t i = 0; i < xs.size(); i++) {
    sx += xs[i];
    sy += ys[i];
    sxx += xs[i] * xs[i];
    sxy += xs[i] * ys[i];
  }
  const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx), cut = (sy - slope * sx) / n;
  double sq = 0;
  for (size_t i = 0; i < xs.size(); i++) sq += std::pow(ys[i] - (cut + slope * xs[i]), 2);
  return std::sqrt(sq / n);
}

// A turned sprite's edge is smooth: its height along the edge follows the
// straight line to a small fraction of a pixel. The renderer's own triangles,
// drawn beside it from the same texture, step a whole pixel at a time.
TEST_F(EngineAtlasDraw, TurnedSpriteEdgesAreSmooth) {
  const int cell = 200;
  ASSERT_TRUE(Open(2 * cell, cell));
  zglPTexture tex = Texture(4, 4, [](int, int) { return 0xFFFFFFFF; });
  ASSERT_NE(tex, nullptr);
  const float w = 120, h = 60;
  for (float angle : {12.0f, 30.0f, -20.0f}) {
    SCOPED_TRACE(angle);
    Render([&] {
      csprite2d_Draw(tex, (cell - w) / 2, (cell - h) / 2, w, h, angle, nullptr, 255, FX_BLEND);
      csprite2d_Draw(tex, cell + (cell - w) / 2, (cell - h) / 2, w, h, angle, nullptr, 255, 0);
    });
    // The top edge, y = -h/2 about the centre, turned clockwise: the middle
    // two thirds of it, away from the corners.
    const double t = angle * 3.14159265358979 / 180, c = std::cos(t), s = std::sin(t);
    const double b = s / c, a = cell / 2.0 - h / 2 * c - (cell / 2.0 + h / 2 * s) * b;
    const int x0 = static_cast<int>(cell / 2.0 + h / 2 * s - w / 3 * c), x1 = static_cast<int>(cell / 2.0 + h / 2 * s + w / 3 * c);
    const double smooth = EdgeStray([&](int x, int y) { return At(x, y); }, x0, x1, a, b);
    const double stepped = EdgeStray([&](int x, int y) { return At(cell + x, y); }, x0, x1, a, b);
    EXPECT_LT(smooth, 0.1) << "the atlas picture's edge is not smooth";
    EXPECT_GT(stepped, 0.2) << "the renderer's triangles were expected to step (stepped " << stepped << ")";
  }
}

TEST_F(EngineAtlasDraw, AlphaFadesTheAtlasPictureAsItFadesTheTexture) {
  ASSERT_TRUE(Open(200, 200));
  zglPTexture tex = Texture(8, 8, [](int, int) { return 0xFFC08040; });
  ASSERT_NE(tex, nullptr);
  for (uint8_t alpha : {255, 128, 20}) {
    Render([&] { csprite2d_Draw(tex, 50, 50, 100, 100, 33, nullptr, alpha, FX_BLEND); });
    uint32_t c = At(100, 100);
    // Over the black the frame is cleared to.
    auto expect = [alpha](uint32_t v) { return static_cast<double>(v * alpha / 255); };
    EXPECT_NEAR(c >> 16, expect(0xC0), 1) << int{alpha};
    EXPECT_NEAR((c >> 8) & 0xFF, expect(0x80), 1) << int{alpha};
    EXPECT_NEAR(c & 0xFF, expect(0x40), 1) << int{alpha};
  }
}

// More turned pictures in one frame than the atlas holds twice over: what was
// queued is drawn before the atlas is written over, and once the atlas has
// been started again in a frame the rest of it is drawn as triangles. Every
// sprite keeps its own colour, frame after frame.
TEST_F(EngineAtlasDraw, EverySpriteIsRightWhenAFrameOverflowsTheAtlas) {
  // 340 px squares at 45 degrees are 483 px pictures: 16 to the atlas.
  const int n = 6, cell = 490, side = 340, texCell = 4;
  ASSERT_TRUE(Open(n * cell, n * cell));
  auto colour = [](int k) {
    return 0xFF0000C8u | static_cast<uint32_t>(20 + 40 * (k % 6)) << 16 | static_cast<uint32_t>(20 + 40 * (k / 6)) << 8;
  };
  zglPTexture tex =
      Texture(n * texCell, n * texCell, [&](int x, int y) { return colour(y / texCell * n + x / texCell); });
  ASSERT_NE(tex, nullptr);
  for (int frame = 0; frame < 3; frame++) {
    SCOPED_TRACE(testing::Message() << "frame " << frame);
    Render([&] {
      for (int k = 0; k < n * n; k++) {
        zglTRect cut{static_cast<float>(k % n * texCell), static_cast<float>(k / n * texCell), texCell, texCell};
        float x = static_cast<float>(k % n * cell + (cell - side) / 2);
        float y = static_cast<float>(k / n * cell + (cell - side) / 2);
        csprite2d_Draw(tex, x, y, side, side, 45, &cut, 255, FX_BLEND);
      }
    });
    for (int k = 0; k < n * n; k++) {
      int cx = k % n * cell + cell / 2, cy = k / n * cell + cell / 2;
      // The centre and four points well inside the turned square.
      const int probes[5][2] = {{0, 0}, {120, 0}, {-120, 0}, {0, 120}, {0, -120}};
      for (const auto& p : probes)
        EXPECT_EQ(At(cx + p[0], cy + p[1]), colour(k) & 0xFFFFFF) << "sprite " << k << " at " << p[0] << "," << p[1];
    }
  }
}

// A large translucent fill (the menus' shade) is blitted in tiles: it must
// cover exactly its whole pixels, seams included, and blend as a small fill
// of the same colour does, within a level per channel.
TEST_F(EngineAtlasDraw, LargeTranslucentFillsBlendAsSmallOnesDo) {
  ASSERT_TRUE(Open(700, 600));
  Render([] {
    pr2d_Rect(0, 0, 700, 600, 0x505050, 255, PR2D_FILL);
    pr2d_Rect(10.4f, 20.6f, 650, 560, 0x101017, 208, PR2D_FILL);
    pr2d_Rect(670, 10, 25, 25, 0x101017, 208, PR2D_FILL);  // small: blended in the batch
  });
  const uint32_t want = At(680, 20);
  ASSERT_NE(want, 0x505050u);
  auto near = [&](uint32_t got) {
    for (int shift : {0, 8, 16}) {
      const int a = static_cast<int>((got >> shift) & 0xFF), b = static_cast<int>((want >> shift) & 0xFF);
      if (std::abs(a - b) > 1) return false;
    }
    return true;
  };
  // Its whole pixels run from (10, 21) to (659, 580). Corners, and either side
  // of the tiles' seams (512 px from the corner).
  const int inside[][2] = {{10, 21}, {659, 21}, {10, 580}, {659, 580}, {521, 532}, {522, 533}, {300, 400}};
  for (const auto& p : inside) EXPECT_TRUE(near(At(p[0], p[1]))) << p[0] << "," << p[1] << ": " << std::hex << At(p[0], p[1]);
  const int outside[][2] = {{9, 21}, {10, 20}, {660, 580}, {659, 581}, {300, 10}, {680, 300}};
  for (const auto& p : outside) EXPECT_EQ(At(p[0], p[1]), 0x505050u) << p[0] << "," << p[1];
}
