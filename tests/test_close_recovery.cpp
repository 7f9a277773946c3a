// The whole game through the shell's callbacks, as the engine calls them: the
// question before closing unsaved work, and the recovery file that keeps
// unsaved work through a crash or a kill.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "EditorHarness.h"
#include "GameScenes.h"
#include "ScratchDir.h"
#include "editor/uEditHistory.h"
#include "editor/uLevelDocument.h"
#include "level/uLevelFile.h"
#include "level/uMapFile.h"
#include "scenes/uLevelMenu.h"
#include "scenes/uNotice.h"
#include "scenes/uQuestion.h"
#include "shell/uApp.h"
#include "shell/uRecovery.h"

namespace fs = std::filesystem;
using ui::Map;

namespace {

constexpr const char* kRecovery = "data/recovery.map";

std::vector<uint8_t> FileBytes(const std::string& path) {
  std::vector<uint8_t> bytes;
  std::string error;
  ReadWholeFile(path, &bytes, &error);
  return bytes;
}

// Counts the writes of level and recovery files.
int g_writes = 0;
ssize_t CountingWrite(int fd, const void* data, size_t size) {
  ++g_writes;
  return ::write(fd, data, size);
}
ssize_t FailingWrite(int, const void*, size_t) {
  errno = EIO;
  return -1;
}

class Game : public ::testing::Test, public EditorClicks<Game> {
 public:
  void SetUp() override {
    scratch.emplace("game");
    ASSERT_TRUE(scratch->Ok());
    fs::create_directories("data/level");
    StartGame();
    g_writes = 0;
    LevelFileOps.Write = CountingWrite;
  }
  void TearDown() override {
    LevelFileOps = SystemLevelFileOps();
    Unload();
    scratch.reset();
  }
  // The engine's load callback; what it traces is kept.
  void Load() {
    Unload();
    loadOutput = CaptureStdout([this] { fake.onLoad(); });
    ed = dynamic_cast<TEditor*>(Scene);
    ASSERT_NE(ed, nullptr);
  }
  void Unload() {
    FreeGameScenes();
    ed = nullptr;
  }
  void Tick(long n = 1) { CaptureStdout([&] { fake.Tick(static_cast<int>(n)); }); }
  void ClickAt(ui::Pt p) {
    fake.ClickAt(p.x, p.y);
    Tick();
  }
  void MoveTo(ui::Pt p) {
    fake.MoveMouse(p.x, p.y);
    Tick();
  }
  void Ctrl(uint8_t key) {
    fake.HoldKey(K_CTRL);
    fake.PressKey(key);
    Tick();
    fake.HoldKey(K_CTRL, false);
  }
  void Exit() {
    CaptureStdout([this] { fake.onExit(); });
  }
  bool Recovered() const { return fs::exists(kRecovery); }

  std::optional<ScratchDir> scratch;
  FakeEngine fake;
  TEditor* ed = nullptr;
  std::string loadOutput;
};

}  // namespace

TEST_F(Game, ClosingWithoutUnsavedChangesEndsAtOnce) {
  Load();
  ASSERT_NE(fake.onCloseQuery, nullptr);
  fake.RequestClose();
  EXPECT_EQ(fake.exitCalls, 1);
  EXPECT_FALSE(ed->Question->Visible);

  // An edit taken back is no unsaved change either.
  fake.exitCalls = 0;
  Place(2, 70, 70);
  Ctrl(K_Z);
  fake.RequestClose();
  EXPECT_EQ(fake.exitCalls, 1);
  Exit();
  EXPECT_FALSE(Recovered());
}

struct CloseCase {
  const char* name;
  std::function<void(Game&)> answer;
  bool ends;
  bool levelSaved;
};

