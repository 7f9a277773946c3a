// The level's name and task typed in the editor through the fake engine: T or
// the editor menu opens the panel and starts the text input; typing, editing,
// Tab and clicks between the fields; Enter makes one undo step, Esc and
// "Отмена" change nothing; while the panel is open no key reaches the editor.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "EditorHarness.h"
#include "ScratchDir.h"
#include "editor/uEditHistory.h"
#include "editor/uLevelText.h"
#include "editor/uPuzzlePlay.h"
#include "level/uMapFile.h"
#include "level/uUtf8.h"
#include "scenes/uHelpPage.h"
#include "scenes/uLevelMenu.h"
#include "scenes/uLevelPreview.h"
#include "scenes/uLevelTextPanel.h"
#include "shell/uApp.h"
#include "shell/uGameSounds.h"
#include "sound/uSoundBank.h"

namespace {

// The panel centred at (512, 384): the fields across the plate, the buttons below it.
constexpr ui::Pt kNameField{512, 322}, kTaskField{512, 390};
constexpr ui::Pt kDone{417, 484}, kCancel{607, 484};
// The editor menu's sixth button, below "Играть".
constexpr ui::Pt kMenuLevelText{512, 544};

class LevelText : public EditorHarness {
 protected:
  TLevelTextPanel& Panel() { return *ed->TextPanel; }
  bool Open() { return ed->Overlay == ed->TextPanel && Panel().Visible; }
  void Type(const std::string& text) {
    fake.Type(text);
    Tick();
  }
  void Repeat(uint8_t key, int times) {
    for (int i = 0; i < times; i++) {
      fake.RepeatKey(key);
      Tick();
    }
  }
  void CtrlKey(uint8_t key) {
    fake.HoldKey(K_CTRL);
    Key(key);
    fake.HoldKey(K_CTRL, false);
  }
  std::string Name() { return ed->Map->Puzzle.Name; }
  std::string Task() { return ed->Map->Puzzle.Task; }
};

}  // namespace

TEST_F(LevelText, TypedAndEditedThenEnterIsOneUndoStep) {
  Place(2, 105, 105);
  EXPECT_EQ(fake.textStarts, 0) << "text input is off unless asked for";
  const size_t steps = ed->History->UndoSteps();

  Key(K_T);
  ASSERT_TRUE(Open());
  EXPECT_TRUE(fake.textInput);
  EXPECT_EQ(fake.textStarts, 1);
  EXPECT_TRUE(Panel().NameField->Focused);
  Type("Мост");
  Key(K_HOME);
  Type("Старый ");
  Key(K_END);
  Key(K_BACKSPACE);
  Type("т!");
  Repeat(K_LEFT, 2);
  Key(K_DELETE);
  EXPECT_EQ(Panel().NameField->Line.Text(), "Старый Мос!");
  Type("т");
  Key(K_TAB);
  EXPECT_TRUE(Panel().TaskField->Focused);
  Type("Сожгите веревку");
  EXPECT_EQ(Name(), "") << "nothing changes before Enter";
  EXPECT_EQ(ed->History->UndoSteps(), steps);

  Key(K_RETURN);
  EXPECT_FALSE(Open());
  EXPECT_FALSE(fake.textInput);
  EXPECT_EQ(fake.textStops, 1);
  EXPECT_EQ(Name(), "Старый Мост!");
  EXPECT_EQ(Task(), "Сожгите веревку");
  EXPECT_EQ(ed->History->UndoSteps(), steps + 1);
  // The goal card shows them.
  Frame();
  const std::vector<std::string> texts = fake.Texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Старый Мост!"), texts.end());

  CtrlKey(K_Z);
  EXPECT_EQ(Name(), "");
  EXPECT_EQ(Task(), "");
  EXPECT_EQ(ed->Map->Obj.size(), 1u) << "the block stays: the name was a step of its own";
  CtrlKey(K_Y);
  EXPECT_EQ(Name(), "Старый Мост!");
  EXPECT_EQ(Task(), "Сожгите веревку");

  // Opened again, the panel shows what the level has; Enter with no change adds no step.
  Key(K_T);
  EXPECT_EQ(Panel().NameField->Line.Text(), "Старый Мост!");
  EXPECT_EQ(Panel().TaskField->Line.Text(), "Сожгите веревку");
  Key(K_KP_ENTER);
  EXPECT_FALSE(Open());
  EXPECT_EQ(ed->History->UndoSteps(), steps + 1);
  EXPECT_FALSE(ed->History->CanRedo()) << "nothing was undone or added";
}

