// What a level with goals shows in the editor, editing and playing: the card
// with its name, task and numbered goals; each area's frame and a mark on
// whatever a goal names, coloured by how the goal stands; goals going with
// their object and coming back with undo; and a level without goals drawn
// exactly as the editor always drew it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BankShot.h"
#include "EditorHarness.h"
#include "editor/uEditorButtons.h"
#include "editor/uGoalView.h"
#include "scenes/uTextPlate.h"

using ui::Map;

namespace {

// The mirror's area: map (300, 100), 70 x 80.
constexpr TGoalArea kMirrorArea{300, 100, 70, 80};

class GoalView : public EditorHarness {
 protected:
  // The first shipped level's bank shot with three goals: the bomb must
  // explode (it does), the mirror must stay in its area (it does, being
  // static), and the same bomb must not explode (so that one breaks).
  void Puzzle() {
    shot = AddBankShot(*ed->Map);
    TPuzzle& p = ed->Map->Puzzle;
    p.Name = "Отражение";
    p.Task = "Поверните зеркало так, чтобы луч попал в бомбу внизу";
    p.Goals = {{TGoalKind::BombExplodes, shot.bomb, nullptr, {}},
               {TGoalKind::ObjectStaysIn, shot.mirror, nullptr, kMirrorArea},
               {TGoalKind::BombDoesNotExplode, shot.bomb, nullptr, {}}};
  }
  // The marks on the field (the card's own stand right of it), in drawing order.
  std::vector<FakeCall> FieldMarks() const {
    std::vector<FakeCall> out;
    for (const FakeCall& c : fake.Of(FakeCall::Circle))
      if (c.fx == PR2D_FILL && c.Radius() == kMarkRadius && c.X < kCardX) out.push_back(c);
    return out;
  }
  std::vector<FakeCall> CardMarks() const {
    std::vector<FakeCall> out;
    for (const FakeCall& c : fake.Of(FakeCall::Circle))
      if (c.fx == PR2D_FILL && c.Radius() == kMarkRadius && c.X >= kCardX) out.push_back(c);
    return out;
  }
  // The texts drawn inside the card's column, top to bottom.
  std::vector<FakeCall> CardTexts() const {
    std::vector<FakeCall> out;
    for (const FakeCall& c : fake.Of(FakeCall::Text))
      if (c.X >= kCardX && c.Y >= kCardTop && c.color != 0x050505u) out.push_back(c);
    return out;
  }
  const FakeCall* AreaFrame(uint32_t color) const {
    return fake.Find(FakeCall::Rect, [color](const FakeCall& c) {
      return c.fx == 0 && c.color == color && c.X == 214 + kMirrorArea.X && c.Y == 34 + kMirrorArea.Y &&
             c.W == kMirrorArea.W && c.H == kMirrorArea.H;
    });
  }
  int IndexOf(const std::function<bool(const FakeCall&)>& pred) const {
    for (size_t i = 0; i < fake.calls.size(); i++)
      if (pred(fake.calls[i])) return static_cast<int>(i);
    return -1;
  }

