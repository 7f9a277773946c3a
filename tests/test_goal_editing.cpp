// Goals given in the editor, driven as a user would through the fake engine:
// the goal panel under the options and the C key for each kind of thing, the
// area of an object's goal drawn, moved and resized on the field, each change
// one undo step; no panel and no change with nothing selected or while playing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "EditorHarness.h"
#include "editor/uEditHistory.h"
#include "editor/uGoalEdit.h"
#include "editor/uGoalEditor.h"
#include "editor/uGoalView.h"
#include "editor/uHoverNames.h"
#include "editor/uLevelDocument.h"
#include "level/uMapFile.h"
#include "objects/uRope.h"

using ui::Map;

namespace {

constexpr ui::Pt kMust{924, 574}, kMustNot{924, 614};

}  // namespace

class GoalEditing : public EditorHarness {
 protected:
  void SetUp() override {
    EditorHarness::SetUp();
    Tick();
  }
  size_t Steps() const { return ed->History->UndoSteps(); }
  const std::vector<TLevelGoal>& Goals() const { return ed->Map->Puzzle.Goals; }
  void Undo() { ASSERT_TRUE(UndoEdit(*ed)); }
  void Redo() { ASSERT_TRUE(RedoEdit(*ed)); }
  // The kind of the only goal, or 0 with none.
  int32_t OnlyKind() const {
    EXPECT_LE(Goals().size(), 1u);
    return Goals().empty() ? 0 : static_cast<int32_t>(Goals()[0].Kind);
  }
  bool Drawn(const std::string& text) {
    Frame();
    const std::vector<std::string> texts = fake.Texts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
  // A press at a, the mouse moved through b, released at b.
  void Drag(ui::Pt a, ui::Pt b) {
    PressAt(a);
    MoveTo(ui::Pt{(a.x + b.x) / 2, (a.y + b.y) / 2});
    MoveTo(b);
    Release();
  }
};

struct ThingCase {
  const char* name;
  int tool;          // what is placed at map (70, 70), tied to a ball at (210, 70)
  ui::Pt select;     // where a click selects it
  TGoalKind must, mustNot;
  const char* mustCaption;
};

// For a bomb, a rope and another object: the panel gives the goal, changes it
// and takes it away, each one undo step, undone and redone through the same
// kinds; the button's check shows the goal it has.
TEST_F(GoalEditing, ThePanelGivesChangesAndRemovesEachKindsGoalOneStepEach) {
  const ThingCase cases[] = {
      {"bomb", 8, Map(70, 70), TGoalKind::BombExplodes, TGoalKind::BombDoesNotExplode, "Взорвать"},
      {"rope", 2, Map(140, 70), TGoalKind::RopeBurns, TGoalKind::RopeDoesNotBurn, "Пережечь"},
      {"block", 2, Map(70, 70), TGoalKind::ObjectRestsIn, TGoalKind::ObjectStaysIn, "Замереть"},
  };
  for (const ThingCase& c : cases) {
    SCOPED_TRACE(c.name);
    ed = std::make_unique<TEditor>(0);
    Tick();
    TwoTied(c.tool);
    Frame();  // the rope learns its midpoint
    ClickAt(c.select);
    ASSERT_NE(ed->Selected, nullptr);
    const bool rope = dynamic_cast<TRope*>(ed->Selected) != nullptr;
    ASSERT_EQ(rope, std::string(c.name) == "rope");
    EXPECT_TRUE(Drawn(c.mustCaption));

    const size_t start = Steps();
    const int32_t none = 0, must = static_cast<int32_t>(c.must), mustNot = static_cast<int32_t>(c.mustNot);
    ClickAt(kMust);
    EXPECT_EQ(OnlyKind(), must);
    ClickAt(kMustNot);
    EXPECT_EQ(OnlyKind(), mustNot);
    const TGoalArea area = Goals().empty() ? TGoalArea{} : Goals()[0].Area;
    ClickAt(kMustNot);  // the goal it has: taken away
    EXPECT_EQ(OnlyKind(), none);
    EXPECT_EQ(Steps(), start + 3);

    const int32_t back[] = {mustNot, must, none};
    for (int32_t kind : back) {
      Undo();
      EXPECT_EQ(OnlyKind(), kind);
    }
    for (int32_t kind : {must, mustNot, none}) {
      Redo();
      EXPECT_EQ(OnlyKind(), kind);
    }
    Undo();
    ASSERT_EQ(Goals().size(), 1u);
    const TLevelGoal& g = Goals()[0];
    // Through the file's bytes: the goal names the very thing.
    if (rope)
      EXPECT_EQ(g.Rope, ed->Map->Ropes.at(0));
    else
      EXPECT_EQ(g.Obj, ed->Map->Obj.at(0));
    EXPECT_EQ(IsAreaGoal(g.Kind), !rope && std::string(c.name) == "block");
    if (IsAreaGoal(g.Kind)) {
      EXPECT_EQ(g.Area, area) << "changing must to must not keeps the area";
    }
  }
}

// C goes none, must, must not, none, each press one step; the panel's
// check box follows.
TEST_F(GoalEditing, TheCKeyGoesRoundTheSelectionsGoals) {
  Place(8, 140, 140);
  ClickAt(Map(140, 140));
  auto* mustButton = dynamic_cast<TButtonGoal*>(ed->GoalEditor->Panel->Objects.at(0));
  ASSERT_NE(mustButton, nullptr);
  const size_t start = Steps();
  const int32_t round[] = {1, 2, 0, 1};
  for (int32_t kind : round) {
    Key(K_C);
    EXPECT_EQ(OnlyKind(), kind);
    Tick();  // the check box shows it from the next update
    EXPECT_EQ(mustButton->Active, kind == 1);
  }
  EXPECT_EQ(Steps(), start + 4);
}

// A new area goal's area covers the object's cells and one more all round,
// on the grid, inside the field.
TEST_F(GoalEditing, ANewAreaGoalStartsAroundItsObjectOnTheGrid) {
  struct {
    int32_t x, y;
    TGoalArea area;
  } cases[] = {
      // The plank, 26 x 70, covers x 127..153 and y 385..455.
      {140, 420, {70, 350, 140, 140}},
      // Snapped into the field's corner: the area stops at its edges.
      {10, 10, {0, 0, 70, 70}},
  };
  for (const auto& c : cases) {
    ed = std::make_unique<TEditor>(0);
    Tick();
    Place(1, c.x, c.y);
    ClickAt(Map(c.x, c.y));
    ClickAt(kMust);
    ASSERT_EQ(Goals().size(), 1u);
    EXPECT_EQ(Goals()[0].Area, c.area) << c.x << "," << c.y;
  }
}

class AreaDrags : public GoalEditing {
 protected:
  void SetUp() override {
    GoalEditing::SetUp();
    Place(1, 140, 420);  // its area (70, 350) 140 x 140
    ClickAt(Map(140, 420));
    ClickAt(kMust);
    ASSERT_EQ(Goals().size(), 1u);
    start = Steps();
  }
  const TGoalArea& Area() const { return Goals().at(0).Area; }
  size_t start = 0;
};

struct DragCase {
  const char* name;
  bool ctrl, gridOff;
  ui::Pt from, to;
  TGoalArea area;
};

// Each drag is one step, undone to the area before and redone; the object
// stays where it was and stays selected.
TEST_F(AreaDrags, DrawnMovedAndResizedOneStepEachSnapped) {
  const DragCase cases[] = {
      {"right edge", false, false, Map(210, 420), Map(283, 430), {70, 350, 210, 140}},
      {"bottom-left corner", false, false, Map(68, 492), Map(33, 530), {35, 350, 175, 175}},
      {"right edge, grid off", false, true, Map(210, 420), Map(283, 430), {70, 350, 213, 140}},
      {"moved from inside", false, false, Map(100, 470), Map(137, 503), {105, 385, 140, 140}},
      {"moved, grid off", false, true, Map(100, 470), Map(137, 503), {107, 383, 140, 140}},
      {"drawn anew with Ctrl", true, false, Map(352, 141), Map(422, 244), {350, 140, 70, 105}},
      {"drawn from the far corner", true, false, Map(422, 244), Map(352, 141), {350, 140, 70, 105}},
      {"right edge past the left", false, false, Map(210, 420), Map(0, 420), {0, 350, 70, 140}},
  };
  const TGoalArea before = Area();
  for (const DragCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.gridOff) Key(K_G);
    fake.HoldKey(K_CTRL, c.ctrl);
    Drag(c.from, c.to);
    fake.HoldKey(K_CTRL, false);
    EXPECT_EQ(Area(), c.area);
    EXPECT_EQ(Steps(), start + 1);
    EXPECT_EQ(Obj(0)->X, 140);
    EXPECT_EQ(Obj(0)->Y, 420);
    Undo();
    EXPECT_EQ(Area(), before);
    Redo();
    EXPECT_EQ(Area(), c.area);
    Undo();
    if (c.gridOff) Key(K_G);
    // The undo reloaded the level: select the object again.
    ClickAt(Map(140, 420));
    ASSERT_EQ(ed->Selected, Obj(0));
  }
}

