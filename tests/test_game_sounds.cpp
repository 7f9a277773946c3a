// The game's sounds through the shell's callbacks, as the engine calls them:
// the effects loaded at start, a click for every button and none for anything
// else done while editing, the turn buttons' own sound in play, M muting and
// unmuting, and a game that goes on without audio.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "EditorHarness.h"
#include "GameScenes.h"
#include "ScratchDir.h"
#include "level/uMap.h"
#include "objects/uBomb.h"
#include "scenes/uLevelMenu.h"
#include "scenes/uNotice.h"
#include "shell/uApp.h"
#include "shell/uGameSounds.h"
#include "sound/uSoundBank.h"

using ui::Map;

namespace {

class GameSounds : public ::testing::Test, public EditorClicks<GameSounds> {
 public:
  void SetUp() override {
    scratch.emplace("sounds", true);
    ASSERT_TRUE(scratch->Ok());
    StartGame();
  }
  void TearDown() override {
    if (ed) CaptureStdout([this] { fake.onExit(); });
    FreeGameScenes();
    scratch.reset();
  }
  void Load() {
    CaptureStdout([this] { fake.onLoad(); });
    ed = dynamic_cast<TEditor*>(Scene);
    ASSERT_NE(ed, nullptr);
  }
  void Tick(int n = 1) { CaptureStdout([&] { fake.Tick(n); }); }
  void ClickAt(ui::Pt p, uint8_t button = M_BLEFT) {
    fake.ClickAt(p.x, p.y, button);
    Tick();
  }
  void MoveTo(ui::Pt p) {
    fake.MoveMouse(p.x, p.y);
    Tick();
  }
  void Key(uint8_t key) {
    fake.PressKey(key);
    Tick();
  }
  // The first shipped level, through the menus.
  void OpenFirstLevel() {
    FromMenu(ui::kMenuOpen);
    ClickAt(ui::Entry(0));
    ASSERT_FALSE(ed->Map->Obj.empty());
  }
  // Level 001 played, its laser turned twice onto the bomb, which then heats.
  void PlayFirstLevelTurningTheLaser();

  std::optional<ScratchDir> scratch;
  FakeEngine fake;
  TEditor* ed = nullptr;
};

// The laser box of level 001, at map (70, 200): its turn buttons sit 50 px either side.
constexpr ui::Pt kLaserLeftButton{214 + 70 - 50, 34 + 200};

void GameSounds::PlayFirstLevelTurningTheLaser() {
  OpenFirstLevel();
  ClickAt(ui::kPlay);
  Tick(10);
  ClickAt(kLaserLeftButton);
  Tick(10);
  ClickAt(kLaserLeftButton);
}

}  // namespace

TEST_F(GameSounds, TheSevenEffectsLoadAtStart) {
  Load();
  std::vector<std::string> files;
  for (int i = 0; i < kSfxCount; i++) files.push_back(SfxFile(static_cast<TSfx>(i)));
  EXPECT_EQ(fake.loadedSounds, files);
  EXPECT_EQ(files.front(), "data\\sound\\blast.wav");
  // The first start plays sound: nothing turned it down.
  EXPECT_FALSE(GameSoundBank().Muted());
  EXPECT_TRUE(fake.masterVolumes.empty());
}

// While editing, only buttons sound, each with a click leaning towards its
// side of the window; placing, picking, dragging and turning on the field
// are silent.
TEST_F(GameSounds, WhileEditingOnlyButtonsClick) {
  Load();
  Place(2, 140, 140);     // the block tool, on the left, and a block
  ClickAt(ui::Tool(0));   // the arrow
  ClickAt(Map(140, 140));  // picked
  fake.PressAt(Map(140, 140).x, Map(140, 140).y);
  Tick();
  fake.MoveMouse(Map(210, 210).x, Map(210, 210).y);
  Tick(5);
  fake.Release();
  Tick();
  ClickAt(Map(210, 210), M_BMIDDLE);  // turned
  ClickAt(ui::Option(1));             // "Динамический", on the right
  FromMenu(ui::kMenuClose);
  Tick(100);
  ASSERT_EQ(ed->Map->Obj.size(), 1u);
  EXPECT_EQ(ed->Map->Obj[0]->Angle, 15);
  EXPECT_EQ(fake.SoundNames(), (std::vector<std::string>(5, "click")));
  ASSERT_EQ(fake.sounds.size(), 5u);
  EXPECT_LT(fake.sounds[0].pan, 0.0f);
  EXPECT_GT(fake.sounds[2].pan, 0.0f);
  EXPECT_FLOAT_EQ(fake.sounds[0].volume, 1.0f);
}

