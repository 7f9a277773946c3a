// Undo, redo, unsaved changes and the editor's keys, driven as a user would,
// in a scratch working directory with its own data/level/.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "EditorInvariants.h"
#include "LevelListHarness.h"
#include "editor/uEditHistory.h"
#include "editor/uLevelDocument.h"
#include "level/uMapFile.h"
#include "objects/uLazer.h"
#include "objects/uRope.h"
#include "scenes/uGameForm.h"
#include "scenes/uLevelMenu.h"
#include "scenes/uNotice.h"
#include "scenes/uQuestion.h"

namespace fs = std::filesystem;
using ui::Map;

class Undo : public LevelListHarness {
 protected:
  Undo() : LevelListHarness("undo") {}
  void SetUp() override {
    LevelListHarness::SetUp();
    Tick();
  }
  // A block A at (70, 70), a ball B at (210, 70), a rope from A to B, a laser box at (350, 210).
  void BuildLevel() {
    TwoTied(2);
    Place(9, 350, 210);
    Frame();
    Tick();
  }
  void Ctrl(uint8_t key, bool shift = false) {
    fake.HoldKey(K_CTRL);
    fake.HoldKey(K_SHIFT, shift);
    Key(key);
    fake.HoldKey(K_CTRL, false);
    fake.HoldKey(K_SHIFT, false);
  }
  // The level as its file's bytes, after a frame has given every rope its midpoint.
  TLevelBytes Bytes() {
    Frame();
    return EncodeLevel(*ed->Map);
  }
  size_t Steps() const { return ed->History->UndoSteps(); }
  std::vector<uint8_t> File(const std::string& name) {
    std::vector<uint8_t> bytes;
    std::string error;
    ReadWholeFile("data/level/" + name, &bytes, &error);
    return bytes;
  }
  void SaveToNewEntry() {
    FromMenu(ui::kMenuSave);
    ClickAt(ui::Entry(list->Levels.size() - 1));  // "+" is last
  }
  void OpenEntry(size_t i) {
    FromMenu(ui::kMenuOpen);
    ClickAt(ui::Entry(i));
  }
};

struct StepCase {
  const char* name;
  std::function<void()> prepare;  // selection and the like: no step
  std::function<void()> act;      // exactly one step
};

// Every kind of edit is one step; undo gives back the level's very bytes, redo
// the edited ones, and no reference outlives its object either way.
TEST_F(Undo, EachKindOfEditIsOneStepUndoneAndRedoneToTheSameBytes) {
  auto none = [] {};
  auto selectA = [this] { ClickAt(Map(70, 70)); };
  auto selectB = [this] { ClickAt(Map(210, 70)); };
  auto click = [this](ui::Pt p) { return [this, p] { ClickAt(p); }; };
  const StepCase cases[] = {
      {"placing a copy", none, [this] { Place(11, 420, 420); }},
      {"a copy with Shift held",
       [this] {
         fake.HoldKey(K_SHIFT);
         ClickAt(ui::Tool(2));
         MoveTo(Map(420, 420));
       },
       [this] {
         ClickAt(Map(420, 420));
         fake.HoldKey(K_SHIFT, false);
       }},
      {"a whole drag",
       none,
       [this] {
         PressAt(Map(70, 70));
         for (ui::Pt p : {Map(105, 70), Map(140, 105), Map(175, 140), Map(210, 210)}) MoveTo(p);
         Release();
       }},
      {"a turn with the middle button", selectA, [this] { ClickAt(Map(70, 70), M_BMIDDLE); }},
      {"angle +15", selectA, click(ui::kAnglePlus)},
      {"angle -15", selectA, click(ui::kAngleMinus)},
      {"size -8", selectA, click(ui::kSizeMinus)},
      {"size +8", selectA, click(ui::kSizePlus)},
      {"width -8", selectA, click(ui::kWidthMinus)},
      {"width +8", selectA, click(ui::kWidthPlus)},
      {"height -8", selectA, click(ui::kHeightMinus)},
      {"height +8", selectA, click(ui::kHeightPlus)},
      {"Динамический", selectB, click(ui::Option(1))},
      {"Черный",
       [this] {
         ClickAt(Map(210, 70));
         ClickAt(ui::Option(3));
       },
       click(ui::Option(2))},
      {"Белый", selectB, click(ui::Option(3))},
      {"Зеркало", selectB, click(ui::Option(4))},
      {"Интерактивный", selectB, click(ui::Option(5))},
      {"the trash can, with the rope", selectA, click(ui::kDelete)},
      {"the Delete key, with the rope", selectA, [this] { Key(K_DELETE); }},
      {"tying a rope", none, [this] { TieRope(Map(70, 70), Map(350, 210)); }},
      {"Новый",
       none,
       [this] {
         FromMenu(ui::kMenuNew);
         ClickAt(ui::kMenuClose);
       }},
      {"Ctrl+N", none, [this] { Ctrl(K_N); }},
      {"opening a level",
       [this] {
         ASSERT_TRUE(ed->Map->Save("data\\level\\1001.map"));
         Place(11, 420, 420);
       },
       [this] { OpenEntry(0); }},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all("data/level");
    fs::create_directories("data/level");
    Fresh();
    BuildLevel();
    c.prepare();
    Tick();
    const TLevelBytes before = Bytes();
    const size_t steps = Steps();
    c.act();
    Tick();
    const TLevelBytes after = Bytes();
    ASSERT_NE(after, before) << "the edit changed nothing";
    EXPECT_EQ(Steps(), steps + 1);
    Frame();
    Tick();
    EXPECT_EQ(Steps(), steps + 1) << "drawing is no step";

    Ctrl(K_Z);
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(CheckInvariants(*ed), "");
    EXPECT_EQ(ed->History->RedoSteps(), 1u);
    Ctrl(K_Y);
    EXPECT_EQ(Bytes(), after);
    EXPECT_EQ(CheckInvariants(*ed), "");
    Ctrl(K_Z);
    Ctrl(K_Z, true);  // Ctrl+Shift+Z redoes too
    EXPECT_EQ(Bytes(), after);
    EXPECT_EQ(Steps(), steps + 1);
  }
}

