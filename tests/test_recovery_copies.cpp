// Recovery with several copies of the game in one folder: each keeps its own
// file, removes only what it wrote, and a start recovers the work of copies
// that are gone, newest first, never of one that runs. Copies are editors of
// their own, each with its own TRecovery, in one scratch folder; a copy that
// is killed is a child process, since only the system lets its lock go then.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "EditorHarness.h"
#include "ScratchDir.h"
#include "editor/uEditHistory.h"
#include "editor/uLevelDocument.h"
#include "level/uMapFile.h"
#include "scenes/uNotice.h"
#include "shell/uRecovery.h"
#include "shell/uRecoverySlots.h"

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> FileBytes(const std::string& path) {
  std::vector<uint8_t> bytes;
  std::string error;
  ReadWholeFile(path, &bytes, &error);
  return bytes;
}

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// One running copy: an editor and its recovery.
struct Copy {
  std::unique_ptr<TEditor> ed = std::make_unique<TEditor>(0);
  std::unique_ptr<TRecovery> recovery = std::make_unique<TRecovery>();
  bool restored = false;

  ~Copy() {
    recovery.reset();
    CaptureStdout([this] { ed.reset(); });
  }
  Copy(const Copy&) = delete;
  Copy& operator=(const Copy&) = delete;
  explicit Copy(std::string* out = nullptr) {
    const std::string said = CaptureStdout([&] { restored = recovery->Restore(*ed); });
    if (out) *out = said;
  }
  // An edit: n blocks in a row, as one step.
  void Edit(int n) {
    CaptureStdout([&] {
      ed->Map->New();
      for (int i = 0; i < n; i++) {
        TLevelRecord r;
        r.X = 70 + 35 * i;
        r.Y = 70;
        r.Size1 = r.Size2 = r.W = r.H = 26;
        r.DX = r.DY = -13;
        r.Look = 2;
        r.ShapeTag = "RECT";
        r.KindTag = "MAPOBJ";
        uint8_t buf[kRecordSize];
        EncodeRecord(r, buf);
        std::vector<uint8_t> level = EncodeLevel(*ed->Map);
        level.insert(level.end(), buf, buf + kRecordSize);
        LoadLevelBytes(*ed->Map, level);
      }
    });
    ed->History->Record(LevelSnapshot(*ed->Map), false);
  }
  void Tick(long n) {
    for (long i = 0; i < n; i++) recovery->Tick(*ed);
  }
  // Edits, and waits for the autosave.
  void EditAndKeep(int n) {
    Edit(n);
    Tick(TRecovery::kDelayTicks + 1);
  }
  size_t Objects() const { return ed->Map->Obj.size(); }
  // The user ends it, without saving.
  void End() { recovery->AtExit(*ed, true); }
};

class Copies : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch.emplace("copies");
    ASSERT_TRUE(scratch->Ok());
    fs::create_directories("data/level");
    LoadGuiResources();
  }
  void TearDown() override { scratch.reset(); }

  FakeEngine fake;
  std::optional<ScratchDir> scratch;
};

}  // namespace

// Two copies at once: each writes its own file; closing one removes only its
// own; the other's work stays, and is recovered once that copy is gone.
TEST_F(Copies, EachKeepsItsOwnAndRemovesOnlyItsOwn) {
  Copy a, b;
  EXPECT_EQ(a.recovery->Path(), "data/recovery.map") << "a copy alone keeps the file it always had";
  EXPECT_EQ(b.recovery->Path(), "data/recovery-2.map");
  a.EditAndKeep(2);
  b.EditAndKeep(3);
  EXPECT_EQ(FileBytes("data/recovery.map"), LevelSnapshot(*a.ed->Map));
  EXPECT_EQ(FileBytes("data/recovery-2.map"), LevelSnapshot(*b.ed->Map));

  // A third copy starts while both run: it recovers neither.
  {
    std::string said;
    Copy c(&said);
    EXPECT_FALSE(c.restored) << said;
    EXPECT_EQ(c.Objects(), 0u);
    EXPECT_EQ(c.recovery->Path(), "data/recovery-3.map");
    c.End();
  }

  // b ends without saving: its own file goes, a's stays.
  b.End();
  EXPECT_FALSE(Exists("data/recovery-2.map"));
  EXPECT_EQ(FileBytes("data/recovery.map"), LevelSnapshot(*a.ed->Map));

  // a is gone without an end of its own (its lock let go, as the system does
  // for a killed process); the next start has its work.
  const std::vector<uint8_t> work = LevelSnapshot(*a.ed->Map);
  a.recovery.reset();
  std::string said;
  Copy d(&said);
  EXPECT_TRUE(d.restored);
  EXPECT_NE(said.find("Recovered the unsaved level from data/recovery.map\n"), std::string::npos) << said;
  EXPECT_EQ(LevelSnapshot(*d.ed->Map), work);
  EXPECT_TRUE(HasUnsavedChanges(*d.ed));
}

