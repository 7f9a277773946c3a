// Which levels are solved, across runs: the progress file's text, the file on
// disk (written, read back, missing, unreadable), and the order in which a
// player meets the levels that can be solved.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ScratchDir.h"
#include "fake/FakeEngine.h"
#include "level/uLevelOrder.h"
#include "level/uMapFile.h"
#include "level/uProgress.h"

namespace fs = std::filesystem;

namespace {

// One parse case: the name it runs under, the text given to ParseProgress, whether that text is
// accepted, and the names it should yield.
struct ParseCase {
  const char* what;
  std::string text;
  bool ok;
  std::set<std::string> names;
};

class ProgressParse : public testing::TestWithParam<ParseCase> {};

TEST_P(ProgressParse, Reads) {
  const ParseCase& c = GetParam();
  // The set starts with a name no case yields. A rejected text must leave it as it was, and an
  // accepted text must replace it whole, so the result can never be a mix.
  std::set<std::string> names = {"untouched.map"};
  EXPECT_EQ(ParseProgress(c.text, &names), c.ok);
  EXPECT_EQ(names, c.ok ? c.names : std::set<std::string>{"untouched.map"});
}

// Each case's what becomes its test name. "Written" feeds ProgressText's own output back in, so
// the writer and the parser agree; the set sorts 1001 before 1003.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressParse,
    testing::Values(
        ParseCase{"Written", ProgressText({"1003.map", "1001.map"}), true, {"1001.map", "1003.map"}},
        ParseCase{"Empty", "", true, {}},
        ParseCase{"CommentsBlanksAndCrLf", "# a note\r\n\r\n1002.map\r\nLevel.MAP", true, {"1002.map", "Level.MAP"}},
        ParseCase{"Cyrillic", "уровень.map\n", true, {"уровень.map"}},
        ParseCase{"NotALevelName", "1001.map\nreadme.txt\n", false, {}},
        ParseCase{"AFolderInTheName", "../1001.map\n", false, {}},
        ParseCase{"ControlCharacters", "10\t01.map\n", false, {}},
        ParseCase{"BinaryJunk", std::string("\x89PNG\r\n\x1a\n\0\0.map", 14), false, {}},
        ParseCase{"TooLong", std::string(300, 'a') + ".map\n", false, {}}),
    [](const testing::TestParamInfo<ParseCase>& c) { return c.param.what; });

