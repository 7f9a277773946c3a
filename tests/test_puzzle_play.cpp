// The player's side, through the whole editor with the shipped levels in a
// scratch folder: a solved level counts once and its panel comes a moment
// later, once; the panel's buttons; "Играть"; the help page; the list's marks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "EditorHarness.h"
#include "ShippedLevelsHarness.h"
#include "ScratchDir.h"
#include "editor/uEditHistory.h"
#include "editor/uLevelDocument.h"
#include "editor/uPuzzlePlay.h"
#include "level/uLevelFile.h"
#include "level/uMapFile.h"
#include "level/uProgress.h"
#include "objects/uBomb.h"
#include "scenes/uHelpPage.h"
#include "scenes/uLevelMenu.h"
#include "scenes/uLevelPreview.h"
#include "scenes/uNotice.h"
#include "scenes/uSolvedPanel.h"

namespace fs = std::filesystem;

namespace {

// Clicked only after the menu has been opened with ui::kMenu; it opens the first level not yet
// solved and closes the menu.
constexpr ui::Pt kMenuPlay{512, 492};  // "Играть", below the menu's four

// Each helper reads the editor through ed and the fake engine's recorded calls through fake, so
// assertions see the same state the player's clicks produced.
class PuzzlePlay : public ShippedLevelsHarness {
 protected:
  PuzzlePlay() : ShippedLevelsHarness("puzzle-play") {}
  // Presses play, then the open level's stored solution at its ticks as a
  // player would click it, and plays on until the level is solved.
  void PlaySolution() {
    // The solution is taken as a copy, so whatever the play does to Map->Puzzle during the loop
    // cannot change the presses being replayed.
    const std::vector<TTurnPress> presses = ed->Map->Puzzle.Solution;
    ASSERT_FALSE(presses.empty());
    ClickAt(ui::kPlay);
    for (const TTurnPress& p : presses) {
      while (ed->Map->PlayTick < p.Tick - 1) Tick();
      // A left press is clicked 50 map units left of its object, any other button 50 to the right;
      // an object at X 350 with kTurnRight is clicked at (400, Y).
      ClickAt(ui::Map(p.Obj->X + (p.Button == kTurnLeft ? -50 : 50), p.Obj->Y));
    }
    fake.MoveMouse(0, 0);
    // The 2000-tick cap keeps a solution that never solves from looping forever; the assertion
    // below then reports it.
    for (int i = 0; i < 2000 && !ed->Map->SolvedCheck.Solved; i++) Tick();
    // An ASSERT in a void helper returns only from the helper, so a calling test runs on after a
    // failure here.
    ASSERT_TRUE(ed->Map->SolvedCheck.Solved);
  }
  void SolveAndShowPanel() {
    PlaySolution();
    // A full kPanelDelay is one tick more than needed: the first test sees the panel after
    // kPanelDelay - 1 ticks past the solving tick.
    Tick(TPuzzlePlay::kPanelDelay);
    ASSERT_TRUE(PanelShown());
  }
  // Both checks are needed because a closed overlay can still be ed->Overlay with Visible false,
  // as the help test relies on.
  bool PanelShown() const { return ed->Overlay == ed->Player->Panel && ed->Player->Panel->Visible; }
  // The panel's buttons on screen: next, again, close.
  ui::Pt PanelButton(int i) const {
    const TSolvedPanel& p = *ed->Player->Panel;
    const TMeFormObject& b = *p.Objects.at(static_cast<size_t>(i));
    // Button positions are kept relative to the panel, so the panel's origin is added; a panel at
    // (300, 200) with a button at (40, 120) gives (340, 320).
    return ui::Pt{p.X + b.X, p.Y + b.Y};
  }
  std::string LevelFile() const { return ed->History->Document().FileName; }
  static std::set<std::string> ProgressOnDisk() {
    // A fresh TProgress loaded from the file shows what was written to disk, not what
    // ed->Player->Progress holds in memory.
    TProgress p(kProgressFile);
    p.Load();
    return p.Solved;
  }
  bool TextDrawn(const std::string& text) const {
    // Matches only a drawn text call equal to the whole string, not one that merely contains it.
    return fake.Find(FakeCall::Text, [&](const FakeCall& c) { return c.text == text; }) != nullptr;
  }
};

TEST_F(PuzzlePlay, ASolvedLevelCountsOnceAndItsPanelComesAMomentLaterOnce) {
  Open("1001.map");
  int heard = 0;
  TSolvedPlay play;
  ed->Player->OnSolved.push_back([&](const TSolvedPlay& p) {
    ++heard;
    play = p;
  });
  PlaySolution();
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(play.FileName, "1001.map");
  // The reported ticks are the tick the check marked as solved, and 2 presses is the length of
  // 1001's stored solution.
  EXPECT_EQ(play.Ticks, ed->Map->SolvedCheck.SolvedTick);
  EXPECT_EQ(play.Presses, 2u);
  EXPECT_TRUE(play.Counted);
  EXPECT_EQ(ProgressOnDisk(), std::set<std::string>{"1001.map"}) << "remembered at once";

  // The play goes on for a moment, so the blast is seen; then the panel.
  const int32_t solvedAt = ed->Map->PlayTick;
  // After kPanelDelay - 2 ticks the panel is still hidden and PlayTick has advanced by exactly
  // that many, so the play kept running meanwhile.
  Tick(TPuzzlePlay::kPanelDelay - 2);
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(ed->Map->PlayTick, solvedAt + TPuzzlePlay::kPanelDelay - 2);
  Tick();
  ASSERT_TRUE(PanelShown());
  EXPECT_EQ(ed->Player->Panel->Lines,
            (std::vector<std::string>{"Время: " + PlayTimeText(play.Ticks), "Нажатий кнопок: 2"}));
  Frame();
  EXPECT_TRUE(TextDrawn(kSolvedTitle));
  // Found by its colour among the recorded rectangles; its alpha is what tells a lighter veil from
  // a menu's.
  const FakeCall* veil = fake.Find(FakeCall::Rect, [](const FakeCall& c) { return c.color == 0x101017u; });
  ASSERT_NE(veil, nullptr);
  EXPECT_LT(veil->alpha, 208) << "lighter than a menu's, the solved level shows through";
  // While the panel is up the level stands still.
  const int32_t shownAt = ed->Map->PlayTick;
  Tick(10);
  EXPECT_EQ(ed->Map->PlayTick, shownAt);

  // Closed, the play goes on and the panel does not come again.
  ClickAt(PanelButton(TSolvedPanel::kClose));
  EXPECT_FALSE(PanelShown());
  EXPECT_TRUE(ed->Map->Playing);
  Tick(3 * TPuzzlePlay::kPanelDelay);
  EXPECT_FALSE(PanelShown());
  EXPECT_GT(ed->Map->PlayTick, shownAt + 2 * TPuzzlePlay::kPanelDelay);
  EXPECT_EQ(heard, 1);
}

TEST_F(PuzzlePlay, NextOpensTheNextLevelNotYetSolved) {
  // With 1002 marked solved, the next unsolved level after 1001 is 1003.
  ed->Player->Progress.MarkSolved("1002.map");
  Open("1001.map");
  SolveAndShowPanel();
  ClickAt(PanelButton(TSolvedPanel::kNext));
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(LevelFile(), "1003.map");
  EXPECT_FALSE(ed->Map->Playing) << "opened to be read first, played with the play button";
  EXPECT_FALSE(HasUnsavedChanges(*ed));
  Frame();
  EXPECT_TRUE(TextDrawn("Толчок")) << "its name on the card";
}

TEST_F(PuzzlePlay, AgainStopsAndStartsTheLevelAndASecondSolveShowsThePanelAgain) {
  Open("1001.map");
  SolveAndShowPanel();
  ClickAt(PanelButton(TSolvedPanel::kAgain));
  EXPECT_FALSE(PanelShown());
  EXPECT_TRUE(ed->Map->Playing);
  // A restarted play reads PlayTick 1 and the bomb at object index 2 has a body again, so the
  // level was reloaded rather than resumed.
  EXPECT_EQ(ed->Map->PlayTick, 1) << "started again";
  EXPECT_FALSE(ed->Map->SolvedCheck.Solved);
  const TBomb* bomb = dynamic_cast<const TBomb*>(ed->Map->Obj.at(2));
  ASSERT_NE(bomb, nullptr);
  EXPECT_FALSE(bomb->Exploding);
  EXPECT_NE(bomb->Body, nullptr) << "the bomb is back";
  // Untouched it is not solved; the panel does not come.
  Tick(600);
  EXPECT_FALSE(ed->Map->SolvedCheck.Solved);
  EXPECT_FALSE(PanelShown());
  // Solved in a play of its own, it comes again.
  ClickAt(ui::kStop);
  PlaySolution();
  Tick(TPuzzlePlay::kPanelDelay);
  EXPECT_TRUE(PanelShown());
}

TEST_F(PuzzlePlay, StoppedBeforeThePanelComesThereIsNoPanel) {
  Open("1001.map");
  PlaySolution();
  ClickAt(ui::kStop);
  Tick(2 * TPuzzlePlay::kPanelDelay);
  EXPECT_FALSE(PanelShown());
  // Progress is written when the level is solved, so stopping before the panel does not undo it.
  EXPECT_EQ(ProgressOnDisk(), std::set<std::string>{"1001.map"}) << "solved is solved";
}

TEST_F(PuzzlePlay, AChangedLevelIsSolvedButNotCounted) {
  Open("1001.map");
  // Placing any object makes the document differ from its file, which is what stops the solve from
  // counting.
  Place(2, 560, 630);  // a block in a far corner, out of the way
  ASSERT_TRUE(HasUnsavedChanges(*ed));
  SolveAndShowPanel();
  EXPECT_TRUE(ProgressOnDisk().empty());
  EXPECT_FALSE(ed->Player->Progress.IsSolved("1001.map"));
  const std::vector<std::string>& lines = ed->Player->Panel->Lines;
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "Уровень изменен и не засчитан");
}

