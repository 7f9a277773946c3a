// The player's choices across runs: the settings file's text, and the game
// started without one (as at first: beam paths hidden, snapping on, a
// window), keeping B, G and F11 as they change, and opening as last left.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "BankShot.h"
#include "ScratchDir.h"
#include "editor/uEditor.h"
#include "GameScenes.h"
#include "fake/FakeEngine.h"
#include "level/uMap.h"
#include "level/uMapFile.h"
#include "objects/uLazer.h"
#include "editor/uBeamPreview.h"
#include "scenes/uLevelMenu.h"
#include "shell/uApp.h"
#include "shell/uGameSounds.h"
#include "shell/uSettings.h"
#include "sound/uSoundBank.h"

namespace fs = std::filesystem;

namespace {

// One row of the parse table: the text given to ParseSettings, whether it must be accepted, and
// the settings expected after it; the name generator in the suite's instantiation uses what as the
// test's name.
struct ParseCase {
  const char* what;
  std::string text;
  bool ok;
  TSettings read;  // when ok
};

// Sets all four flags on a fresh TSettings; muted defaults to false, so a three-argument call
// expects the sound on.
TSettings With(bool paths, bool snap, bool full, bool muted = false) {
  TSettings s;
  s.BeamPaths = paths;
  s.GridSnap = snap;
  s.FullScreen = full;
  s.SoundMuted = muted;
  return s;
}

class SettingsParse : public testing::TestWithParam<ParseCase> {};

TEST_P(SettingsParse, Reads) {
  const ParseCase& c = GetParam();
  // The parse cases show the defaults are paths off, snapping on, a window and sound on, so this
  // start differs from them in every flag: a success must reset each key absent from the text, and
  // a failure must leave the value untouched.
  TSettings read = With(true, false, true, true);  // none of the defaults
  EXPECT_EQ(ParseSettings(c.text, &read), c.ok);
  EXPECT_TRUE(read == (c.ok ? c.read : With(true, false, true, true)));
}

// The later-version case shows that a comment line, an unknown key and CRLF line ends are all
// accepted; the Junk text is built with the length-taking constructor so that its embedded NUL
// byte is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsParse,
    testing::Values(ParseCase{"Written", SettingsText(With(true, false, true, true)), true, With(true, false, true, true)},
                    ParseCase{"EmptyIsTheDefaults", "", true, TSettings()},
                    ParseCase{"AMissingKeyKeepsItsDefault", "full_screen=1\n", true, With(false, true, true)},
                    ParseCase{"ALaterVersionsKeyIsLeftAlone", "# later\r\nhints_shown=1\r\nbeam_paths=1\r\n", true,
                              With(true, true, false)},
                    ParseCase{"NotOnOrOff", "grid_snap=yes\n", false, {}},
                    ParseCase{"NoValue", "beam_paths\n", false, {}},
                    ParseCase{"NoKey", "=1\n", false, {}},
                    ParseCase{"Junk", std::string("\x7f" "ELF\x02\x01\x01\0", 8), false, {}}),
    [](const testing::TestParamInfo<ParseCase>& c) { return c.param.what; });

// SetUp zeroes this and routes LevelFileOps.Write here, so a count of zero means no file went
// through that hook during the test.
int g_writes = 0;
ssize_t CountingWrite(int fd, const void* data, size_t size) {
  ++g_writes;
  return ::write(fd, data, size);
}

// The whole game started through the shell, in a scratch folder.
class PlayerSettings : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch.Ok());
    g_writes = 0;
    LevelFileOps.Write = CountingWrite;
  }
  void TearDown() override {
    Stop();
    // Puts the system file operations back so that later tests write through the real call again.
    LevelFileOps = SystemLevelFileOps();
  }
  // Start-up to the editor; what it said on standard error is kept.
  void Start() {
    // Frees the scenes of any earlier start, so a test can call Start twice and check what a
    // second run reads.
    Stop();
    fake.setupCalls.clear();
    // Clearing setupCalls lets WindowOptions find this start's scr_SetOptions rather than an
    // earlier one's; fullScreen is reset so that only the settings can ask for full screen.
    fake.fullScreen = false;
    said = CaptureStderr([&] {
      StartGame();
      CaptureStdout([&] { fake.onLoad(); });
    });
    // The start-up must end in the editor; any other scene casts to null and fails here.
    ed = dynamic_cast<TEditor*>(Scene);
    ASSERT_NE(ed, nullptr);
  }
  void Stop() {
    FreeGameScenes();
    ed = nullptr;
  }
  void Key(uint8_t key) {
    fake.PressKey(key);
    fake.Tick();
  }
  std::string WindowOptions() const {
    // rfind from position 0 is a prefix test: the first call starting with scr_SetOptions is
    // returned, or an empty string if none was made.
    for (const std::string& call : fake.setupCalls)
      if (call.rfind("scr_SetOptions", 0) == 0) return call;
    return "";
  }
  // The file as it should read.
  static std::string Expected(bool paths, bool snap, bool full, bool muted = false) {
    return std::string("# Laser Puzzle: the player's choices, 1 on and 0 off\n") + "beam_paths=" + (paths ? "1" : "0") +
           "\ngrid_snap=" + (snap ? "1" : "0") + "\nfull_screen=" + (full ? "1" : "0") +
           "\nsound_muted=" + (muted ? "1" : "0") + "\n";
  }
  static std::string File() {
    std::ifstream in("data/settings.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  size_t PathLines() {
    // Draws one frame and counts the line calls drawn with kBeamPathAlpha.
    fake.Frame();
    size_t n = 0;
    for (const FakeCall& c : fake.Of(FakeCall::Line)) n += c.alpha == kBeamPathAlpha;
    return n;
  }

  ScratchDir scratch{"settings"};
  FakeEngine fake;
  TEditor* ed = nullptr;
  std::string said;
};