class ProgressFile : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(scratch.Ok()); }
  // One test swaps the write operation for a failing one; this puts the system's operations back
  // so later tests can write again.
  void TearDown() override { LevelFileOps = SystemLevelFileOps(); }
  // Reads the file as raw bytes so the exact text, line ends included, can be compared; a missing
  // file reads as an empty string.
  static std::string Text() {
    std::ifstream in("data/progress.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // A progress read from the file, and what reading it said on standard error.
  static std::set<std::string> Read(std::string* said = nullptr) {
    TProgress p(kProgressFile);
    // Load reports faults on standard error, which is captured here so a test can check the
    // message or that there was none.
    const std::string err = CaptureStderr([&] { p.Load(); });
    if (said) *said = err;
    return p.Solved;
  }

  ScratchDir scratch{"progress"};
};

TEST_F(ProgressFile, WrittenWhenALevelIsFirstSolvedAndReadBack) {
  std::string said;
  EXPECT_TRUE(Read(&said).empty()) << "no file, no progress";
  EXPECT_EQ(said, "") << "a missing file is no fault";

  TProgress p(kProgressFile);
  p.Load();
  EXPECT_TRUE(p.MarkSolved("1002.map"));
  EXPECT_TRUE(fs::is_directory("data")) << "the data folder is made when missing";
  EXPECT_TRUE(p.MarkSolved("1001.map"));
  const std::string written = Text();
  // A name already solved gives false and must not rewrite the file; the next check compares the
  // file's text with the earlier one.
  EXPECT_FALSE(p.MarkSolved("1001.map")) << "already solved";
  EXPECT_EQ(Text(), written);
  // The names come out sorted under one comment line, whatever order they were marked in: 1002 was
  // marked first but is written second.
  EXPECT_EQ(written, "# Laser Puzzle: the levels solved, one file name a line\n1001.map\n1002.map\n");
  EXPECT_EQ(Read(), (std::set<std::string>{"1001.map", "1002.map"}));
  EXPECT_FALSE(p.MarkSolved("")) << "no level file has no name";
}

TEST_F(ProgressFile, AFileThatCannotBeReadIsNoProgress) {
  fs::create_directories("data");
  struct Case {
    const char* what;
    std::function<void()> make;
    const char* said;
  };
  // Two ways a file can be unreadable: its content is not a list, or a folder stands where the
  // file should be. Each must load as no progress and say why.
  const Case cases[] = {
      {"junk", [] { std::ofstream("data/progress.txt") << "\x01\x02 not a list\n"; }, "is not a list of levels"},
      {"a folder", [] { fs::create_directories("data/progress.txt"); }, "Cannot read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ec;
    // The error_code form keeps remove_all from throwing. The path may be a file or a folder from
    // the case before, and both must go before the next case makes its own.
    fs::remove_all("data/progress.txt", ec);
    c.make();
    std::string said;
    EXPECT_TRUE(Read(&said).empty());
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
  }
  // Solving a level then replaces the junk with a list.
  fs::remove_all("data/progress.txt");
  std::ofstream("data/progress.txt") << "junk\n";
  TProgress p(kProgressFile);
  CaptureStderr([&] { p.Load(); });
  EXPECT_TRUE(p.MarkSolved("1001.map"));
  EXPECT_EQ(Read(), std::set<std::string>{"1001.map"});
}

// Has the signature of write(2) and fails as a full disk would: it returns -1 with errno set to
// ENOSPC.
ssize_t FailingWrite(int, const void*, size_t) {
  errno = ENOSPC;
  return -1;
}

TEST_F(ProgressFile, AFailedWriteKeepsTheOldFileAndTheLevelCountsForThisRun) {
  TProgress p(kProgressFile);
  // The first mark writes a good file, so there is earlier text to show the failed write left
  // untouched.
  ASSERT_TRUE(p.MarkSolved("1001.map"));
  const std::string before = Text();
  LevelFileOps.Write = FailingWrite;
  bool marked = true;
  const std::string said = CaptureStderr([&] { marked = p.MarkSolved("1002.map"); });
  EXPECT_FALSE(marked);
  EXPECT_NE(said.find("Cannot write"), std::string::npos) << said;
  EXPECT_TRUE(p.IsSolved("1002.map"));
  EXPECT_EQ(Text(), before);
}

TEST(ProgressInMemory, AnEditorNoPlayerRunsWritesNothing) {
  ScratchDir scratch("progress-memory");
  ASSERT_TRUE(scratch.Ok());
  // Built with no file path, so Load and MarkSolved work only in memory; the check after them
  // shows no data folder is made.
  TProgress p;
  p.Load();
  EXPECT_TRUE(p.MarkSolved("1001.map"));
  EXPECT_TRUE(p.IsSolved("1001.map"));
  EXPECT_FALSE(fs::exists("data"));
}

struct NextCase {
  const char* what;
  std::set<std::string> solved;
  std::string current;
  std::string next;
};

class NextLevel : public testing::TestWithParam<NextCase> {};

TEST_P(NextLevel, InTheListsOrder) {
  const NextCase& c = GetParam();
  const std::vector<std::string> order = {"1001.map", "1002.map", "1003.map", "1004.map"};
  TProgress progress;
  // Solved is set directly, without Load, so no file is involved.
  progress.Solved = c.solved;
  EXPECT_EQ(NextUnsolved(order, progress, c.current), c.next);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NextLevel,
    testing::Values(NextCase{"TheOneAfter", {}, "1001.map", "1002.map"},
                    NextCase{"SkipsSolvedOnes", {"1002.map", "1003.map"}, "1001.map", "1004.map"},
                    NextCase{"GoesRoundToAnEarlierOne", {"1004.map"}, "1003.map", "1001.map"},
                    NextCase{"NeverTheCurrentOne", {"1001.map", "1002.map", "1004.map"}, "1003.map", ""},
                    NextCase{"CurrentUnsolvedIsStillPassed", {"1002.map"}, "1003.map", "1004.map"},
                    NextCase{"NoFileFirstUnsolved", {"1001.map"}, "", "1002.map"},
                    NextCase{"AFileNotInTheOrder", {}, "mine.map", "1001.map"},
                    NextCase{"AllSolved", {"1001.map", "1002.map", "1003.map", "1004.map"}, "", ""}),
    [](const testing::TestParamInfo<NextCase>& c) { return c.param.what; });

TEST(PuzzleOrder, OnlyLevelsThatCanBeSolvedInTheListsOrder) {
  ScratchDir scratch("puzzle-order", true);
  ASSERT_TRUE(scratch.Ok());
  // A sandbox first in the list, a file that is no level, and a level whose
  // only goal asks nothing to happen.
  fs::copy_file("data/level/1001.map", "data/level/0999.map");
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(ReadWholeFile("data/level/1001.map", &bytes, &error));
  // 1001's first four records are its objects; copying only these into 0999 keeps the objects and
  // drops the puzzle that follows them.
  const size_t objects = 4;  // 1001's records before its puzzle
  std::ofstream("data/level/0999.map", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(objects * kRecordSize));
  // A folder named like a level, which must not be listed.
  fs::create_directories("data/level/1000.map");
  std::vector<uint8_t> mustNot(bytes.begin(), bytes.begin() + objects * kRecordSize);
  uint8_t goal[kRecordSize];
  // The one goal is BombDoesNotExplode on object 2, with an empty area, so 1013's only goal asks
  // that nothing happen.
  EncodeGoalRecord(TGoalRecordRaw{static_cast<int32_t>(TGoalKind::BombDoesNotExplode), 2, {}}, goal);
  mustNot.insert(mustNot.end(), goal, goal + kRecordSize);
  std::ofstream("data/level/1013.map", std::ios::binary)
      .write(reinterpret_cast<const char*>(mustNot.data()), static_cast<std::streamsize>(mustNot.size()));

  std::vector<std::string> expected;
  // Only 1001.map to 1012.map in list order: 0999, the 1000.map folder and 1013 are all left out.
  for (int i = 1001; i <= 1012; ++i) expected.push_back(std::to_string(i) + ".map");
  EXPECT_EQ(PuzzleEntries(), expected);
}

}  // namespace