  BankShot shot{};
};

TEST_F(GoalView, TheCardShowsNameTaskAndNumberedGoalsBelowTheOptions) {
  Puzzle();
  Tick();
  Frame();
  const FakeCall* plate = fake.Find(FakeCall::Rect, [](const FakeCall& c) {
    return c.fx == PR2D_FILL && c.color == kPlateColor && c.X == kCardX && c.Y == kCardTop;
  });
  ASSERT_NE(plate, nullptr);
  EXPECT_GT(plate->Y, 518 + 26) << "below the lowest option button";
  EXPECT_LE(plate->Y + plate->H, kCardBottom);
  EXPECT_GE(plate->X, 214 + 613) << "right of the field";

  std::vector<std::string> texts;
  for (const FakeCall& c : CardTexts()) {
    texts.push_back(c.text);
    EXPECT_EQ(c.font, MenuFont);
    EXPECT_GE(c.Y, plate->Y);
    EXPECT_LE(c.Y, plate->Y + plate->H);
    // Left-aligned lines fit the card (the fake's glyphs are 8 pixels wide).
    if (c.fx == TEXT_VALIGN_CENTER) {
      EXPECT_LE(c.X + text_GetWidth(MenuFont, c.text.c_str(), 0), kCardX + kCardW);
    }
  }
  // The name, the task wrapped whole and in order, then the goals by number.
  ASSERT_GE(texts.size(), 6u);
  EXPECT_EQ(texts[0], "Отражение");
  const std::vector<std::string> task = {"Поверните зеркало", "так, чтобы луч попал", "в бомбу внизу"};
  EXPECT_EQ(std::vector<std::string>(texts.begin() + 1, texts.begin() + 4), task);
  EXPECT_EQ(std::vector<std::string>(texts.begin() + 4, texts.end()),
            (std::vector<std::string>{"Взорвать бомбу", "Не выпустить", "доску из рамки", "Не взорвать бомбу"}));
  const std::vector<std::string> numbers = {"1", "2", "3"};
  std::vector<std::string> drawn;
  for (const FakeCall& c : fake.Of(FakeCall::Text))
    if (c.X < kCardX + 30 && c.X > kCardX && c.color == 0x050505u) drawn.push_back(c.text);
  EXPECT_EQ(drawn, numbers) << "each goal's number in its mark on the card";
}

TEST_F(GoalView, ALongTaskIsCutSoTheGoalsStillShow) {
  Puzzle();
  std::string words;
  for (int i = 0; i < 60; i++) words += "слово ";
  ed->Map->Puzzle.Task = words;
  Frame();
  const FakeCall* plate = fake.Find(FakeCall::Rect, [](const FakeCall& c) {
    return c.fx == PR2D_FILL && c.color == kPlateColor && c.X == kCardX;
  });
  ASSERT_NE(plate, nullptr);
  EXPECT_LE(plate->Y + plate->H, kCardBottom);
  EXPECT_EQ(CardMarks().size(), 3u);
  bool cut = false;
  for (const FakeCall& c : CardTexts()) cut = cut || (c.text.size() > 3 && c.text.substr(c.text.size() - 3) == "...");
  EXPECT_TRUE(cut);
}

TEST_F(GoalView, GoalsThatDoNotFitTheCardAreCountedAndStillMarked) {
  Puzzle();
  for (int i = 0; i < 9; i++) ed->Map->Puzzle.Goals.push_back({TGoalKind::BombExplodes, shot.bomb, nullptr, {}});
  Frame();
  const FakeCall* plate = fake.Find(FakeCall::Rect, [](const FakeCall& c) {
    return c.fx == PR2D_FILL && c.color == kPlateColor && c.X == kCardX;
  });
  ASSERT_NE(plate, nullptr);
  EXPECT_LE(plate->Y + plate->H, kCardBottom);
  const size_t onCard = CardMarks().size();
  ASSERT_LT(onCard, 12u);
  ASSERT_GT(onCard, 0u);
  EXPECT_TRUE(fake.Find(FakeCall::Text, [&](const FakeCall& c) {
    return c.text == "и еще целей: " + std::to_string(12 - onCard);
  }) != nullptr);
  EXPECT_EQ(FieldMarks().size(), 13u) << "every goal's mark on the field, and the area's";
}

TEST_F(GoalView, WhileEditingTheAreaIsFramedAndWhatTheGoalsNameIsMarked) {
  Puzzle();
  Tick();
  Frame();
  const FakeCall* frame = AreaFrame(kGoalWaitingColor);
  ASSERT_NE(frame, nullptr);
  // Marks: the area's corner (goal 2), then beside the bomb (goals 1 and 3,
  // side by side) and the mirror (goal 2).
  const std::vector<FakeCall> marks = FieldMarks();
  ASSERT_EQ(marks.size(), 4u);
  EXPECT_EQ(marks[0].X, 214 + kMirrorArea.X);
  EXPECT_EQ(marks[0].Y, 34 + kMirrorArea.Y);
  float x = 0, y = 0;
  ASSERT_TRUE(GoalMarkAt(*ed->Map, 0, &x, &y));
  EXPECT_NEAR(x, 214 + 315 + 16, 0.01f) << "the bomb's top right, its picture 32 x 52";
  EXPECT_NEAR(y, 34 + 470 - 22, 0.01f);
  float x3 = 0, y3 = 0;
  ASSERT_TRUE(GoalMarkAt(*ed->Map, 2, &x3, &y3));
  EXPECT_GE(x3 - x, 2 * kMarkRadius) << "the bomb's second mark beside its first";
  EXPECT_EQ(y3, y);
  for (const FakeCall& m : marks) EXPECT_EQ(m.color, kGoalWaitingColor) << "nothing met while editing";
  // The frame under the objects, the marks over them.
  const int bomb =
      IndexOf([](const FakeCall& c) { return c.kind == FakeCall::Sprite && c.cut.X == 528 && c.cut.Y == 460; });
  const int frameAt =
      IndexOf([](const FakeCall& c) { return c.kind == FakeCall::Rect && c.color == kGoalWaitingColor; });
  const int lastMark = IndexOf([&](const FakeCall& c) {
    return c.kind == FakeCall::Circle && c.X == marks.back().X && c.Y == marks.back().Y;
  });
  EXPECT_LT(frameAt, bomb);
  EXPECT_GT(lastMark, bomb);
}

TEST_F(GoalView, InPlayTheColoursSayHowEachGoalStands) {
  Puzzle();
  ClickAt(ui::kPlay);
  for (int i = 0; i < 600 && !shot.bomb->Exploding; i++) Tick();
  ASSERT_TRUE(shot.bomb->Exploding);
  Tick();
  Frame();
  EXPECT_NE(AreaFrame(kGoalMetColor), nullptr) << "the mirror stays in its area";
  std::vector<uint32_t> card;
  for (const FakeCall& c : CardMarks()) card.push_back(c.color);
  EXPECT_EQ(card, (std::vector<uint32_t>{kGoalMetColor, kGoalMetColor, kGoalBrokenColor}));
  std::vector<uint32_t> field;
  for (const FakeCall& c : FieldMarks()) field.push_back(c.color);
  EXPECT_EQ(field, (std::vector<uint32_t>{kGoalMetColor, kGoalMetColor, kGoalMetColor, kGoalBrokenColor}));
  EXPECT_FALSE(ed->Map->SolvedCheck.Solved) << "a broken goal keeps it from being solved";

  ClickAt(ui::kStop);
  Frame();
  for (const FakeCall& c : CardMarks()) EXPECT_EQ(c.color, kGoalWaitingColor) << "back to editing";
  EXPECT_NE(AreaFrame(kGoalWaitingColor), nullptr);
}

TEST_F(GoalView, GoalsGoWithTheirObjectAndComeBackWithUndo) {
  Puzzle();
  Tick();
  ClickAt(Map(315, 470));
  ASSERT_EQ(ed->Selected, shot.bomb);
  fake.PressKey(K_DELETE);
  CaptureStdout([&] { Tick(); });
  ASSERT_EQ(ed->Map->Puzzle.Goals.size(), 1u);
  Frame();
  EXPECT_EQ(FieldMarks().size(), 2u) << "the area's corner and the mirror";
  EXPECT_EQ(CardMarks().size(), 1u);

  fake.HoldKey(K_CTRL);
  fake.PressKey(K_Z);
  CaptureStdout([&] { Tick(); });
  fake.HoldKey(K_CTRL, false);
  ASSERT_EQ(ed->Map->Puzzle.Goals.size(), 3u);
  EXPECT_EQ(ed->Map->Puzzle.Goals[0].Obj, ed->Map->Puzzle.Goals[2].Obj);
  EXPECT_NE(dynamic_cast<TBomb*>(ed->Map->Puzzle.Goals[0].Obj), nullptr);
  Frame();
  EXPECT_EQ(FieldMarks().size(), 4u);
  EXPECT_EQ(CardMarks().size(), 3u);
}

// Two calls alike in everything the fake records.
bool Same(const FakeCall& a, const FakeCall& b) {
  return a.kind == b.kind && a.X == b.X && a.Y == b.Y && a.W == b.W && a.H == b.H && a.Angle == b.Angle &&
         a.texture == b.texture && a.font == b.font && a.cut.X == b.cut.X && a.cut.Y == b.cut.Y &&
         a.cut.W == b.cut.W && a.cut.H == b.cut.H && a.alpha == b.alpha && a.color == b.color && a.fx == b.fx &&
         a.quality == b.quality && a.scale == b.scale && a.step == b.step && a.text == b.text;
}

// The editor's frame as it always was, with nothing selected, no menu and the
// paths hidden: the background, the grid, the three forms, then the map.
std::vector<FakeCall> FrameAsAlways(FakeEngine& fake, TEditor& ed) {
  fake.ClearCalls();
  pr2d_Rect(0, 0, 1024, 768, 0x505050, 255, PR2D_FILL);
  for (int32_t i = 0; i < 18; i++)
    for (int32_t j = 0; j < 20; j++) pr2d_Circle(214.0f + 35 * i, 34.0f + 35 * j, 3.0f, 0xFFFFFF, 53, 25, 0);
  ed.MainForm->Draw();
  ed.EdForm->Draw();
  ed.PlayPanel->Draw();
  ed.Map->Draw();
  return fake.calls;
}

TEST_F(GoalView, ALevelWithoutGoalsDrawsExactlyAsBefore) {
  struct Case {
    const char* what;
    bool goals, playing;
  };
  for (const Case c : {Case{"editing", false, false}, Case{"playing", false, true},
                       Case{"editing with goals", true, false}, Case{"playing with goals", true, true}}) {
    SCOPED_TRACE(c.what);
    CaptureStdout([&] { ed->Map->New(); });
    if (c.goals)
      Puzzle();
    else
      shot = AddBankShot(*ed->Map);
    if (c.playing) ClickAt(ui::kPlay);
    Tick(30);
    fake.MoveMouse(0, 0);
    Tick();
    Frame();
    const std::vector<FakeCall> drawn = fake.calls;
    const std::vector<FakeCall> always = FrameAsAlways(fake, *ed);
    bool same = drawn.size() == always.size();
    for (size_t i = 0; same && i < drawn.size(); i++) same = Same(drawn[i], always[i]);
    EXPECT_EQ(same, !c.goals) << drawn.size() << " calls against " << always.size();
    if (c.playing) ClickAt(ui::kStop);
  }
}

struct WrapCase {
  const char* what;
  std::string text;
  std::vector<std::string> lines;
};

class WrapTextTest : public testing::TestWithParam<WrapCase> {
 protected:
  FakeEngine fake;
};

// 80 pixels: ten of the fake's 8-pixel glyphs.
TEST_P(WrapTextTest, Lines) {
  LoadGuiResources();
  EXPECT_EQ(WrapText(GetParam().text, 80), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WrapTextTest,
    testing::Values(WrapCase{"Nothing", "", {}}, WrapCase{"OneLine", "короткий", {"короткий"}},
                    WrapCase{"BetweenWords", "раз два три четыре", {"раз два", "три четыре"}},
                    WrapCase{"ExactlyTheWidth", "абвгдежзий", {"абвгдежзий"}},
                    WrapCase{"AWordWiderThanALine", "абвгдежзийклм но", {"абвгдежзий", "клм но"}},
                    WrapCase{"SpacesCollapse", "  а   б  ", {"а б"}}),
    [](const testing::TestParamInfo<WrapCase>& c) { return c.param.what; });

}  // namespace