// A rectangle with no width or height is never stored: the area stays, and
// there is no step.
TEST_F(AreaDrags, ARectangleWithNoSizeLeavesTheArea) {
  const TGoalArea before = Area();
  for (ui::Pt to : {Map(352, 141), Map(352, 300), Map(500, 141)}) {
    fake.HoldKey(K_CTRL);
    Drag(Map(352, 141), to);
    fake.HoldKey(K_CTRL, false);
    EXPECT_EQ(Area(), before);
  }
  // The right edge dragged onto the left one.
  Drag(Map(210, 420), Map(70, 420));
  EXPECT_EQ(Area(), before);
  EXPECT_EQ(Steps(), start);
  const TLevelContents level = DecodeLevel(LevelSnapshot(*ed->Map));
  ASSERT_EQ(level.Puzzle.Goals.size(), 1u);
  EXPECT_TRUE(level.Skipped.empty());
}

// A press on the object inside its area drags the object, not the area; a
// press outside the area, not near it, drops the selection as before.
TEST_F(AreaDrags, PressesAwayFromTheAreaAreTheFieldsOwn) {
  const TGoalArea before = Area();
  Drag(Map(140, 420), Map(175, 455));
  EXPECT_EQ(Obj(0)->X, 175);
  EXPECT_EQ(Area(), before);
  ClickAt(Map(500, 100));
  EXPECT_EQ(ed->Selected, nullptr);
  EXPECT_EQ(Area(), before);
}

