// The short message at the bottom of the editor: a text that fits is drawn on
// the wide button's picture as it is; a longer one stretches the picture's
// middle, its rounded ends kept, so the text stays on it.
#include <gtest/gtest.h>

#include <string>

#include "fake/FakeEngine.h"
#include "scenes/uNotice.h"

TEST(Notice, ALongTextStretchesThePictureAroundIt) {
  FakeEngine fake;
  LoadGuiResources();
  TNotice notice(512, 738);
  struct Case {
    std::string text;
    size_t sprites;
  };
  const std::string longText(60, 'x');  // 480 pixels in the fake's font
  for (const Case& c : {Case{"Сохранено: 005", 1}, Case{longText, 3}}) {
    SCOPED_TRACE(c.text);
    notice.Show(c.text);
    fake.ClearCalls();
    notice.Draw();
    const auto sprites = fake.Of(FakeCall::Sprite);
    ASSERT_EQ(sprites.size(), c.sprites);
    const float left = sprites.front().X, right = sprites.back().X + sprites.back().W;
    const float text = text_GetWidth(MenuFont, c.text.c_str(), 0.0f);
    EXPECT_FLOAT_EQ((left + right) / 2, 512.0f) << "centred on the notice";
    EXPECT_GE(right - left, text + 48) << "room for the text and the rounded ends";
    for (const FakeCall& s : sprites) {
      EXPECT_EQ(s.H, 52.0f);
      EXPECT_EQ(s.cut.Y, 107.0f);
    }
    if (c.sprites == 3) {
      // The ends as they are, the middle stretched between them, no gap.
      EXPECT_EQ(sprites[0].W, sprites[0].cut.W);
      EXPECT_EQ(sprites[2].W, sprites[2].cut.W);
      EXPECT_FLOAT_EQ(sprites[1].X, sprites[0].X + sprites[0].W);
      EXPECT_FLOAT_EQ(sprites[2].X, sprites[1].X + sprites[1].W);
      EXPECT_EQ(sprites[0].cut.X, 0.0f);
      EXPECT_EQ(sprites[2].cut.X + sprites[2].cut.W, 180.0f);
    }
    ASSERT_EQ(fake.Texts().size(), 1u);
    EXPECT_EQ(fake.Texts()[0], c.text);
  }
}