// A rope remembers its midpoint from the last drawing. That is no edit: the
// frames between updates make no steps and leave nothing unsaved.
TEST_F(Undo, ARopesMidpointRedrawnIsNoEdit) {
  BuildLevel();
  SaveToNewEntry();
  ASSERT_FALSE(HasUnsavedChanges(*ed));
  const size_t steps = Steps();
  TRope* rope = ed->Map->Ropes.at(0);
  // Moving an end moves the midpoint only once drawn.
  PressAt(Map(70, 70));
  MoveTo(Map(70, 140));
  Release();
  const int32_t staleX = rope->X, staleY = rope->Y;
  Frame();
  EXPECT_NE(std::make_pair(rope->X, rope->Y), std::make_pair(staleX, staleY));
  Tick();
  EXPECT_EQ(Steps(), steps + 1);
  Ctrl(K_Z);
  // The loaded rope has no midpoint until drawn; drawing it is still no edit.
  Frame();
  Tick(3);
  EXPECT_EQ(Steps(), steps);
  EXPECT_EQ(ed->History->RedoSteps(), 1u);
  EXPECT_FALSE(HasUnsavedChanges(*ed));
}

TEST_F(Undo, PlayPauseAndStopAreNoStepsAndUndoWaitsTillPlayEnds) {
  BuildLevel();
  ClickAt(Map(70, 70));
  ClickAt(ui::Option(5));  // interactive: turn buttons in play
  const size_t steps = Steps();
  const TLevelBytes before = Bytes();
  ClickAt(ui::kPlay);
  Tick(20);
  for (uint8_t key : {K_Z, K_Y, K_N, K_S, K_O}) Ctrl(key);
  Ctrl(K_Z, true);
  Key(K_DELETE);
  Key(K_ESCAPE);
  EXPECT_TRUE(ed->Map->Playing) << "no key acts while playing";
  EXPECT_FALSE(list->Visible);
  EXPECT_FALSE(ed->Overlay->Visible);
  EXPECT_TRUE(fs::is_empty("data/level"));
  ClickAt(ui::kPause);
  Tick(5);
  ClickAt(ui::kPlay);
  Tick(5);
  ClickAt(ui::kStop);
  Tick();
  EXPECT_EQ(Steps(), steps);
  EXPECT_EQ(ed->History->RedoSteps(), 0u);
  EXPECT_EQ(Bytes(), before);

  // Nor while a menu is open.
  ClickAt(ui::kMenu);
  Ctrl(K_Z);
  EXPECT_EQ(Steps(), steps);
  EXPECT_EQ(Bytes(), before);
  Key(K_ESCAPE);
  EXPECT_FALSE(ed->EditorMenu->Visible);
  Ctrl(K_Z);
  EXPECT_EQ(Steps(), steps - 1);
}

