// The designer's stored solution and the player's hint, through the whole
// editor with the shipped levels in a scratch folder: a solved play's presses
// kept as one undo step, saved, replayed by the proof and by the level
// runner; "no longer proven" after an edit that breaks it and proven again
// after undo; the proof in the list's preview; the hint's ring, time and
// count, once per press.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "EditorHarness.h"
#include "ShippedLevelsHarness.h"
#include "ScratchDir.h"
#include "editor/uEditHistory.h"
#include "editor/uHint.h"
#include "editor/uHoverNames.h"
#include "editor/uLevelDocument.h"
#include "editor/uPuzzlePlay.h"
#include "editor/uSolutionProof.h"
#include "level/uLevelFolder.h"
#include "level/uLevelProof.h"
#include "level/uMapFile.h"
#include "level/uProgress.h"
#include "scenes/uGameForm.h"
#include "scenes/uLevelMenu.h"
#include "scenes/uLevelPreview.h"
#include "scenes/uNotice.h"
#include "scenes/uSolvedPanel.h"

namespace {

constexpr ui::Pt kHintButton{634, 25};
constexpr uint32_t kRingColor = 0xFFE14D;

class ProofAndHint : public ShippedLevelsHarness {
 protected:
  ProofAndHint() : ShippedLevelsHarness("proof-hint") {}
  ui::Pt TurnButtonAt(const TTurnPress& p) const {
    return ui::Map(p.Obj->X + (p.Button == kTurnLeft ? -50 : 50), p.Obj->Y);
  }
  // Presses play, then clicks the presses at their ticks, as a player would.
  void PlayPresses(const std::vector<TTurnPress>& presses) {
    ClickAt(ui::kPlay);
    for (const TTurnPress& p : presses) {
      while (ed->Map->PlayTick < p.Tick - 1) Tick();
      ClickAt(TurnButtonAt(p));
    }
    fake.MoveMouse(0, 0);
  }
  void PlayUntilSolved() {
    for (int i = 0; i < 2000 && !ed->Map->SolvedCheck.Solved; i++) Tick();
    ASSERT_TRUE(ed->Map->SolvedCheck.Solved);
  }
  bool PanelShown() const { return ed->Overlay == ed->Player->Panel && ed->Player->Panel->Visible; }
  const TMeFormObject& PanelButton(int choice) const {
    return *ed->Player->Panel->Objects.at(static_cast<size_t>(choice));
  }
  // Ticks until the editor's level is proved (the edit settles first).
  TProofState Proved() {
    for (int i = 0; i < 3000 && EditorProofState(*ed) == TProofState::Unknown; i++) Tick();
    return EditorProofState(*ed);
  }
  bool TextDrawn(const std::string& text) const {
    return fake.Find(FakeCall::Text, [&](const FakeCall& c) { return c.text == text; }) != nullptr;
  }
  std::vector<FakeCall> Rings() const {
    std::vector<FakeCall> rings;
    for (const FakeCall& c : fake.Of(FakeCall::Circle))
      if (c.color == kRingColor) rings.push_back(c);
    return rings;
  }
  std::string HintLine() const {
    for (const std::string& t : fake.Texts())
      if (t.rfind("через ", 0) == 0) return t;
    return "";
  }
};

// The designer's whole road: 001 without its solution, solved by hand, the
// presses kept, saved, proved; broken by moving the bomb, mended by undo.
TEST_F(ProofAndHint, APlayedSolutionIsKeptSavedProvedAndTracksEdits) {
  Open("1001.map");
  const std::vector<TTurnPress> shipped = ed->Map->Puzzle.Solution;
  ASSERT_EQ(shipped.size(), 2u);
  // Later presses than the shipped ones: still a solution, and another one.
  std::vector<TTurnPress> mine = shipped;
  for (TTurnPress& p : mine) p.Tick += 30;
  ed->Map->Puzzle.Solution.clear();
  Tick();
  EXPECT_EQ(Proved(), TProofState::NoSolution);
  Frame();
  EXPECT_FALSE(TextDrawn("Решение проверено"));
  EXPECT_FALSE(TextDrawn("Решение проверяется..."));

  PlayPresses(mine);
  PlayUntilSolved();
  Tick(TPuzzlePlay::kPanelDelay);
  ASSERT_TRUE(PanelShown());
  const TMeFormObject& keep = PanelButton(TSolvedPanel::kKeep);
  ASSERT_TRUE(keep.Visible) << "offered for presses the level does not have";
  EXPECT_EQ(keep.Y, PanelButton(TSolvedPanel::kAgain).Y + 52);
  EXPECT_EQ(PanelButton(TSolvedPanel::kClose).Y, keep.Y + 52) << "\"Закрыть\" stays last";
  Frame();
  EXPECT_TRUE(TextDrawn("Сохранить решение"));

  const size_t stepsBefore = ed->History->UndoSteps();
  ClickAt(ui::Pt{ed->Player->Panel->X + keep.X, ed->Player->Panel->Y + keep.Y});
  EXPECT_FALSE(PanelShown());
  ASSERT_EQ(ed->Map->Puzzle.Solution.size(), mine.size());
  for (size_t i = 0; i < mine.size(); ++i) {
    EXPECT_EQ(ed->Map->Puzzle.Solution[i].Obj, mine[i].Obj);
    EXPECT_EQ(ed->Map->Puzzle.Solution[i].Button, mine[i].Button);
    EXPECT_EQ(ed->Map->Puzzle.Solution[i].Tick, mine[i].Tick);
  }
  EXPECT_EQ(ed->History->UndoSteps(), stepsBefore + 1) << "one step, while the play still runs";
  EXPECT_TRUE(ed->Notice->Shown());
  EXPECT_TRUE(HasUnsavedChanges(*ed));

  ClickAt(ui::kStop);
  EXPECT_EQ(ed->History->UndoSteps(), stepsBefore + 1) << "stopping adds no step";
  EXPECT_EQ(Proved(), TProofState::Proven);
  Frame();
  EXPECT_TRUE(TextDrawn("Решение проверено"));

  // Saved: PRESS records, which the proof and the level runner replay.
  CaptureStdout([&] { SaveLevel(*ed); });
  EXPECT_FALSE(HasUnsavedChanges(*ed));
  std::vector<uint8_t> saved;
  std::string error;
  ASSERT_TRUE(ReadLevelEntry("1001.map", &saved, &error)) << error;
  const TLevelContents contents = DecodeLevel(saved);
  ASSERT_EQ(contents.Puzzle.Presses.size(), 2u);
  EXPECT_EQ(contents.Puzzle.Presses[1].Tick, mine[1].Tick);
  EXPECT_TRUE(ProveSolution(saved).Solved);
  const std::string sim = std::string(BIN_DIR) + "/levelsim";
  if (std::filesystem::exists(sim)) {
    const std::string run = sim + " " + NativeLevelEntryPath("1001.map") +
                            " --ticks 600 --solution --expect solved >/dev/null 2>&1";
    EXPECT_EQ(std::system(run.c_str()), 0) << run;
  }

  // The bomb moved off its shelf: no longer proven; undo: proven again.
  Obj(2)->X = 100;
  Obj(2)->Y = 600;
  Tick();
  EXPECT_EQ(Proved(), TProofState::Unproven);
  Frame();
  EXPECT_TRUE(TextDrawn("Решение не подходит"));
  fake.HoldKey(K_CTRL);
  Key(K_Z);
  fake.HoldKey(K_CTRL, false);
  EXPECT_EQ(Obj(2)->Y, 355);
  EXPECT_EQ(Proved(), TProofState::Proven);
  // Undo once more takes the kept solution away again.
  fake.HoldKey(K_CTRL);
  Key(K_Z);
  fake.HoldKey(K_CTRL, false);
  EXPECT_TRUE(ed->Map->Puzzle.Solution.empty());
}

// A saved level whose stored solution holds is a player's: solved another
// way, its panel offers no keeping, and K keeps nothing.
TEST_F(ProofAndHint, KeepingIsNotOfferedForASavedLevelWhoseSolutionHolds) {
  Open("1001.map");
  ASSERT_EQ(Proved(), TProofState::Proven);
  std::vector<TTurnPress> later = ed->Map->Puzzle.Solution;
  for (TTurnPress& p : later) p.Tick += 30;
  PlayPresses(later);
  PlayUntilSolved();
  Tick(TPuzzlePlay::kPanelDelay);
  ASSERT_TRUE(PanelShown());
  EXPECT_FALSE(PanelButton(TSolvedPanel::kKeep).Visible);
  Key(K_K);
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(ed->Map->Puzzle.Solution[0].Tick, later[0].Tick - 30);
  EXPECT_FALSE(HasUnsavedChanges(*ed));
}

// The editor's proofs run in slices between updates and speak no trace line;
// an edit is proved only once it has settled.
TEST_F(ProofAndHint, TheEditorProvesSilentlyOnceAnEditSettles) {
  Open("1004.map");  // with a rope, whose freeing would speak
  std::string out = CaptureStdout([&] { Tick(TProofWatch::kSettleTicks - 2); });
  EXPECT_EQ(EditorProofState(*ed), TProofState::Unknown) << "not before the level has settled";
  out += CaptureStdout([&] { EXPECT_EQ(Proved(), TProofState::Proven); });
  EXPECT_EQ(out, "");
  Frame();
  EXPECT_TRUE(TextDrawn("Решение проверено"));
  // While playing, the line is not shown.
  ClickAt(ui::kPlay);
  Frame();
  EXPECT_FALSE(TextDrawn("Решение проверено"));
}

// The list's preview says how a level's stored solution stands; a level
// without one says nothing of it.
TEST_F(ProofAndHint, ThePreviewShowsTheProof) {
  CaptureStdout([&] { ed->Map->New(); });
  ShowLevelList(*ed, false);
  ASSERT_TRUE(list->Visible);
  ASSERT_FALSE(list->Previews.empty());
  EXPECT_TRUE(list->Previews[0].HasSolution);
  MoveTo(ui::Entry(0));
  Frame();
  EXPECT_TRUE(TextDrawn("Решение проверяется...") || TextDrawn("Решение проверено"));
  for (int i = 0; i < 100 && list->Proofs->Lookup(*list->Previews[0].Bytes) == TProofState::Unknown; i++)
    MoveTo(ui::Entry(0));
  Frame();
  EXPECT_TRUE(TextDrawn("Решение проверено"));

  const std::vector<uint8_t> none = LevelSnapshot(*ed->Map);
  const TLevelPreview plain = MakeLevelPreview("x.map", &none);
  EXPECT_FALSE(plain.HasSolution);
  fake.ClearCalls();
  DrawLevelPreview(plain, false, TProofState::Proven);
  EXPECT_FALSE(TextDrawn("Решение проверено")) << "a level with no solution says nothing of one";
}

// Offered, the keep button takes a row above "Закрыть", the whole still
// centred and inside the window; not offered, the panel is as it always was.
TEST_F(ProofAndHint, ThePanelMakesRoomForKeepingOnlyWhenOffered) {
  TSolvedPanel& panel = *ed->Player->Panel;
  const std::vector<std::string> lines = {"Время: 4,2 с", "Нажатий кнопок: 2", "Подсказок: 1"};
  auto rows = [&] {
    std::vector<int32_t> ys;
    for (const TMeFormObject* o : panel.Objects) ys.push_back(o->Visible ? o->Y : -1);
    return ys;
  };
  panel.Show(lines, true);
  const std::vector<int32_t> plain = rows();
  const zglTRect plainPlate = panel.Plate();
  EXPECT_EQ(plain[TSolvedPanel::kKeep], -1);
  EXPECT_EQ(plain[TSolvedPanel::kClose] - plain[TSolvedPanel::kAgain], 52);

  panel.Show(lines, true, true);
  const std::vector<int32_t> offered = rows();
  EXPECT_EQ(offered[TSolvedPanel::kKeep] - offered[TSolvedPanel::kAgain], 52);
  EXPECT_EQ(offered[TSolvedPanel::kClose] - offered[TSolvedPanel::kKeep], 52);
  EXPECT_EQ(panel.Plate().Y, plainPlate.Y - 26) << "half a row up, so the whole stays centred";
  EXPECT_LE(panel.Y + offered[TSolvedPanel::kClose] + 26, 768);

  panel.Show(lines, true);
  EXPECT_EQ(rows(), plain);
  // A key chooses only a button offered, on a panel shown.
  EXPECT_FALSE(panel.Choose(TSolvedPanel::kKeep));
  EXPECT_TRUE(panel.Visible);
  panel.Show(lines, false, true);
  EXPECT_FALSE(panel.Choose(TSolvedPanel::kNext));
  int kept = 0;
  panel.OnKeep = [&] { ++kept; };
  EXPECT_TRUE(panel.Choose(TSolvedPanel::kKeep));
  EXPECT_EQ(kept, 1);
  EXPECT_FALSE(panel.Visible);
  EXPECT_FALSE(panel.Choose(TSolvedPanel::kKeep));
  EXPECT_EQ(kept, 1);
}

TEST(NextUnmadePress, MatchesTheMadePressesInOrderByButton) {
  TMapObj* a = reinterpret_cast<TMapObj*>(0x10);
  TMapObj* b = reinterpret_cast<TMapObj*>(0x20);
  const std::vector<TTurnPress> solution = {{a, kTurnLeft, 40}, {a, kTurnLeft, 55}, {b, kTurnRight, 90}};
  struct Case {
    const char* what;
    std::vector<TTurnPress> made;
    size_t next;
  };
  const std::vector<Case> cases = {
      {"none made", {}, 0},
      {"the first, at another tick", {{a, kTurnLeft, 3}}, 1},
      {"a wrong button in between", {{a, kTurnLeft, 40}, {a, kTurnRight, 45}, {a, kTurnLeft, 60}}, 2},
      {"the third before the second", {{a, kTurnLeft, 40}, {b, kTurnRight, 50}}, 1},
      {"all", {{a, kTurnLeft, 40}, {a, kTurnLeft, 55}, {b, kTurnRight, 90}}, 3},
      {"more than all", {{a, kTurnLeft, 1}, {a, kTurnLeft, 2}, {b, kTurnRight, 3}, {a, kTurnLeft, 4}}, 3},
  };
  for (const Case& c : cases) EXPECT_EQ(NextUnmadePress(solution, c.made), c.next) << c.what;
}

TEST(HintText, SaysWhenInSecondsAfterTheStart) {
  EXPECT_EQ(HintText(40, 100), "через 0,6 с после пуска (сейчас 1,5 с)");
  EXPECT_EQ(HintText(4001, 1), "через 1 мин 00 с после пуска (сейчас 0,0 с)");
}

// H and the "?" button: the next press not made, ringed with its time; the
// same one again is not counted again; made, the next; the panel's count.
TEST_F(ProofAndHint, AHintShowsTheNextPressOncePerPress) {
  Open("1001.map");
  const std::vector<TTurnPress> solution = ed->Map->Puzzle.Solution;
  const THint& hint = ed->Player->Hint;
  ASSERT_NE(hint.Button, nullptr);
  EXPECT_FALSE(hint.Button->Visible) << "no hint while editing";
  Key(K_H);
  EXPECT_EQ(hint.Taken, 0);

  ClickAt(ui::kPlay);
  EXPECT_TRUE(hint.Button->Visible);
  Tick(3);
  Key(K_H);
  EXPECT_EQ(hint.Taken, 1);
  Frame();
  const ui::Pt first = TurnButtonAt(solution[0]);
  std::vector<FakeCall> rings = Rings();
  ASSERT_FALSE(rings.empty());
  for (const FakeCall& r : rings) {
    EXPECT_FLOAT_EQ(r.X, static_cast<float>(first.x));
    EXPECT_FLOAT_EQ(r.Y, static_cast<float>(first.y));
    EXPECT_GT(r.Radius(), 16) << "round the button, not on it";
  }
  EXPECT_EQ(HintLine(), HintText(solution[0].Tick, ed->Map->PlayTick));
  // It pulses.
  const float radius = rings.front().Radius();
  Tick(10);
  Frame();
  ASSERT_FALSE(Rings().empty());
  EXPECT_NE(Rings().front().Radius(), radius);

  // Asked again before the press: the same one, not counted again.
  ClickAt(kHintButton);
  EXPECT_EQ(hint.Taken, 1);
  EXPECT_EQ(hint.Shown.Tick, solution[0].Tick);

  // The press made: its ring goes; the next hint is the second press.
  while (ed->Map->PlayTick < solution[0].Tick - 1) Tick();
  ClickAt(first);
  Frame();
  EXPECT_TRUE(Rings().empty());
  Key(K_H);
  EXPECT_EQ(hint.Taken, 2);
  EXPECT_EQ(hint.Shown.Tick, solution[1].Tick);

  while (ed->Map->PlayTick < solution[1].Tick - 1) Tick();
  ClickAt(TurnButtonAt(solution[1]));
  fake.MoveMouse(0, 0);
  Key(K_H);
  EXPECT_EQ(hint.Taken, 2) << "every press made: nothing more to hint";
  PlayUntilSolved();
  Tick(TPuzzlePlay::kPanelDelay);
  ASSERT_TRUE(PanelShown());
  EXPECT_EQ(ed->Player->Panel->Lines.at(2), "Подсказок: 2");
  EXPECT_FALSE(PanelButton(TSolvedPanel::kKeep).Visible) << "the stored presses: nothing new to keep";
  Key(K_K);
  EXPECT_TRUE(PanelShown()) << "K does nothing where keeping is not offered";

  // Played again: the count starts afresh, and a play without hints says nothing of them.
  ClickAt(ui::Pt{ed->Player->Panel->X + PanelButton(TSolvedPanel::kAgain).X,
                 ed->Player->Panel->Y + PanelButton(TSolvedPanel::kAgain).Y});
  Tick();
  EXPECT_EQ(hint.Taken, 0);
  PlayPresses({});
  ClickAt(ui::kStop);
  PlayPresses(solution);
  PlayUntilSolved();
  Tick(TPuzzlePlay::kPanelDelay);
  ASSERT_TRUE(PanelShown());
  EXPECT_EQ(ed->Player->Panel->Lines,
            (std::vector<std::string>{"Время: " + PlayTimeText(ed->Player->Last.Ticks), "Нажатий кнопок: 2"}));
}

TEST_F(ProofAndHint, AHintShowsForAFewSeconds) {
  Open("1001.map");
  ClickAt(ui::kPlay);
  ClickAt(kHintButton);  // as H does
  EXPECT_EQ(ed->Player->Hint.Taken, 1);
  EXPECT_EQ(ed->Player->Hint.Shown.Tick, ed->Map->Puzzle.Solution[0].Tick);
  Tick(THint::kShowTicks - 1);
  Frame();
  EXPECT_FALSE(Rings().empty());
  EXPECT_NE(HintLine(), "");
  Tick();
  Frame();
  EXPECT_TRUE(Rings().empty());
  EXPECT_EQ(HintLine(), "");
  // Stopped, nothing of it is left.
  Key(K_H);
  ClickAt(ui::kStop);
  Frame();
  EXPECT_TRUE(Rings().empty());
  EXPECT_FALSE(ed->Player->Hint.Button->Visible);
}

TEST_F(ProofAndHint, NoHintWithoutAStoredSolution) {
  Open("1001.map");
  ed->Map->Puzzle.Solution.clear();
  Tick();
  ClickAt(ui::kPlay);
  EXPECT_FALSE(ed->Player->Hint.Button->Visible);
  Key(K_H);
  Frame();
  EXPECT_TRUE(Rings().empty());
  EXPECT_EQ(ed->Player->Hint.Taken, 0);
  // The button's name on hover.
  EXPECT_EQ(ButtonName(*ed->Player->Hint.Button), kHintButtonName);
}

// K while the panel offers keeping: as its button.
TEST_F(ProofAndHint, KKeepsThePlayedSolution) {
  Open("1002.map");
  const std::vector<TTurnPress> shipped = ed->Map->Puzzle.Solution;
  ed->Map->Puzzle.Solution.clear();
  Tick();
  PlayPresses(shipped);
  PlayUntilSolved();
  Tick(TPuzzlePlay::kPanelDelay);
  ASSERT_TRUE(PanelShown());
  Key(K_K);
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(ed->Map->Puzzle.Solution.size(), shipped.size());
  EXPECT_TRUE(ed->Map->Playing) << "the play goes on, as after \"Закрыть\"";
}

}  // namespace
