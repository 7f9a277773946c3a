// A line of typed text: editing by whole UTF-8 characters, what typing may put
// in, the limit that keeps a name or task storable, and the field that scrolls
// a long text so the caret stays in sight (the fake's glyphs are 8 px wide).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake/FakeEngine.h"
#include "level/uPuzzleFile.h"
#include "level/uUtf8.h"
#include "scenes/uLevelTextPanel.h"
#include "scenes/uTextField.h"

namespace {

// Characters of the text before the caret.
size_t CaretChars(const TTextLine& line) {
  TTextLine before(1000);
  before.Set(line.Text().substr(0, line.Caret()));
  return before.Chars();
}

// One edit: '<' Left, '>' Right, 'H' Home, 'E' End, 'B' Backspace, 'D' Delete,
// '+' typing Text.
struct TEdit {
  char Op;
  std::string Text;
};

bool Apply(TTextLine& line, const TEdit& e) {
  switch (e.Op) {
    case '<': return line.Left();
    case '>': return line.Right();
    case 'H': return line.Home();
    case 'E': return line.End();
    case 'B': return line.Backspace();
    case 'D': return line.Delete();
    default: return line.Insert(e.Text);
  }
}

}  // namespace

TEST(TextLine, EditsByWholeCharacters) {
  struct Case {
    const char* what;
    std::string start;
    std::vector<TEdit> edits;
    std::string text;
    size_t caretChars;
  };
  const std::vector<Case> cases = {
      {"typing at the end", "", {{'+', "Мост"}}, "Мост", 4},
      {"backspace and delete in the middle",
       "Мосты",
       {{'<', ""}, {'<', ""}, {'<', ""}, {'B', ""}, {'D', ""}},
       "Мты",
       1},
      {"typing in the middle", "Мт", {{'<', ""}, {'+', "ос"}}, "Мост", 3},
      {"home and end", "Мост", {{'H', ""}, {'+', "«"}, {'E', ""}, {'+', "!"}}, "«Мост!", 6},
      {"right after home", "Ёж", {{'H', ""}, {'>', ""}, {'+', "-"}}, "Ё-ж", 2},
      {"four-byte characters", "a😀b", {{'<', ""}, {'B', ""}}, "ab", 1},
      {"mixed widths", "Ж€😀", {{'H', ""}, {'D', ""}, {'D', ""}}, "😀", 0},
  };
  for (const Case& c : cases) {
    TTextLine line(100);
    line.Set(c.start);
    for (const TEdit& e : c.edits) Apply(line, e);
    EXPECT_EQ(line.Text(), c.text) << c.what;
    EXPECT_EQ(CaretChars(line), c.caretChars) << c.what;
    EXPECT_TRUE(IsOneLineUtf8(line.Text())) << c.what;
  }
}

TEST(TextLine, EditsAtTheEndsDoNothing) {
  TTextLine line(100);
  line.Set("Да");
  EXPECT_FALSE(line.Right());
  EXPECT_FALSE(line.Delete());
  EXPECT_FALSE(line.End());
  EXPECT_TRUE(line.Home());
  EXPECT_FALSE(line.Left());
  EXPECT_FALSE(line.Backspace());
  EXPECT_FALSE(line.Home());
  EXPECT_EQ(line.Text(), "Да");
  EXPECT_EQ(line.Caret(), 0u);
  TTextLine empty(100);
  for (char op : std::string("<>HEBD")) EXPECT_FALSE(Apply(empty, {op, ""})) << op;
}

TEST(TextLine, TypingLeavesOutWhatIsNoTextOrNotAccepted) {
  TTextLine line(100);
  line.Accepts = [](const std::string& ch) { return ch != "№"; };
  EXPECT_FALSE(line.Insert("\t\n\x7F"));
  EXPECT_FALSE(line.Insert(std::string("\xD0", 1)));  // half a character
  EXPECT_FALSE(line.Insert("№"));
  EXPECT_TRUE(line.Insert("a\xFF" "b\r№ c\xE2\x82"));
  EXPECT_EQ(line.Text(), "ab c");
  EXPECT_EQ(line.Caret(), 4u);
}

TEST(TextLine, TypingStopsAtTheLimitByCharactersButAGivenTextStaysWhole) {
  TTextLine line(5);
  EXPECT_TRUE(line.Insert("ЖЖЖЖЖЖЖ"));
  EXPECT_EQ(line.Text(), "ЖЖЖЖЖ");
  EXPECT_FALSE(line.Insert("a"));
  line.Home();
  EXPECT_FALSE(line.Insert("a"));
  EXPECT_TRUE(line.Delete());
  EXPECT_TRUE(line.Insert("ab"));
  EXPECT_EQ(line.Text(), "aЖЖЖЖ");

  // A stored name longer than may be typed is shown and kept whole.
  line.Set("Пятнадцать букв");
  EXPECT_EQ(line.Text(), "Пятнадцать букв");
  EXPECT_FALSE(line.Insert("!"));
  EXPECT_TRUE(line.Backspace());
  EXPECT_EQ(line.Text(), "Пятнадцать бук");
}

// The limit holds whatever the characters: the file's parts are cut between
// characters, so a part may hold a few bytes less than its room.
TEST(TextLine, ANameOrTaskAtTheTypingLimitAlwaysFitsTheFile) {
  const std::vector<std::string> patterns = {"😀", "a😀", "Ж😀😀", "€", "Ж", "a", "ab€😀"};
  for (const std::string& pattern : patterns) {
    TTextLine line(kLevelTextMaxChars);
    while (line.Insert(pattern)) {
    }
    EXPECT_EQ(line.Chars(), kLevelTextMaxChars) << pattern;
    EXPECT_TRUE(IsPuzzleText(line.Text())) << pattern;
    EXPECT_EQ(FitText(line.Text()), line.Text()) << pattern << ": nothing is cut on saving";
  }
  // No looser limit would do: one four-byte character more does not fit.
  std::string over;
  for (size_t i = 0; i <= kLevelTextMaxChars; i++) over += "😀";
  EXPECT_FALSE(IsPuzzleText(over));
}