// Undo and redo reload the level: the selection, the found object, the rope
// tool's first end, the turn buttons and the beams of the last play all went
// with the old objects.
TEST_F(Undo, NoReferenceIntoTheLevelOutlivesAnUndoOrRedo) {
  BuildLevel();
  ClickAt(Map(70, 70));
  ClickAt(ui::Option(5));
  ClickAt(ui::kPlay);
  Tick(10);
  ClickAt(ui::kStop);
  Tick();
  auto* box = dynamic_cast<TLazerBox*>(ed->Map->Obj.at(2));
  ASSERT_NE(box, nullptr);
  ASSERT_NE(box->Lazer, nullptr) << "the stopped play's beam";
  ASSERT_FALSE(ed->Map->GameForm->Objects.empty()) << "the stopped play's turn buttons";
  ClickAt(Map(210, 70));
  ASSERT_EQ(ed->Selected, ed->Map->Obj.at(1));
  ASSERT_EQ(ed->Map->FoundObj, ed->Map->Obj.at(1));

  Ctrl(K_Z);  // the interactive option
  EXPECT_EQ(ed->Selected, nullptr);
  EXPECT_EQ(ed->Map->FoundObj, nullptr);
  EXPECT_EQ(ed->Map->World, nullptr);
  EXPECT_TRUE(ed->Map->GameForm->Objects.empty());
  EXPECT_EQ(CheckInvariants(*ed), "");

  // The rope tool waiting for its second end on an object that undo removes.
  ClickAt(ui::Tool(7));
  ClickAt(Map(350, 210));
  ASSERT_NE(dynamic_cast<TRope*>(ed->Protos[7])->ObjA, nullptr);
  Ctrl(K_Z);  // the laser box's placing
  EXPECT_EQ(ed->Map->Obj.size(), 2u);
  EXPECT_EQ(dynamic_cast<TRope*>(ed->Protos[7])->ObjA, nullptr);
  EXPECT_EQ(ed->Selected, ed->Protos[7]) << "the tool itself stays in hand";
  EXPECT_EQ(CheckInvariants(*ed), "");
  Ctrl(K_Y);
  EXPECT_EQ(CheckInvariants(*ed), "");
  // And the level plays on from there.
  ClickAt(ui::kPlay);
  Tick(10);
  EXPECT_EQ(CheckInvariants(*ed), "");
}

TEST_F(Undo, HoldingTheKeysRepeatsUndoAndRedo) {
  for (int i = 0; i < 5; i++) Place(2, 70 + 70 * i, 70);
  fake.HoldKey(K_CTRL);
  fake.PressKey(K_Z);
  Tick();
  fake.RepeatKey(K_Z);
  Tick();
  fake.RepeatKey(K_Z);
  Tick();
  Tick();  // held, but no repeat came
  EXPECT_EQ(ed->Map->Obj.size(), 2u);
  fake.PressKey(K_Y);
  Tick();
  fake.RepeatKey(K_Y);
  Tick();
  EXPECT_EQ(ed->Map->Obj.size(), 4u);
  fake.HoldKey(K_CTRL, false);
  fake.RepeatKey(K_Z);
  Tick();
  EXPECT_EQ(ed->Map->Obj.size(), 4u) << "Z without Ctrl";
}

