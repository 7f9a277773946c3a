// Frames drawn only where they changed, by the real engine library into its
// offscreen target, against the same frames drawn whole: the pixels must be
// those of the full redraw (where SDL rounds differently at the edge of a
// clip, by one level per channel at most), while far less is drawn.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "ScratchDir.h"
#include "engine/zgl_probes.h"
#include "fake/FakeEngine.h"
#include "shell/uZenGL.h"

namespace {

constexpr int kW = 320, kH = 240;

std::function<void()> drawFrame;
void OnDraw() {
  if (drawFrame) drawFrame();
}

// What the scenes draw with, loaded again into each target.
struct Resources {
  zglPTexture quadrants = nullptr, panel = nullptr;
  zglPFont font = nullptr;
};

struct Scene {
  const char* what;
  int frames;
  std::function<void(const Resources&, int frame)> draw;
  // Frames after the first that change less than this share of the picture.
  double mostRedrawn;
};

const zglTRect kButton{0, 107, 200, 52};  // a wide button of the GUI texture

void Background(int frame) {
  pr2d_Rect(0, 0, kW, kH, 0x505050, 255, PR2D_FILL);
  for (int y = 14; y < kH; y += 35)
    for (int x = 14; x < kW; x += 35) pr2d_Circle(x, y, 2, 0xFFFFFF, 53, 16, 0);
  (void)frame;
}

const Scene kScenes[] = {
    {"a sprite moves over the grid", 6,
     [](const Resources& r, int k) {
       Background(k);
       csprite2d_Draw(r.quadrants, 20.0f + 13 * k, 30.0f + 5 * k, 30, 20, 0, nullptr, 255, FX_BLEND);
     },
     0.2},
    {"sprites come and go, overlapping", 6,
     [](const Resources& r, int k) {
       Background(k);
       if (k % 2 == 0) csprite2d_Draw(r.quadrants, 100, 100, 40, 30, 0, nullptr, 255, FX_BLEND);
       csprite2d_Draw(r.quadrants, 115, 110, 40, 30, 30, nullptr, 200, FX_BLEND);
       if (k == 2 || k == 3) csprite2d_Draw(r.quadrants, 125, 95, 26, 70, 0, nullptr, 255, FX_BLEND);
     },
     0.2},
    {"turned pictures overlap and turn", 8,
     [](const Resources& r, int k) {
       Background(k);
       csprite2d_Draw(r.quadrants, 150.5f, 80.25f, 26, 70, 17.0f * k, nullptr, 255, FX_BLEND);
       csprite2d_Draw(r.quadrants, 140, 95, 70, 10, -11.0f * k + 3, nullptr, 180, FX_BLEND);
       csprite2d_Draw(r.panel, 60, 150, 34, 34, 45.0f + 15 * k, &kButton, 255, FX_BLEND);
     },
     0.25},
    {"lines and beams", 6,
     [](const Resources&, int k) {
       Background(k);
       pr2d_Line(10, 10, 200, 20.0f + 30 * k, 0x00FF00, 255, 0);
       // A beam bouncing twice, its end moving, drawn smooth as the game draws beams.
       const float path[4][2] = {{30, 200}, {120, 160}, {160, 210}, {170.0f + 9 * k, 130}};
       for (int i = 0; i < 3; i++)
         pr2d_Line(path[i][0], path[i][1], path[i + 1][0], path[i + 1][1], 0xF02222, 215, PR2D_SMOOTH);
     },
     0.6},
    {"circles small and large", 6,
     [](const Resources&, int k) {
       Background(k);
       pr2d_Circle(40.0f + 10 * k, 60, 4, 0xFFFF00, 255, 16, 0);
       pr2d_Circle(200, 120, 5.0f + 3 * k, 0xFFFFFF - 257 * 40 * k, 255, 24, PR2D_FILL);
       pr2d_Circle(250, 60, 20, 0x2020E0, static_cast<uint8_t>(100 + 25 * k), 32, PR2D_FILL);
     },
     0.3},
    {"text changes and moves", 5,
     [](const Resources& r, int k) {
       Background(k);
       csprite2d_Draw(r.panel, 60, 40, 200, 52, 0, &kButton, 255, FX_BLEND);
       const std::string text = "Сохранено: 00" + std::to_string(k);
       text_DrawEx(r.font, 160, 66, 1, 0, text.c_str(), 255, 0x000000, TEXT_HALIGN_CENTER | TEXT_VALIGN_CENTER);
       text_DrawEx(r.font, 100.0f + 0.5f * k, 150, 1, 0, "Меню", 255, 0xFFFFFF,
                   TEXT_HALIGN_CENTER | TEXT_VALIGN_CENTER);
     },
     0.3},
    {"the veil comes and goes", 5,
     [](const Resources& r, int k) {
       Background(k);
       csprite2d_Draw(r.quadrants, 20, 20, 30, 20, 0, nullptr, 255, FX_BLEND);
       if (k == 1 || k == 2 || k == 3) {
         pr2d_Rect(0, 0, kW, kH, 0x101017, 208, PR2D_FILL);
         csprite2d_Draw(r.panel, 60.0f + 10 * (k - 1), 90, 200, 52, 0, &kButton, 255, FX_BLEND);
         text_DrawEx(r.font, 160.0f + 10 * (k - 1), 116, 1, 0, "Открыть", 255, 0,
                     TEXT_HALIGN_CENTER | TEXT_VALIGN_CENTER);
       }
     },
     1.0},
    {"unblended, scaled and outlined at half pixels", 6,
     [](const Resources& r, int k) {
       Background(k);
       csprite2d_Draw(r.quadrants, 10.5f + 0.25f * k, 100, 47, 33, 0, nullptr, 255, 0);
       csprite2d_Draw(r.quadrants, 200, 100.5f + 0.75f * k, 47, 33, 20, nullptr, 255, 0);
       pr2d_Rect(100.5f + k, 30, 40, 25, 0xFF8000, 255, 0);
       pr2d_Rect(150, 190, 12.0f + k, 6, 0x80FF00, 160, PR2D_FILL);
     },
     0.3},
};

class EngineDamageDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(BindEngine("ZenGL.dll", false));
    ASSERT_TRUE(probes_.Bind(EngineLibraryPath("ZenGL.dll")));
    zgl_Reg(SYS_DRAW, OnDraw);
    // Four opaque quadrants with a transparent border, so edges blend.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 20, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(s, nullptr);
    static const uint32_t colours[4] = {0xFFE02020, 0xFF20E020, 0xFF2020E0, 0xFFE0E020};
    for (int y = 0; y < 20; y++)
      for (int x = 0; x < 40; x++)
        static_cast<uint32_t*>(s->pixels)[y * s->pitch / 4 + x] =
            x == 0 || y == 0 || x == 39 || y == 19 ? 0 : colours[(x >= 20) + 2 * (y >= 10)];
    quadrants_ = std::string(dir_.Path()) + "/quadrants.png";
    ASSERT_EQ(IMG_SavePNG(s, quadrants_.c_str()), 0);
    SDL_FreeSurface(s);
  }
  void TearDown() override {
    drawFrame = nullptr;
    FakeEngine unbind;
  }

  struct Run {
    std::vector<std::vector<uint32_t>> pictures;
    std::vector<int64_t> redrawn;
    std::vector<uint64_t> shown;
  };

  // The scene's frames into a fresh target, whole or only where they changed.
  Run Draw(const Scene& scene, bool onlyChanges) {
    Run run;
    if (!probes_.zgl_OpenOffscreen(kW, kH)) {
      ADD_FAILURE() << "no offscreen target";
      return run;
    }
    Resources r;
    r.quadrants = tex_LoadFromFile(quadrants_.c_str(), TEX_NO_COLORKEY, TEX_DEFAULT_2D);
    r.panel = tex_LoadFromFile(SOURCE_DIR "/data/panel_r.png", TEX_NO_COLORKEY, TEX_DEFAULT_2D);
    r.font = font_LoadFromFile(SOURCE_DIR "/data/font_1.zfi");
    EXPECT_TRUE(r.quadrants && r.panel && r.font);
    for (int k = 0; k < scene.frames; k++) {
      drawFrame = [&] { scene.draw(r, k); };
      EXPECT_TRUE(onlyChanges ? probes_.zgl_RenderOffscreenChanges() : probes_.zgl_RenderOffscreen());
      const auto* px = static_cast<const uint32_t*>(probes_.zgl_OffscreenPixels());
      run.pictures.emplace_back(px, px + kW * kH);
      run.redrawn.push_back(probes_.zgl_RedrawnAreaLastFrame());
      run.shown.push_back(probes_.zgl_FramesShown());
    }
    probes_.zgl_CloseOffscreen();
    return run;
  }

  ZglProbes probes_;
  ScratchDir dir_{"zgl-damage"};
  std::string quadrants_;
};