TEST_F(PlayerSettings, WithNoFileTheGameStartsAsAtFirstAndWritesNothing) {
  Start();
  // Compared with the full-screen start below, only the fourth number differs, so it is the one
  // that follows the full-screen setting.
  EXPECT_EQ(WindowOptions(), "scr_SetOptions 1024 768 0 0 1");
  EXPECT_FALSE(ed->BeamPreview.Shown);
  EXPECT_TRUE(ed->GridSnap.On);
  EXPECT_EQ(said, "");
  // A laser's path is not drawn while editing until B.
  AddBankShot(*ed->Map);
  fake.Tick(3);
  EXPECT_EQ(PathLines(), 0u);
  EXPECT_FALSE(fs::exists("data/settings.txt")) << "nothing chosen, nothing written";
  EXPECT_EQ(g_writes, 0);
  Key(K_B);
  EXPECT_GT(PathLines(), 0u);
}

TEST_F(PlayerSettings, EachChoiceIsWrittenWhenItChangesAndTheNextStartTakesThem) {
  Start();
  Key(K_B);
  EXPECT_EQ(File(), Expected(true, true, false));
  const int afterB = g_writes;
  EXPECT_GT(afterB, 0);
  fake.Tick(20);
  EXPECT_EQ(g_writes, afterB) << "no change, no write";
  Key(K_G);
  EXPECT_EQ(File(), Expected(true, false, false));
  // There is no key for F11 here; changing the fake's state and ticking once is enough for the
  // game to see it and write the file.
  fake.fullScreen = true;  // the user's F11, which the engine handles
  fake.Tick();
  EXPECT_EQ(File(), Expected(true, false, true));
  Key(K_M);
  EXPECT_EQ(File(), Expected(true, false, true, true));

  Start();
  EXPECT_EQ(WindowOptions(), "scr_SetOptions 1024 768 0 1 1") << "the window opens full screen";
  EXPECT_TRUE(ed->BeamPreview.Shown);
  EXPECT_FALSE(ed->GridSnap.On);
  EXPECT_TRUE(GameSoundBank().Muted()) << "the sound starts muted as it was left";
  ASSERT_FALSE(fake.masterVolumes.empty());
  EXPECT_EQ(fake.masterVolumes.back(), 0.0f) << "and the engine plays nothing";
  // The start itself changes nothing, so nothing is written.
  const int before = g_writes;
  // This is already the state read from the file, so these five ticks find no change and must not
  // write.
  fake.fullScreen = true;
  fake.Tick(5);
  EXPECT_EQ(g_writes, before);
  // Back to the first start's choices: the file says so.
  Key(K_B);
  Key(K_G);
  Key(K_M);
  fake.fullScreen = false;
  fake.Tick();
  // Toggling all four back yields the defaults, yet the file is rewritten to say so rather than
  // removed.
  EXPECT_EQ(File(), Expected(false, true, false));
}

TEST_F(PlayerSettings, AFileThatCannotBeReadCountsAsNone) {
  fs::create_directories("data");
  // The bad beam_paths value makes ParseSettings refuse the whole text, so the valid full_screen
  // line is not applied either and the game opens in a window.
  std::ofstream("data/settings.txt") << "beam_paths=maybe\nfull_screen=1\n";
  Start();
  EXPECT_EQ(WindowOptions(), "scr_SetOptions 1024 768 0 0 1");
  EXPECT_FALSE(ed->BeamPreview.Shown);
  EXPECT_TRUE(ed->GridSnap.On);
  EXPECT_NE(said.find("is not a settings file"), std::string::npos) << said;
  fs::remove("data/settings.txt");
  // A directory in the file's place makes the read itself fail, which gives the "Cannot read"
  // message instead of the bad-text one; both still start as if there were no file.
  fs::create_directories("data/settings.txt");
  Start();
  EXPECT_EQ(WindowOptions(), "scr_SetOptions 1024 768 0 0 1");
  EXPECT_NE(said.find("Cannot read"), std::string::npos) << said;
}

}  // namespace