// A shortcut typed whole between two updates, as automation, remote desktops
// and sticky keys send it: its modifiers are read as they were when its key
// went down, not as they are when the update comes.
TEST_F(Undo, AShortcutTypedWithinOneTickCountsWithTheModifiersItWentDownWith) {
  struct Case {
    const char* name;
    uint8_t key;
    bool ctrl, shift;
    size_t objects;  // after the key, from 3 with 2 steps undone before
  } cases[] = {
      {"Ctrl+Z undoes", K_Z, true, false, 0},
      {"Ctrl+Y redoes", K_Y, true, false, 2},
      {"Ctrl+Shift+Z redoes", K_Z, true, true, 2},
      {"Z alone does nothing", K_Z, false, false, 1},
      {"Shift+Z does nothing", K_Z, false, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    for (int i = 0; i < 3; i++) Place(2, 70 + 70 * i, 70);
    Ctrl(K_Z);
    Ctrl(K_Z);
    ASSERT_EQ(ed->Map->Obj.size(), 1u);
    // Down and up again before the update: at the update nothing is held.
    fake.HoldKey(K_CTRL, c.ctrl);
    fake.HoldKey(K_SHIFT, c.shift);
    fake.PressKey(c.key);
    fake.HoldKey(K_CTRL, false);
    fake.HoldKey(K_SHIFT, false);
    Tick();
    EXPECT_EQ(ed->Map->Obj.size(), c.objects);
  }
  // A modifier that goes down after the key does not make it a shortcut.
  fake.PressKey(K_Z);
  fake.HoldKey(K_CTRL);
  Tick();
  fake.HoldKey(K_CTRL, false);
  EXPECT_EQ(ed->Map->Obj.size(), 1u);
}

// An edit and Ctrl+Z in the same update: the undo takes back only that edit,
// the step before it stays, and Ctrl+Y brings the edit back.
TEST_F(Undo, AnEditAndCtrlZInTheSameUpdateUndoOnlyThatEdit) {
  Place(2, 70, 70);
  ClickAt(ui::Tool(5));
  MoveTo(ui::Map(210, 70));
  fake.ClickAt(ui::Map(210, 70).x, ui::Map(210, 70).y);
  fake.HoldKey(K_CTRL);
  fake.PressKey(K_Z);
  Tick();
  fake.HoldKey(K_CTRL, false);
  ASSERT_EQ(ed->Map->Obj.size(), 1u);
  EXPECT_EQ(Obj(0)->X, 70);
  EXPECT_EQ(Steps(), 1u);
  EXPECT_EQ(ed->History->RedoSteps(), 1u);
  Ctrl(K_Y);
  ASSERT_EQ(ed->Map->Obj.size(), 2u);
  EXPECT_EQ(Obj(1)->X, 210);
  Ctrl(K_Z);
  Ctrl(K_Z);
  EXPECT_TRUE(ed->Map->Obj.empty());
}

TEST_F(Undo, EscapeClosesWhatIsOpen) {
  ClickAt(ui::kMenu);
  Key(K_ESCAPE);
  EXPECT_FALSE(ed->EditorMenu->Visible);

  FromMenu(ui::kMenuOpen);
  ASSERT_TRUE(list->Visible);
  Key(K_ESCAPE);
  EXPECT_FALSE(list->Visible);
  Place(2, 70, 70);
  EXPECT_EQ(ed->Map->Obj.size(), 1u) << "editing again";

  // A question: Esc is its last answer, back to the list.
  ASSERT_TRUE(ed->Map->Save("data\\level\\1001.map"));
  FromMenu(ui::kMenuSave);
  ClickAt(ui::Pt{344, 256});
  ASSERT_EQ(ed->Overlay, ed->Question);
  Key(K_ESCAPE);
  EXPECT_FALSE(ed->Question->Visible);
  EXPECT_EQ(ed->Overlay, list.get());
  EXPECT_TRUE(list->Visible);
}

TEST_F(Undo, CtrlSSavesToTheLastFileAndCtrlOOpensTheList) {
  Place(2, 70, 70);
  Ctrl(K_S);  // no file yet: the list in save mode
  EXPECT_TRUE(list->Visible);
  EXPECT_TRUE(list->SaveMode);
  ClickAt(ui::Pt{344, 256});  // "+"
  EXPECT_FALSE(HasUnsavedChanges(*ed));
  EXPECT_EQ(ed->History->Document().FileName, "1001.map");

  Place(5, 210, 70);
  EXPECT_TRUE(HasUnsavedChanges(*ed));
  ed->Notice->TicksLeft = 0;
  Ctrl(K_S);
  EXPECT_FALSE(ed->Overlay->Visible) << "no list and no question";
  EXPECT_EQ(File("1001.map"), EncodeLevel(*ed->Map));
  EXPECT_FALSE(HasUnsavedChanges(*ed));
  EXPECT_EQ(ed->Notice->Text, "Сохранено: 001");
  EXPECT_TRUE(ed->Notice->Shown());
  // Held down, Ctrl+S saves once and Ctrl+N empties once: the system's
  // repeats of S and N do nothing.
  fs::remove("data/level/1001.map");
  fake.HoldKey(K_CTRL);
  fake.RepeatKey(K_S);
  fake.RepeatKey(K_N);
  const std::string out = CaptureStdout([&] { Tick(); });
  fake.HoldKey(K_CTRL, false);
  EXPECT_FALSE(fs::exists("data/level/1001.map"));
  EXPECT_EQ(out, "") << "the level was emptied";
  EXPECT_EQ(ed->Map->Obj.size(), 2u);

  Ctrl(K_O);
  EXPECT_TRUE(list->Visible);
  EXPECT_FALSE(list->SaveMode);
}

// With Ctrl held a rope is tied at the objects' centres, as before the keys.
TEST_F(Undo, CtrlClickOnTheFieldStillTiesAtTheCentre) {
  Place(2, 70, 70);
  Place(5, 210, 70);
  const size_t steps = Steps();
  fake.HoldKey(K_CTRL);
  TieRope(Map(75, 66), Map(214, 73));
  fake.HoldKey(K_CTRL, false);
  ASSERT_EQ(ed->Map->Ropes.size(), 1u);
  const TRope* rope = ed->Map->Ropes[0];
  EXPECT_EQ(rope->OffAx, 0);
  EXPECT_EQ(rope->OffAy, 0);
  EXPECT_EQ(rope->OffBx, 0);
  EXPECT_EQ(rope->OffBy, 0);
  EXPECT_EQ(Steps(), steps + 1);
}

// Unsaved changes follow the level, not the edits: back at what was saved or
// opened, or at the empty level of start-up, nothing is unsaved.
TEST_F(Undo, UnsavedChangesFollowTheLevel) {
  EXPECT_FALSE(HasUnsavedChanges(*ed));
  Place(2, 70, 70);
  EXPECT_TRUE(HasUnsavedChanges(*ed));
  Ctrl(K_Z);
  EXPECT_FALSE(HasUnsavedChanges(*ed));
  Ctrl(K_Y);
  EXPECT_TRUE(HasUnsavedChanges(*ed));
  SaveToNewEntry();
  EXPECT_FALSE(HasUnsavedChanges(*ed));
  EXPECT_EQ(ed->Notice->Text, "Сохранено: 001");
  Place(5, 210, 70);
  EXPECT_TRUE(HasUnsavedChanges(*ed));
  Ctrl(K_Z);
  EXPECT_FALSE(HasUnsavedChanges(*ed)) << "as saved";
  Ctrl(K_N);
  EXPECT_FALSE(HasUnsavedChanges(*ed)) << "the empty level of Новый";
  EXPECT_EQ(ed->History->Document().FileName, "");
  Ctrl(K_Z);
  EXPECT_FALSE(HasUnsavedChanges(*ed)) << "the saved level again";
  EXPECT_EQ(ed->History->Document().FileName, "1001.map");
}

// Undoing an opening brings back the level and the file it had: Ctrl+S then
// saves to that file, not to the one opened.
TEST_F(Undo, UndoingAnOpeningBringsBackTheFileToSaveTo) {
  Place(2, 70, 70);
  SaveToNewEntry();  // 1001.map: one block
  Ctrl(K_N);
  Place(5, 210, 70);
  SaveToNewEntry();  // 1002.map: one ball
  Place(11, 420, 420);
  OpenEntry(0);
  EXPECT_EQ(ed->History->Document().FileName, "1001.map");
  EXPECT_FALSE(HasUnsavedChanges(*ed));
  const std::vector<uint8_t> first = File("1001.map");

  Ctrl(K_Z);
  EXPECT_EQ(ed->Map->Obj.size(), 2u) << "the ball and the crate";
  EXPECT_EQ(ed->History->Document().FileName, "1002.map");
  EXPECT_TRUE(HasUnsavedChanges(*ed)) << "the crate was never saved";
  Ctrl(K_S);
  EXPECT_EQ(File("1002.map"), EncodeLevel(*ed->Map));
  EXPECT_EQ(File("1001.map"), first);
  EXPECT_FALSE(HasUnsavedChanges(*ed));

  Ctrl(K_Y);
  EXPECT_EQ(ed->History->Document().FileName, "1001.map");
  EXPECT_FALSE(HasUnsavedChanges(*ed));
}

TEST_F(Undo, TheMessageAfterASaveGoesByItself) {
  Place(2, 70, 70);
  SaveToNewEntry();
  auto shown = [this] {
    Frame();
    return fake.Find(FakeCall::Text, [](const FakeCall& c) { return c.text == "Сохранено: 001"; }) != nullptr;
  };
  EXPECT_TRUE(shown());
  Tick(TNotice::kTicks - TNotice::kFadeTicks);
  EXPECT_TRUE(shown());
  Tick(TNotice::kFadeTicks / 2);
  Frame();
  const FakeCall* fading = fake.Find(FakeCall::Text, [](const FakeCall& c) { return c.text == "Сохранено: 001"; });
  ASSERT_NE(fading, nullptr);
  EXPECT_LT(fading->alpha, 255);
  EXPECT_GT(fading->alpha, 0);
  Tick(TNotice::kFadeTicks);
  EXPECT_FALSE(shown());
}