// The largest difference of one channel between two pixels.
int ChannelDifference(uint32_t a, uint32_t b) {
  int most = 0;
  for (int shift = 0; shift < 24; shift += 8)
    most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
  return most;
}

}  // namespace

TEST_F(EngineDamageDraw, FramesDrawnWhereTheyChangedLookAsWhenDrawnWhole) {
  for (const Scene& scene : kScenes) {
    SCOPED_TRACE(scene.what);
    const Run whole = Draw(scene, false), changes = Draw(scene, true);
    ASSERT_EQ(whole.pictures.size(), static_cast<size_t>(scene.frames));
    ASSERT_EQ(changes.pictures.size(), static_cast<size_t>(scene.frames));
    for (int k = 0; k < scene.frames; k++) {
      SCOPED_TRACE(testing::Message() << "frame " << k);
      int worst = 0, differing = 0;
      for (size_t i = 0; i < whole.pictures[k].size(); i++) {
        const int d = ChannelDifference(whole.pictures[k][i], changes.pictures[k][i]);
        worst = std::max(worst, d);
        differing += d > 0;
      }
      EXPECT_LE(worst, 1) << differing << " pixels differ";
      if (k == 0) {
        EXPECT_EQ(changes.redrawn[k], int64_t{kW} * kH) << "the first frame is drawn whole";
      } else {
        EXPECT_LE(changes.redrawn[k], scene.mostRedrawn * kW * kH) << "only what changed is drawn";
        EXPECT_GT(changes.redrawn[k], 0);
      }
    }
  }
}