// With unsaved changes the window's close button asks first; each answer does
// what it says, and every end of the program takes the recovery file away.
TEST_F(Game, TheQuestionBeforeClosingUnsavedWork) {
  auto answer = [](int i) { return [i](Game& g) { g.ClickAt(ui::kQuestionAnswer[i]); }; };
  const CloseCase cases[] = {
      {"Сохранить, then +", [](Game& g) { g.ClickAt(ui::kQuestionAnswer[0]); g.ClickAt(ui::Pt{428, 256}); }, true,
       true},
      {"Сохранить, then over 001 and Заменить",
       [](Game& g) {
         g.ClickAt(ui::kQuestionAnswer[0]);
         g.ClickAt(ui::Pt{344, 256});
         ASSERT_EQ(g.ed->Overlay, g.ed->Question);
         g.ClickAt(ui::kQuestionAnswer[0]);
       },
       true, true},
      {"Не сохранять", answer(1), true, false},
      {"Отмена", answer(2), false, false},
      {"Esc", [](Game& g) { g.fake.PressKey(K_ESCAPE); g.Tick(); }, false, false},
      {"Сохранить, then the list closed", [](Game& g) { g.ClickAt(ui::kQuestionAnswer[0]); g.ClickAt(ui::Pt{512, 336}); },
       false, false},
  };
  for (const CloseCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all("data");
    fs::create_directories("data/level");
    Load();
    ASSERT_TRUE(ed->Map->Save("data\\level\\1001.map"));  // an empty level to replace
    fake.exitCalls = 0;
    Place(2, 70, 70);
    Tick(TRecovery::kDelayTicks + 1);
    ASSERT_TRUE(Recovered());

    fake.RequestClose();
    EXPECT_EQ(fake.exitCalls, 0);
    EXPECT_EQ(ed->Overlay, ed->Question);
    EXPECT_TRUE(ed->Question->Visible);
    fake.Frame();
    EXPECT_NE(fake.Find(FakeCall::Rect, [](const FakeCall& f) { return f.color == 0x101017u && f.alpha == 208; }),
              nullptr)
        << "the veil";
    const std::vector<std::string> texts = fake.Texts();
    ASSERT_GE(texts.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(texts.end() - 4, texts.end()),
              (std::vector<std::string>{"Сохранить изменения?", "Сохранить", "Не сохранять", "Отмена"}));

    c.answer(*this);
    EXPECT_EQ(fake.exitCalls, c.ends ? 1 : 0);
    EXPECT_EQ(HasUnsavedChanges(*ed), !c.levelSaved);
    if (!c.ends) {
      EXPECT_FALSE(ed->Overlay->Visible) << "back to the editor";
      EXPECT_TRUE(Recovered()) << "the work is still unsaved";
      // The editor goes on, and a later save does not end the program.
      Place(2, 140, 70);
      EXPECT_EQ(ed->Map->Obj.size(), 2u);
      FromMenu(ui::kMenuSave);
      ClickAt(ui::Pt{428, 256});
      EXPECT_EQ(fake.exitCalls, 0);
      EXPECT_FALSE(Recovered()) << "saved: nothing left to recover";
      continue;
    }
    Exit();
    EXPECT_FALSE(Recovered());
  }
}

// While unsaved, the level reaches the file within the delay of each change,
// not on every tick; saved, undone back or emptied, the file goes.
TEST_F(Game, TheRecoveryFileFollowsUnsavedChanges) {
  Load();
  Place(2, 70, 70);
  g_writes = 0;
  Tick(TRecovery::kDelayTicks - 3);
  EXPECT_FALSE(Recovered());
  Tick(3);
  ASSERT_TRUE(Recovered());
  EXPECT_EQ(FileBytes(kRecovery), LevelSnapshot(*ed->Map));
  Tick(1000);
  EXPECT_EQ(g_writes, 1) << "nothing new, nothing written";

  // An edit every 30 ticks: each reaches the file within the delay, and the
  // file is written once per delay, not on every tick.
  ClickAt(Map(70, 70));
  std::vector<long> changedAt;
  long now = 0;
  g_writes = 0;
  for (int i = 0; i < 40; i++) {
    ClickAt(ui::kAnglePlus);
    changedAt.push_back(++now);
    for (int k = 0; k < 29; k++) {
      Tick();
      ++now;
      const std::vector<uint8_t> file = FileBytes(kRecovery);
      ASSERT_GE(file.size(), kRecordSize);
      const int32_t angleOnDisk = DecodeRecord(file.data()).Angle;
      for (size_t j = 0; j < changedAt.size(); j++) {
        if (changedAt[j] + TRecovery::kDelayTicks <= now) {
          ASSERT_GE(angleOnDisk, 15 * static_cast<int32_t>(j + 1)) << "change " << j << " at tick " << now;
        }
      }
    }
  }
  EXPECT_LE(g_writes, 1 + 40 * 30 / TRecovery::kDelayTicks);
  EXPECT_GE(g_writes, 40 * 30 / TRecovery::kDelayTicks);
  Tick(TRecovery::kDelayTicks);
  EXPECT_EQ(FileBytes(kRecovery), LevelSnapshot(*ed->Map));

  // Back to the empty level of start-up: nothing unsaved, no file.
  for (int i = 0; i < 42; i++) Ctrl(K_Z);
  ASSERT_FALSE(HasUnsavedChanges(*ed));
  Tick();
  EXPECT_FALSE(Recovered());

  Ctrl(K_Y);
  Tick(TRecovery::kDelayTicks + 1);
  ASSERT_TRUE(Recovered());
  Ctrl(K_S);  // no file yet: the list
  ClickAt(ui::Pt{344, 256});
  Tick();
  EXPECT_FALSE(Recovered()) << "saved";
}