// The play is (file name, ticks, presses, counted, hints taken); hasNext false adds the all-solved
// line.
struct LinesCase {
  const char* what;
  TSolvedPlay play;
  bool hasNext;
  std::vector<std::string> lines;
};

class SolvedLinesTest : public testing::TestWithParam<LinesCase> {};

TEST_P(SolvedLinesTest, Lines) { EXPECT_EQ(SolvedLines(GetParam().play, GetParam().hasNext), GetParam().lines); }

// Lines come in a fixed order: time, presses, hints when nonzero, the not-counted reason, then the
// all-solved line; an empty file name gives the not-saved reason instead of the changed one.
INSTANTIATE_TEST_SUITE_P(
    Cases, SolvedLinesTest,
    testing::Values(
        LinesCase{"Counted", {"1001.map", 280, 2, true}, true, {"Время: 4,2 с", "Нажатий кнопок: 2"}},
        LinesCase{"Changed", {"1001.map", 280, 2, false}, true,
                  {"Время: 4,2 с", "Нажатий кнопок: 2", "Уровень изменен и не засчитан"}},
        LinesCase{"NeverSaved", {"", 1, 0, false}, true,
                  {"Время: 0,0 с", "Нажатий кнопок: 0", "Уровень не сохранен и не засчитан"}},
        LinesCase{"TheLastOne", {"1012.map", 4000, 11, true}, false,
                  {"Время: 1 мин 00 с", "Нажатий кнопок: 11", "Все уровни пройдены!"}},
        LinesCase{"MinutesAndSeconds", {"1001.map", 8100, 3, true}, true, {"Время: 2 мин 01 с", "Нажатий кнопок: 3"}},
        LinesCase{"JustUnderAMinute", {"1001.map", 3990, 3, true}, true, {"Время: 59,9 с", "Нажатий кнопок: 3"}},
        // Hints are told only when some were taken, before what else the player should know.
        LinesCase{"WithHints", {"1001.map", 280, 2, true, 2}, true,
                  {"Время: 4,2 с", "Нажатий кнопок: 2", "Подсказок: 2"}},
        LinesCase{"WithAHintAndChanged", {"1001.map", 280, 2, false, 1}, false,
                  {"Время: 4,2 с", "Нажатий кнопок: 2", "Подсказок: 1", "Уровень изменен и не засчитан",
                   "Все уровни пройдены!"}}),
    [](const testing::TestParamInfo<LinesCase>& c) { return c.param.what; });