// A frame that draws what is on the target already is not drawn at all; a
// change of one small sprite draws little more than the sprite, where it was
// and where it is. A line that only grows beyond the target's edge (a beam
// that hits nothing) is drawn again where it shows, but comes out as it was:
// the frame is kept.
TEST_F(EngineDamageDraw, UnchangedFramesAreKeptAndASmallChangeDrawsLittle) {
  const Scene still{"still", 4,
                    [](const Resources& r, int k) {
                      Background(0);
                      csprite2d_Draw(r.quadrants, k < 2 ? 100.0f : 140.0f, 100, 30, 20, 0, nullptr, 255, FX_BLEND);
                    },
                    0};
  const Run run = Draw(still, true);
  ASSERT_EQ(run.shown.size(), 4u);
  EXPECT_EQ(run.shown[1], run.shown[0]) << "the same frame again is kept";
  EXPECT_EQ(run.shown[2], run.shown[1] + 1) << "the moved sprite is drawn";
  EXPECT_EQ(run.shown[3], run.shown[2]);
  // Two 30 x 20 sprites' places with their spare pixels, in 16 px tiles: at
  // most 4 x 3 tiles each.
  EXPECT_LE(run.redrawn[2], 2 * 4 * 3 * 16 * 16);
  EXPECT_EQ(run.pictures[3], run.pictures[2]);

  const Scene growing{"a line growing beyond the edge", 5,
                      [](const Resources&, int k) {
                        Background(0);
                        pr2d_Line(20, 100, kW + 100.0f + 15 * k, 100, 0xF02222, 215, 0);
                        if (k == 4) pr2d_Line(20, 140, 60, 140, 0xF02222, 215, 0);
                      },
                      0};
  const Run grown = Draw(growing, true);
  ASSERT_EQ(grown.shown.size(), 5u);
  EXPECT_EQ(grown.shown[3], grown.shown[0]) << "the line looks the same on the target";
  EXPECT_EQ(grown.shown[4], grown.shown[3] + 1) << "a new line shows";
  const Run grownWhole = Draw(growing, false);
  for (int k = 0; k < 5; k++) EXPECT_EQ(grown.pictures[k], grownWhole.pictures[k]) << "frame " << k;
}
