// The do-nothing engine of the headless runs: what the level runner and the
// benchmarks rely on from it.
#include <gtest/gtest.h>

#include "fake/FakeEngine.h"
#include "shell/uNullEngine.h"
#include "shell/uZenGL.h"

TEST(NullEngine, DoesNothingButTheTimerTheScriptedMouseAndTheHitTests) {
  BindNullEngine();
  // Nothing loads, draws or is held; drawing with nothing is harmless.
  EXPECT_EQ(tex_LoadFromFile("data\\panel_r.png", TEX_NO_COLORKEY, TEX_DEFAULT_2D), nullptr);
  EXPECT_EQ(font_LoadFromFile("data\\font_1.zfi"), nullptr);
  EXPECT_EQ(text_GetWidth(nullptr, "Меню", 0), 0.0f);
  text_DrawEx(nullptr, 0, 0, 1, 0, "Меню", 255, 0, TEXT_HALIGN_CENTER | TEXT_VALIGN_CENTER);
  EXPECT_FALSE(key_Down(K_SHIFT) || key_Press(K_Z) || key_Repeat(K_Z) || mouse_Down(M_BLEFT) || wnd_FullScreen());
  // Nothing is typed, and the text is never nullptr.
  key_BeginText();
  EXPECT_STREQ(key_Text(), "");
  key_EndText();
  // The game checks that its timer was added.
  EXPECT_NE(timer_Add([] {}, 15), nullptr);

  NullEngineMouse(120, 340, true);
  EXPECT_EQ(mouse_X(), 120);
  EXPECT_EQ(mouse_Y(), 340);
  EXPECT_TRUE(mouse_Click(M_BLEFT));
  EXPECT_FALSE(mouse_Click(M_BRIGHT));
  mouse_ClearState();
  EXPECT_FALSE(mouse_Click(M_BLEFT));
  EXPECT_EQ(mouse_X(), 120) << "clearing keeps the position";

  const zglTRect rect{10, 20, 30, 40};
  const zglTCircle circle{0, 0, 5};
  EXPECT_TRUE(col2d_PointInRect(40, 60, &rect));
  EXPECT_FALSE(col2d_PointInRect(40.5f, 60, &rect));
  EXPECT_TRUE(col2d_PointInCircle(3, 4, &circle));
  EXPECT_FALSE(col2d_PointInCircle(4, 4, &circle));

  NullEngineMouse(0, 0, false);
  FakeEngine unbind;  // leaves the table empty for the next test
}