TEST_F(PuzzlePlay, PlayInTheMenuOpensTheFirstLevelNotYetSolved) {
  ed->Player->Progress.MarkSolved("1001.map");
  ed->Player->Progress.MarkSolved("1002.map");
  ClickAt(ui::kMenu);
  ClickAt(kMenuPlay);
  EXPECT_EQ(LevelFile(), "1003.map");
  EXPECT_FALSE(ed->Overlay->Visible) << "the menu closes";

  // With every one solved, the first, and a notice says so.
  for (int i = 1001; i <= 1012; i++) ed->Player->Progress.MarkSolved(std::to_string(i) + ".map");
  ClickAt(ui::kMenu);
  CaptureStdout([&] { ClickAt(kMenuPlay); });
  EXPECT_EQ(LevelFile(), "1001.map");
  EXPECT_EQ(ed->Notice->Text, "Все уровни пройдены!");

  // With no level that can be solved, nothing opens.
  fs::remove_all("data/level");
  ClickAt(ui::kMenu);
  ClickAt(kMenuPlay);
  EXPECT_EQ(LevelFile(), "1001.map");
  EXPECT_EQ(ed->Notice->Text, "Уровней с целями нет");
  EXPECT_FALSE(ed->Overlay->Visible);
}

TEST_F(PuzzlePlay, F1ShowsTheHelpPageAndEscOrAClickClosesIt) {
  Open("1001.map");
  ClickAt(ui::kPlay);
  Tick(5);
  // Both ways of closing are run on the same play, so the second pass also checks that the page
  // opens again after being closed.
  for (const bool byEsc : {true, false}) {
    SCOPED_TRACE(byEsc ? "Esc" : "a click");
    fake.PressKey(K_F1);
    Tick();
    ASSERT_EQ(ed->Overlay, ed->Player->Help);
    ASSERT_TRUE(ed->Overlay->Visible);
    Frame();
    EXPECT_TRUE(TextDrawn("Как играть"));
    EXPECT_TRUE(TextDrawn("F11"));
    const int32_t at = ed->Map->PlayTick;
    Tick(5);
    EXPECT_EQ(ed->Map->PlayTick, at) << "the level stands still under the page";
    if (byEsc) {
      fake.PressKey(K_ESCAPE);
      Tick();
    } else {
      // This click lands on the stop button yet must only close the page; Playing staying true
      // shows it did not reach the button.
      ClickAt(ui::kStop);  // the click only closes the page
    }
    EXPECT_FALSE(ed->Overlay->Visible);
    EXPECT_TRUE(ed->Map->Playing);
    Tick();
    // One tick after closing moves PlayTick by exactly one, so the play resumes where it froze.
    EXPECT_EQ(ed->Map->PlayTick, at + 1);
  }
  // With the menu open F1 does nothing.
  ClickAt(ui::kStop);
  ClickAt(ui::kMenu);
  fake.PressKey(K_F1);
  Tick();
  EXPECT_EQ(ed->Overlay, ed->EditorMenu);
}