struct ExitCase {
  const char* name;
  bool edited;
  long ticks;  // after the edit
  bool byUser;
  bool fileAfter;
};

// The loop ends by a signal (or the system) without asking: unsaved work is
// written at once, whatever the delay. An end the user chose removes the file.
TEST_F(Game, AtTheEnd) {
  const ExitCase cases[] = {
      {"a signal, unsaved changes not yet written", true, 1, false, true},
      {"a signal, nothing unsaved", false, 1, false, false},
      {"the user ends it, the file written before", true, TRecovery::kDelayTicks + 1, true, false},
  };
  for (const ExitCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(kRecovery);
    Load();
    if (c.edited) Place(2, 70, 70);
    Tick(c.ticks);
    ASSERT_EQ(Recovered(), c.ticks > TRecovery::kDelayTicks);
    if (c.byUser) {
      fake.RequestClose();
      ClickAt(ui::kQuestionAnswer[1]);  // "Не сохранять"
    }
    Exit();
    EXPECT_EQ(Recovered(), c.fileAfter);
    if (c.fileAfter) {
      EXPECT_EQ(FileBytes(kRecovery), LevelSnapshot(*ed->Map));
    }
  }
}

// At start-up a recovery file becomes the level, unsaved, and undo stops there.
TEST_F(Game, StartUpOpensTheRecoveredLevel) {
  Load();
  TwoTied(2);
  const TLevelBytes level = LevelSnapshot(*ed->Map);
  Exit();  // as by a signal
  ASSERT_TRUE(Recovered());

  Load();
  EXPECT_NE(loadOutput.find("Recovered the unsaved level from data/recovery.map\n"), std::string::npos) << loadOutput;
  EXPECT_EQ(LevelSnapshot(*ed->Map), level);
  EXPECT_EQ(ed->Map->Ropes.size(), 1u);
  EXPECT_TRUE(HasUnsavedChanges(*ed));
  EXPECT_TRUE(Recovered()) << "kept until saved or written anew";
  Ctrl(K_Z);
  EXPECT_EQ(LevelSnapshot(*ed->Map), level) << "nothing before it";
  Place(11, 420, 420);
  Ctrl(K_Z);
  Ctrl(K_Z);
  EXPECT_EQ(LevelSnapshot(*ed->Map), level);
  EXPECT_TRUE(HasUnsavedChanges(*ed));
  fake.RequestClose();
  EXPECT_TRUE(ed->Question->Visible) << "the recovered level is unsaved work";

  // Without a file the game starts empty and says nothing.
  Unload();
  fs::remove(kRecovery);
  Load();
  EXPECT_EQ(loadOutput.find("Recovered"), std::string::npos);
  EXPECT_TRUE(ed->Map->Obj.empty());
}

// A disk that fails the autosave: said once, on standard error and in the
// window, the game goes on, and the next try after another delay succeeds
// once the disk is back; a later failure is said again.
TEST_F(Game, AFailedAutosaveIsSaidOnceAndTriedAgain) {
  Load();
  Place(2, 70, 70);
  LevelFileOps.Write = FailingWrite;
  testing::internal::CaptureStderr();
  Tick(TRecovery::kDelayTicks + 1);
  EXPECT_TRUE(ed->Notice->Shown());
  EXPECT_EQ(ed->Notice->Text, "Автосохранение не удалось");
  Tick(TNotice::kTicks);
  EXPECT_FALSE(ed->Notice->Shown());
  Tick(2 * TRecovery::kDelayTicks);
  EXPECT_FALSE(ed->Notice->Shown()) << "not again while the writes go on failing";
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(Recovered());
  EXPECT_EQ(err, "Cannot write the recovered level data/recovery.map: Input/output error\n");
  LevelFileOps.Write = CountingWrite;
  Tick(TRecovery::kDelayTicks);
  EXPECT_TRUE(Recovered());

  ClickAt(Map(70, 70));
  ClickAt(ui::kAnglePlus);
  LevelFileOps.Write = FailingWrite;
  testing::internal::CaptureStderr();
  Tick(TRecovery::kDelayTicks + 1);
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(ed->Notice->Shown()) << "a write failing after one that succeeded";
  EXPECT_EQ(ed->Notice->Text, "Автосохранение не удалось");
}