namespace {

class TextFieldTest : public ::testing::Test {
 protected:
  void SetUp() override { LoadGuiResources(); }
  // A field 200 px wide at (300, 100) on a form at the origin: 184 px, 23 of
  // the fake's glyphs, inside its margins.
  FakeEngine fake;
  TMeForm form{0, 0, 255, nullptr};
  TTextField field{300, 100, 200, 32, 100, &form};

  std::string Drawn() {
    fake.ClearCalls();
    field.Draw(0, 0, 255);
    const FakeCall* text = fake.Find(FakeCall::Text);
    return text ? text->text : "<none>";
  }
  // The field's box on screen: x from 200 to 400.
  bool CaretInBox() {
    const float x = field.CaretX(0);
    return x >= 200 + kFieldPad && x <= 400 - kFieldPad;
  }
  void Key(uint8_t key, bool repeat = false) {
    if (repeat)
      fake.RepeatKey(key);
    else
      fake.PressKey(key);
    field.Keys();
    key_ClearState();
  }
  void Type(const std::string& text) {
    fake.textInput = true;
    fake.Type(text);
    field.Keys();
    key_ClearState();
  }
};

}  // namespace

TEST_F(TextFieldTest, ALongTextScrollsSoTheCaretStaysInSight) {
  field.Focused = true;
  std::string typed;
  for (int i = 0; i < 40; i++) typed += i % 2 ? "Ш" : "ы";
  typed += "Конец";
  Type(typed);
  // The end, with the caret after it; the start out of sight.
  const std::string shown = Drawn();
  EXPECT_EQ(shown.size(), 23u * 2) << "23 two-byte characters fill the box";
  EXPECT_EQ(shown.substr(shown.size() - 10), "Конец");
  EXPECT_TRUE(IsOneLineUtf8(shown));
  EXPECT_TRUE(CaretInBox());
  const FakeCall* caret = fake.Find(FakeCall::Rect, [](const FakeCall& c) {
    return c.color == kFieldTextColor && c.fx == PR2D_FILL;
  });
  ASSERT_NE(caret, nullptr) << "the focused field shows its caret";
  EXPECT_FLOAT_EQ(caret->X, 200 + kFieldPad + 23 * FakeEngine::kGlyphWidth);

  Key(K_HOME);
  EXPECT_EQ(Drawn().substr(0, 4), "ыШ");
  EXPECT_TRUE(CaretInBox());
  // Held, Right walks the caret past the box's edge, and the text follows.
  for (int i = 0; i < 30; i++) Key(K_RIGHT, true);
  EXPECT_EQ(CaretChars(field.Line), 30u);
  EXPECT_TRUE(CaretInBox());
  const std::string middle = Drawn();
  EXPECT_TRUE(IsOneLineUtf8(middle));
  // Every character here is two bytes: in sight are characters 7 to 29, the caret after the last.
  EXPECT_EQ(middle, typed.substr(2 * 7, 2 * 23));

  // Shortened to fit, the whole text shows again from its start.
  Key(K_END);
  for (int i = 0; i < 30; i++) Key(K_BACKSPACE, true);
  EXPECT_EQ(field.Line.Chars(), 15u);
  EXPECT_EQ(field.First, 0u);
  EXPECT_EQ(Drawn(), field.Line.Text());
}

TEST_F(TextFieldTest, AClickPutsTheCaretAtTheNearestBoundaryAndAsksForTheFocus) {
  field.Reset("Мостик");
  TTextField* asked = nullptr;
  field.OnFocus = [&](TTextField& f) { asked = &f; };
  // Character boundary 2 is 16 px into the text; a click 3 px past it.
  fake.ClickAt(static_cast<int32_t>(200 + kFieldPad + 16 + 3), 100);
  EXPECT_TRUE(field.Update(fake.mouseX, fake.mouseY));
  EXPECT_EQ(asked, &field);
  EXPECT_EQ(CaretChars(field.Line), 2u);
  fake.ClickAt(395, 100);
  field.Update(fake.mouseX, fake.mouseY);
  EXPECT_EQ(field.Line.Caret(), field.Line.Text().size());
}

TEST_F(TextFieldTest, TheCaretShowsOnlyInTheFocusedFieldAndBlinks) {
  field.Reset("Да");
  EXPECT_FALSE(field.CaretShown());
  field.Focused = true;
  EXPECT_TRUE(field.CaretShown());
  for (int i = 0; i < kCaretBlinkTicks; i++) field.Tick();
  EXPECT_FALSE(field.CaretShown());
  Key(K_LEFT);
  EXPECT_TRUE(field.CaretShown()) << "a key shows it again";
}

TEST_F(TextFieldTest, CharactersTheFontLacksCannotBeTyped) {
  // The fake's font gives every character a width; with no width the menus'
  // font would draw nothing, and the character is refused.
  EXPECT_TRUE(FontHasChar("Ж"));
  const zglPFont font = MenuFont;
  MenuFont = nullptr;
  EXPECT_TRUE(FontHasChar("Ж")) << "no font loaded: nothing to check against";
  MenuFont = font;
  auto* const width = text_GetWidth;
  text_GetWidth = [](zglPFont, const char* text, float) { return std::string(text) == "№" ? 0.0f : 8.0f; };
  field.Focused = true;
  Type("№1 Ж");
  EXPECT_EQ(field.Line.Text(), "1 Ж");
  text_GetWidth = width;
}