TEST_F(PuzzlePlay, HelpSaysWhichWayEachTurnButtonTurns) {
  std::string text;
  // Each row becomes "Left Right" on its own line, so a key is found when a row's left side is
  // exactly that key.
  for (const THelpRow& row : HelpRows()) text += row.Left + " " + row.Right + "\n";
  EXPECT_NE(text.find("левая поворачивает"), std::string::npos);
  EXPECT_NE(text.find("по часовой стрелке, правая - против часовой"), std::string::npos);
  // The leading newline means the very first row can never match, only rows after it.
  for (const char* key : {"F1", "B", "G", "F11", "Ctrl+Z, Ctrl+Y", "Delete", "Esc"})
    EXPECT_NE(text.find(std::string("\n") + key + " "), std::string::npos) << key;
}

TEST_F(PuzzlePlay, TheListMarksSolvedLevelsAndThePreviewSaysSo) {
  // A level without goals: 1001's objects alone.
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(ReadWholeFile("data/level/1001.map", &bytes, &error));
  // The first four records of 1001 are written as 1013, giving a level with objects and no goals.
  std::ofstream("data/level/1013.map", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), 4 * kRecordSize);
  ed->Player->Progress.MarkSolved("1002.map");
  ShowLevelList(*ed, false);
  Tick();
  Frame();
  std::vector<FakeCall> ticks;
  for (const FakeCall& c : fake.Of(FakeCall::Circle))
    if (c.fx == PR2D_FILL && c.Radius() == kSolvedTickRadius) ticks.push_back(c);
  ASSERT_EQ(ticks.size(), 1u) << "002 alone";
  // The mark sits 23 right of and 23 above the point where hovering shows 1002, the level marked
  // solved.
  EXPECT_EQ(ticks[0].X, 428 + 23);
  EXPECT_EQ(ticks[0].Y, 256 - 23);

  struct Hover {
    ui::Pt at;
    const char* name;
    const char* state;  // nullptr: none said
  };
  for (const Hover& h : {Hover{{428, 256}, "Зеркало", "пройден"}, Hover{{512, 256}, "Толчок", "не пройден"},
                         Hover{{512, 424}, "1013.map", nullptr}}) {
    SCOPED_TRACE(h.name);
    MoveTo(h.at);
    Frame();
    EXPECT_TRUE(TextDrawn(h.name));
    if (h.state) {
      EXPECT_TRUE(TextDrawn(h.state));
    } else {
      EXPECT_FALSE(TextDrawn("пройден") || TextDrawn("не пройден"));
    }
  }
}

}  // namespace