TEST_F(LevelText, EscAndCancelChangeNothing) {
  ed->Map->Puzzle.Name = "Первый поворот";
  Tick();
  const size_t steps = ed->History->UndoSteps();
  for (bool byKey : {true, false}) {
    Key(K_T);
    Key(K_BACKSPACE);
    Type("ы");
    Key(K_TAB);
    Type("Задание");
    if (byKey)
      Key(K_ESCAPE);
    else
      ClickAt(kCancel);
    EXPECT_FALSE(Open()) << byKey;
    EXPECT_FALSE(fake.textInput) << byKey;
    EXPECT_EQ(Name(), "Первый поворот") << byKey;
    EXPECT_EQ(Task(), "") << byKey;
    EXPECT_EQ(ed->History->UndoSteps(), steps) << byKey;
  }
  EXPECT_EQ(fake.textStarts, 2);
  EXPECT_EQ(fake.textStops, 2);
}

TEST_F(LevelText, ClicksMoveBetweenTheFieldsAndDoneAccepts) {
  Key(K_T);
  ClickAt(kTaskField);
  EXPECT_TRUE(Panel().TaskField->Focused);
  EXPECT_FALSE(Panel().NameField->Focused);
  Type("Задание");
  ClickAt(kNameField);
  EXPECT_TRUE(Panel().NameField->Focused);
  Type("Имя");
  // Text typed while the other field had the focus stayed there.
  EXPECT_EQ(Panel().TaskField->Line.Text(), "Задание");
  ClickAt(kDone);
  EXPECT_FALSE(Open());
  EXPECT_EQ(Name(), "Имя");
  EXPECT_EQ(Task(), "Задание");
}

TEST_F(LevelText, KeysTypedInThePanelDoNotReachTheEditor) {
  Place(2, 105, 105);
  Place(5, 210, 105);
  ClickAt(ui::Tool(0));
  ClickAt(ui::Map(105, 105));
  ASSERT_EQ(ed->Selected, Obj(0));
  const bool beams = ed->BeamPreview.Shown, grid = ed->GridSnap.On;

  Key(K_T);
  // Each key as the system gives it: a letter comes as a key and as text.
  for (uint8_t key : {K_B, K_G, K_T, K_M}) {
    fake.PressKey(key);
    Type(key == K_B ? "b" : key == K_G ? "g" : key == K_T ? "t" : "m");
  }
  Key(K_DELETE);
  Key(K_F1);
  CtrlKey(K_Z);
  CtrlKey(K_N);
  EXPECT_TRUE(Open()) << "T typed in the field does not open it afresh";
  EXPECT_EQ(Panel().NameField->Line.Text(), "bgtm");
  EXPECT_EQ(ed->Map->Obj.size(), 2u) << "neither Delete, Ctrl+Z nor Ctrl+N reached the level";
  EXPECT_EQ(ed->Selected, Obj(0));
  EXPECT_EQ(ed->BeamPreview.Shown, beams);
  EXPECT_EQ(ed->GridSnap.On, grid);
  Key(K_ESCAPE);
  EXPECT_FALSE(ed->Player->Help->Visible) << "F1 showed no help";
  // Back to editing, the same keys act again.
  Key(K_DELETE);
  EXPECT_EQ(ed->Map->Obj.size(), 1u);
}

