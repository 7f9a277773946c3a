// The scaled window: where the game's 1024 x 768 picture lands in an output
// of another size, and which game pixel a window point falls on.
#include <gtest/gtest.h>

#include "engine/zgl_view.h"

namespace {
constexpr int kW = 1024, kH = 768;
}

TEST(EngineView, PictureFitsWithItsShapeKeptAndCentred) {
  struct Case {
    int outW, outH;
    ZglView want;
  } cases[] = {
      {1024, 768, {0, 0, 1024, 768}},     // its own size
      {2048, 1536, {0, 0, 2048, 1536}},   // twice, no bars
      {1920, 1080, {240, 0, 1440, 1080}}, // wider: bars left and right
      {1024, 1000, {0, 116, 1024, 768}},  // taller: bars above and below
      {800, 600, {0, 0, 800, 600}},       // smaller, same shape
      {3840, 2160, {480, 0, 2880, 2160}}, // 4K
      {1025, 768, {0, 0, 1024, 768}},     // a column too wide: the spare one is a bar
      {1366, 768, {171, 0, 1024, 768}},
      {1000, 1, {499, 0, 1, 1}},          // never less than a pixel
  };
  for (const Case& c : cases) {
    ZglView v = zglFitView(c.outW, c.outH, kW, kH);
    SCOPED_TRACE(testing::Message() << c.outW << "x" << c.outH);
    EXPECT_EQ(v.X, c.want.X);
    EXPECT_EQ(v.Y, c.want.Y);
    EXPECT_EQ(v.W, c.want.W);
    EXPECT_EQ(v.H, c.want.H);
    // Inside the output, and the picture's shape within a pixel of rounding.
    EXPECT_GE(v.X, 0);
    EXPECT_GE(v.Y, 0);
    EXPECT_LE(v.X + v.W, c.outW);
    EXPECT_LE(v.Y + v.H, c.outH);
    EXPECT_TRUE(v.W == c.outW || v.H == c.outH) << "the picture touches two sides of the output";
  }
  EXPECT_TRUE(zglViewIsIdentity(zglFitView(kW, kH, kW, kH), kW, kH));
  EXPECT_FALSE(zglViewIsIdentity(zglFitView(kW + 2, kH, kW, kH), kW, kH));
  // An output of no size (a window being made or minimised): the picture as it is.
  for (int w : {0, -5}) {
    ZglView v = zglFitView(w, w, kW, kH);
    EXPECT_TRUE(zglViewIsIdentity(v, kW, kH)) << w;
  }
}

// Every window point of the picture falls on the game pixel drawn there, so a
// click lands where it would at 1024 x 768; points in the bars fall outside.
TEST(EngineView, WindowPointsMapToTheGamePixelsDrawnThere) {
  struct Case {
    int outW, outH, x, y, gameX, gameY;
  } cases[] = {
      {1024, 768, 0, 0, 0, 0},          {1024, 768, 1023, 767, 1023, 767}, {1024, 768, 50, 180, 50, 180},
      {2048, 1536, 100, 360, 50, 180},  {2048, 1536, 101, 361, 50, 180},   {2048, 1536, 2047, 1535, 1023, 767},
      {1920, 1080, 240, 0, 0, 0},       {1920, 1080, 1679, 1079, 1023, 767},
      {1920, 1080, 240 + 1440 / 2, 540, 512, 384},
      {1920, 1080, 239, 540, -1, 384},  // the left bar
      {1920, 1080, 1680, 540, 1024, 384},  // the right bar
      {800, 600, 399, 299, 511, 383},   {800, 600, 400, 300, 512, 384},
      {1024, 1000, 10, 115, 10, -1},    {1024, 1000, 10, 116, 10, 0}, {1024, 1000, 10, 884, 10, 768},
  };
  for (const Case& c : cases) {
    ZglView v = zglFitView(c.outW, c.outH, kW, kH);
    int gx = 0, gy = 0;
    zglViewToGame(v, kW, kH, c.x, c.y, gx, gy);
    EXPECT_EQ(gx, c.gameX) << c.outW << "x" << c.outH << " at " << c.x << "," << c.y;
    EXPECT_EQ(gy, c.gameY) << c.outW << "x" << c.outH << " at " << c.x << "," << c.y;
  }
}

// Across a whole row of a scaled window each game pixel is reached, in order,
// and none is skipped: no column of the game is out of reach of the mouse.
TEST(EngineView, EveryGamePixelIsReachableAtAnyScale) {
  for (int outW : {700, 1024, 1333, 1920, 2560, 3840}) {
    const int outH = outW * 3 / 4;
    ZglView v = zglFitView(outW, outH, kW, kH);
    int last = -1, gx = 0, gy = 0;
    bool reached[kW] = {};
    for (int x = v.X; x < v.X + v.W; x++) {
      zglViewToGame(v, kW, kH, x, outH / 2, gx, gy);
      ASSERT_GE(gx, last) << outW << " at " << x;
      ASSERT_GE(gx, 0);
      ASSERT_LT(gx, kW);
      reached[gx] = true;
      last = gx;
    }
    if (v.W >= kW) {
      for (int i = 0; i < kW; i++) ASSERT_TRUE(reached[i]) << outW << ": game column " << i << " unreachable";
    }
  }
}