// In play the play panel's buttons click, a turn button sounds its turn and
// no click, and the play's own sounds come with the ticks; stop ends them.
TEST_F(GameSounds, InPlayTurnButtonsSoundTheirTurn) {
  Load();
  OpenFirstLevel();
  fake.ClearSounds();
  ClickAt(ui::kPlay);
  EXPECT_EQ(fake.SoundNames(), (std::vector<std::string>{"click", "laser"}));
  Tick(10);
  ClickAt(kLaserLeftButton);
  EXPECT_EQ(fake.SoundNames(), (std::vector<std::string>{"click", "laser", "turn"}));
  Tick(10);
  ClickAt(kLaserLeftButton);
  Tick(5);
  EXPECT_EQ(fake.SoundNames(), (std::vector<std::string>{"click", "laser", "turn", "turn", "laser", "heat"}));
  const int32_t heat = fake.SoundsOf("heat").at(0).channel;
  ClickAt(ui::kStop);
  EXPECT_EQ(fake.SoundNames().back(), "click");
  EXPECT_NE(std::find(fake.stoppedChannels.begin(), fake.stoppedChannels.end(), heat), fake.stoppedChannels.end());
  const size_t before = fake.sounds.size();
  Tick(300);
  EXPECT_EQ(fake.sounds.size(), before);
}

// M mutes: the master volume goes to 0, the notice says so, the play's
// sounds stop and nothing more starts, in play or not. M again unmutes. While
// a menu is open M does nothing.
TEST_F(GameSounds, MMutesAndUnmutes) {
  Load();
  PlayFirstLevelTurningTheLaser();
  Tick(5);
  const int32_t heat = fake.SoundsOf("heat").at(0).channel;
  fake.ClearSounds();

  Key(K_M);
  EXPECT_TRUE(GameSoundBank().Muted());
  EXPECT_EQ(fake.masterVolumes, std::vector<float>{0.0f});
  EXPECT_TRUE(ed->Notice->Shown());
  EXPECT_EQ(ed->Notice->Text, kSoundOffNotice);
  EXPECT_NE(std::find(fake.stoppedChannels.begin(), fake.stoppedChannels.end(), heat), fake.stoppedChannels.end());
  Tick(200);  // the bomb goes off, unheard
  ASSERT_TRUE(ed->Map->SolvedCheck.Solved);
  ClickAt(ui::kStop);
  ClickAt(ui::Tool(2));
  EXPECT_TRUE(fake.sounds.empty());

  ClickAt(ui::kMenu);
  Key(K_M);
  EXPECT_TRUE(GameSoundBank().Muted()) << "a menu is open";
  ClickAt(ui::kMenuClose);

  Key(K_M);
  EXPECT_FALSE(GameSoundBank().Muted());
  EXPECT_EQ(fake.masterVolumes, (std::vector<float>{0.0f, 1.0f}));
  EXPECT_EQ(ed->Notice->Text, kSoundOnNotice);
  ClickAt(ui::Tool(2));
  EXPECT_EQ(fake.SoundNames(), std::vector<std::string>{"click"});
}

// With no audio device every load answers nullptr and every play -1: the
// game runs the level to its end as ever.
TEST_F(GameSounds, WithoutAudioTheGameGoesOn) {
  fake.noAudio = true;
  Load();
  EXPECT_EQ(fake.loadedSounds.size(), static_cast<size_t>(kSfxCount));
  PlayFirstLevelTurningTheLaser();
  Tick(200);
  auto* bomb = dynamic_cast<TBomb*>(ed->Map->Obj.at(2));
  ASSERT_NE(bomb, nullptr);
  EXPECT_TRUE(bomb->Exploding || !bomb->Alive);
  EXPECT_TRUE(ed->Map->SolvedCheck.Solved);
  Key(K_M);
  EXPECT_TRUE(fake.sounds.empty());
}