// Work of several copies that are gone: a start takes the newest, and the rest
// wait for later starts, one each.
TEST_F(Copies, TheNewestWorkFirstTheRestForLaterStarts) {
  {
    Copy a, b, c;
    a.EditAndKeep(1);
    b.EditAndKeep(2);
    c.EditAndKeep(3);
  }  // all three gone without an end of their own
  // Ages: slot 2 newest, then slot 1, then slot 3.
  auto age = [](const char* path, int secondsAgo) {
    const timespec t[2] = {{time(nullptr) - secondsAgo, 0}, {time(nullptr) - secondsAgo, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path, t, AT_SYMLINK_NOFOLLOW), 0);
  };
  age("data/recovery.map", 200);
  age("data/recovery-2.map", 100);
  age("data/recovery-3.map", 300);
  std::vector<size_t> found;
  std::vector<std::unique_ptr<Copy>> running;
  for (int start = 0; start < 4; start++) {
    running.push_back(std::make_unique<Copy>());
    found.push_back(running.back()->restored ? running.back()->Objects() : 0);
  }
  EXPECT_EQ(found, (std::vector<size_t>{2, 1, 3, 0}));
}

// A copy killed with SIGKILL: while it runs its file is not taken; once it is
// gone the system has let its lock go, and its work comes back.
TEST_F(Copies, AKilledCopysWorkIsRecovered) {
  const std::vector<uint8_t> work = [] {
    Copy model;
    model.Edit(4);
    const std::vector<uint8_t> bytes = LevelSnapshot(*model.ed->Map);
    model.recovery.reset();
    return bytes;
  }();
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  std::fflush(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    TSlotLock lock;
    std::string error;
    if (!lock.Claim(1) || !WriteFileAtomically(RecoveryFilePath(1), work, &error)) _exit(1);
    if (write(ready[1], "x", 1) != 1) _exit(1);
    pause();
    _exit(0);
  }
  close(ready[1]);
  char byte;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  close(ready[0]);

  {
    Copy meanwhile;
    EXPECT_FALSE(meanwhile.restored) << "the file of a copy that runs";
    EXPECT_EQ(meanwhile.recovery->Path(), "data/recovery-2.map");
  }
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_TRUE(Exists(RecoveryLockPath(1))) << "a killed copy leaves its lock file, but no lock";

  Copy next;
  EXPECT_TRUE(next.restored);
  EXPECT_EQ(LevelSnapshot(*next.ed->Map), work);
  EXPECT_EQ(next.recovery->Path(), "data/recovery.map");
}

// A copy removes its file only while it is still the file it wrote: one put
// there since (by an older game, say) is left alone.
TEST_F(Copies, AFileReplacedSinceIsNotRemoved) {
  Copy a;
  a.EditAndKeep(2);
  std::string error;
  const std::vector<uint8_t> other = FileBytes("data/recovery.map");
  ASSERT_TRUE(WriteFileAtomically("data/recovery.map", other, &error));
  testing::internal::CaptureStderr();
  a.End();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(Exists("data/recovery.map"));
  EXPECT_EQ(err, "data/recovery.map is no longer what this copy wrote; it is left alone\n");
}

// A copy alone, started and ended in the ordinary way, leaves data/ as it
// found it: no lock file, no recovery file.
TEST_F(Copies, AnOrdinaryRunLeavesNothingBehind) {
  {
    Copy a;
    EXPECT_TRUE(Exists("data/recovery.lock")) << "held while it runs";
    a.EditAndKeep(1);
    a.End();
  }
  std::vector<std::string> left;
  for (const fs::directory_entry& e : fs::directory_iterator("data")) left.push_back(e.path().filename());
  EXPECT_EQ(left, std::vector<std::string>{"level"});
}

// A level restored from recovery and then saved, before the next autosave
// would come: the recovery file goes at the next tick, not only at the end.
TEST_F(Copies, ARestoredLevelSavedAtOnceTakesItsFileAway) {
  {
    Copy a;
    a.EditAndKeep(2);
    a.recovery.reset();
  }
  Copy b;
  ASSERT_TRUE(b.restored);
  ASSERT_TRUE(Exists("data/recovery.map"));
  CaptureStdout([&] { SaveLevelAs(*b.ed, "1001.map"); });
  ASSERT_FALSE(HasUnsavedChanges(*b.ed));
  b.Tick(1);
  EXPECT_FALSE(Exists("data/recovery.map"));
}

// A copy that took no recovery file at start-up (a folder it could not write
// then, say) takes one at its first autosave: a free one, never the file of
// work that a copy which is gone left for later starts.
TEST_F(Copies, ALateFileIsAFreeOneNeverLeftWork) {
  {
    Copy gone;
    gone.EditAndKeep(2);
    gone.recovery.reset();
  }
  const std::vector<uint8_t> left = FileBytes("data/recovery.map");
  Copy late;
  late.recovery = std::make_unique<TRecovery>();  // as if the start-up had found nothing to take
  late.EditAndKeep(1);
  EXPECT_EQ(late.recovery->Path(), "data/recovery-2.map");
  EXPECT_EQ(FileBytes("data/recovery-2.map"), LevelSnapshot(*late.ed->Map));
  EXPECT_EQ(FileBytes("data/recovery.map"), left);
}