// With nothing selected there is no panel: nothing of it is drawn, a click
// where it stands changes nothing, C does nothing; the level's card stands
// where it always does. While playing, likewise.
TEST_F(GoalEditing, NoPanelWithNothingSelectedOrWhilePlaying) {
  Place(8, 140, 140);
  ClickAt(Map(140, 140));
  ClickAt(kMust);
  ASSERT_EQ(Goals().size(), 1u);
  auto cardTop = [this] {
    Frame();
    const FakeCall* plate =
        fake.Find(FakeCall::Rect, [](const FakeCall& c) { return c.X == kCardX && (c.fx & PR2D_FILL) != 0; });
    return plate ? plate->Y : -1.0f;
  };
  EXPECT_TRUE(Drawn("Взорвать"));
  EXPECT_EQ(cardTop(), kCardTopUnderGoals);

  ClickAt(Map(500, 600));  // nothing there: the selection drops
  ASSERT_EQ(ed->Selected, nullptr);
  const size_t steps = Steps();
  EXPECT_FALSE(Drawn("Взорвать"));
  EXPECT_EQ(fake.Find(FakeCall::Sprite, [](const FakeCall& c) { return c.X > 830 && c.Y + c.H / 2 > 560; }),
            nullptr)
      << "a picture under the option buttons";
  EXPECT_EQ(cardTop(), kCardTop);
  ClickAt(kMustNot);
  Key(K_C);
  EXPECT_EQ(OnlyKind(), static_cast<int32_t>(TGoalKind::BombExplodes));
  EXPECT_EQ(Steps(), steps);

  ClickAt(Map(140, 140));
  ClickAt(ui::kPlay);
  ASSERT_TRUE(ed->Map->Playing);
  ed->Selected = ed->Map->Obj.at(0);  // even with a selection left over
  EXPECT_FALSE(GoalPanelShown(*ed));
  EXPECT_FALSE(Drawn("Взорвать"));
  ClickAt(kMustNot);
  Key(K_C);
  EXPECT_EQ(OnlyKind(), static_cast<int32_t>(TGoalKind::BombExplodes));
}

// The goal buttons have names on hover, by the selection's kind.
TEST_F(GoalEditing, TheGoalButtonsHaveNamesOnHover) {
  Place(8, 140, 140);
  ClickAt(Map(140, 140));
  MoveTo(kMustNot);
  for (int i = 0; i < kHoverRestTicks + 1; i++) Tick();
  ASSERT_TRUE(ed->HoverNames->Showing());
  EXPECT_TRUE(Drawn("Цель: бомба не должна взорваться (C)"));
}

// Deleting the object takes its goal away, and undo brings both back; goals
// on the objects after it still name the same objects.
TEST_F(GoalEditing, DeletingAnObjectTakesItsGoalAndKeepsTheOthersRight) {
  Place(8, 70, 70);
  Place(2, 210, 70);
  Place(8, 350, 70);
  ClickAt(Map(70, 70));
  Key(K_C);
  ClickAt(Map(350, 70));
  Key(K_C);
  Key(K_C);
  ASSERT_EQ(Goals().size(), 2u);
  ClickAt(Map(70, 70));
  Key(K_DELETE);
  ASSERT_EQ(Goals().size(), 1u);
  EXPECT_EQ(Goals()[0].Kind, TGoalKind::BombDoesNotExplode);
  EXPECT_EQ(Goals()[0].Obj, ed->Map->Obj.at(1));
  // Through the bytes, as saving and opening see them.
  const TLevelContents level = DecodeLevel(LevelSnapshot(*ed->Map));
  ASSERT_EQ(level.Puzzle.Goals.size(), 1u);
  EXPECT_EQ(level.Puzzle.Goals[0].Index, 1u);
  Undo();
  ASSERT_EQ(Goals().size(), 2u);
  EXPECT_EQ(Goals()[0].Obj, ed->Map->Obj.at(0));
  EXPECT_EQ(Goals()[1].Obj, ed->Map->Obj.at(2));
}