TEST_F(LevelText, TheEditorMenuOpensThePanelAndGetsTheOverlayBack) {
  FromMenu(kMenuLevelText);
  ASSERT_TRUE(Open());
  Type("Из меню");
  Key(K_RETURN);
  EXPECT_EQ(Name(), "Из меню");
  EXPECT_EQ(ed->Overlay, static_cast<TMeForm*>(ed->EditorMenu));
  EXPECT_TRUE(ed->EditorMenu->Visible) << "the menu shows again, as after \"Новый\"";
  ClickAt(ui::kMenuClose);

  // Not while playing: T then does nothing.
  Place(2, 105, 105);
  ClickAt(ui::kPlay);
  Key(K_T);
  EXPECT_FALSE(Open());
  EXPECT_EQ(fake.textStarts, 1);
}

TEST_F(LevelText, ANameLongerThanTheFieldStopsAtTheLimitAndIsKeptWhole) {
  std::string typed;
  for (size_t i = 0; i < kLevelTextMaxChars + 16; i++) typed += "Щ";
  typed.replace(typed.size() - 2 * 16 - 2, 2, "Я");  // the last character that goes in
  Key(K_T);
  Type(typed);
  // The field shows the end of the name, the caret after it.
  Frame();
  // The name's field spans x 272 to 752; its text starts inside its margin.
  const FakeCall* shown = fake.Find(FakeCall::Text, [](const FakeCall& c) { return c.X == 272 + kFieldPad; });
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(IsOneLineUtf8(shown->text));
  EXPECT_LT(shown->text.size(), typed.size() / 2) << "only what fits in the box is drawn";
  EXPECT_EQ(shown->text.substr(shown->text.size() - 2), "Я");
  Key(K_RETURN);

  const std::string name = typed.substr(0, 2 * kLevelTextMaxChars);
  EXPECT_EQ(Name(), name);
  // Saved, the name comes back whole, in the list's preview as in the level.
  const std::vector<uint8_t> bytes = EncodeLevel(*ed->Map);
  EXPECT_EQ(MakeLevelPreview("1001.map", &bytes).Name, name);
  LoadLevelBytes(*ed->Map, bytes);
  EXPECT_EQ(Name(), name);
}

namespace {

// The whole game through the shell's callbacks, as the engine calls them.
class LevelTextInGame : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch.emplace("leveltext", true);
    ASSERT_TRUE(scratch->Ok());
    StartGame();
    CaptureStdout([this] { fake.onLoad(); });
    ed = dynamic_cast<TEditor*>(Scene);
    ASSERT_NE(ed, nullptr);
  }
  void TearDown() override {
    if (ed) CaptureStdout([this] { fake.onExit(); });
    CaptureStdout([] {
      delete LevelMenu;
      LevelMenu = nullptr;
      delete Scene;
      Scene = nullptr;
    });
    scratch.reset();
  }
  void Tick() { CaptureStdout([this] { fake.Tick(); }); }

  std::optional<ScratchDir> scratch;
  FakeEngine fake;
  TEditor* ed = nullptr;
};

}  // namespace

TEST_F(LevelTextInGame, MTypedInTheFieldDoesNotMuteAndTextIsReadOncePerUpdate) {
  fake.PressKey(K_T);
  Tick();
  ASSERT_TRUE(fake.textInput);
  fake.PressKey(K_M);
  fake.Type("мм");
  Tick();
  Tick();
  EXPECT_FALSE(GameSoundBank().Muted());
  EXPECT_EQ(ed->TextPanel->NameField->Line.Text(), "мм") << "the engine's text is cleared after each update";
  fake.PressKey(K_ESCAPE);
  Tick();
  fake.PressKey(K_M);
  Tick();
  EXPECT_TRUE(GameSoundBank().Muted()) << "M mutes again once the panel is closed";
}
