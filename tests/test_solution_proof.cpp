// The proof of a stored solution on its own: it speaks no trace line, it
// answers the same however it is sliced, and its answers are kept by the
// level's bytes, the level asked for last proved first.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "LevelRecords.h"
#include "fake/FakeEngine.h"
#include "level/uLevelProof.h"
#include "level/uMap.h"
#include "level/uMapFile.h"
#include "level/uMapObj.h"
#include "level/uProofCache.h"
#include "shell/uTrace.h"
#include "toolkit/uMeForm.h"

namespace {

std::vector<uint8_t> Shipped(const std::string& name) {
  std::ifstream in(std::string(SOURCE_DIR) + "/data/level/" + name, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class SolutionProof : public ::testing::Test {
 protected:
  void SetUp() override { LoadGuiResources(); }
  FakeEngine fake;
};

// A level whose emptying, loading and freeing do speak: 004 has a rope, and
// the second level a rope naming an object that is not there.
TEST_F(SolutionProof, AProofWritesNoTraceLineWhileTheLevelItselfDoes) {
  const std::vector<std::vector<uint8_t>> levels = {Shipped("1004.map"),
                                                    LevelFileBytes({BombRecord(), RopeRecord(0, 5)})};
  for (const std::vector<uint8_t>& level : levels) {
    ASSERT_FALSE(level.empty());
    const std::string loud = CaptureStdout([&] {
      TMap map(35);
      LoadLevelBytes(map, level);
    });
    EXPECT_NE(loud, "") << "the same level loaded and freed in the open writes its lines";
    TSolutionProof proof;
    const std::string quiet = CaptureStdout([&] { proof = ProveSolution(level); });
    EXPECT_EQ(quiet, "");
    EXPECT_EQ(TraceSilenceDepth(), 0) << "the silence ends with the proof";
  }
  EXPECT_TRUE(ProveSolution(Shipped("1004.map")).Solved);
  // Trace speaks again afterwards, and silences nest.
  EXPECT_EQ(CaptureStdout([] { Trace("after"); }), "after\n");
  EXPECT_EQ(CaptureStdout([] {
              TTraceSilence outer;
              {
                TTraceSilence inner;
                Trace("inner");
              }
              Trace("outer");
            }),
            "");
}

// However the ticks are sliced, the answer and the tick are the whole proof's,
// solved or not.
TEST_F(SolutionProof, SlicedTheProofAnswersAsAWholeOne) {
  std::vector<uint8_t> broken;
  CaptureStdout([&] {
    TMap map(35);
    LoadLevelBytes(map, Shipped("1001.map"));
    map.Obj.at(2)->X = 100;  // the bomb off its shelf, away from the beam
    map.Obj.at(2)->Y = 600;
    broken = EncodeLevel(map);
  });
  for (const std::vector<uint8_t>& level : {Shipped("1001.map"), Shipped("1012.map"), broken}) {
    const TSolutionProof whole = ProveSolution(level);
    EXPECT_TRUE(whole.HasSolution);
    for (int32_t slice : {1, 7, 250}) {
      TSolutionProver prover(level);
      int32_t before = prover.Played();
      while (!prover.Advance(slice)) {
        ASSERT_EQ(prover.Played() - before, slice) << "a slice plays just the ticks asked";
        before = prover.Played();
      }
      EXPECT_EQ(prover.Result().Solved, whole.Solved) << slice;
      EXPECT_EQ(prover.Result().SolvedTick, whole.SolvedTick) << slice;
    }
  }
  EXPECT_FALSE(ProveSolution(broken).Solved);
  TSolutionProver broke(broken);
  while (!broke.Advance(100)) {
  }
  EXPECT_EQ(broke.Played(), kProofTicks) << "an unmet goal is played for the whole minute";
}

TEST_F(SolutionProof, TheCacheProvesEachLevelOnceTheLastAskedFirst) {
  const std::vector<uint8_t> a = Shipped("1001.map"), b = Shipped("1002.map");
  const std::vector<uint8_t> none = LevelFileBytes({BombRecord()});
  TProofCache cache;
  EXPECT_EQ(cache.Lookup(a), TProofState::Unknown);
  EXPECT_FALSE(cache.Work(INT32_MAX, std::chrono::hours(1))) << "nothing asked, nothing done";

  cache.Want(a);
  ASSERT_TRUE(cache.Work(5, std::chrono::hours(1)));
  EXPECT_EQ(cache.Lookup(a), TProofState::Unknown) << "five ticks do not prove 001";
  // b asked for meanwhile goes first; a is proved after it.
  cache.Want(b);
  cache.Work(INT32_MAX, std::chrono::hours(1));
  EXPECT_EQ(cache.Lookup(b), TProofState::Proven);
  EXPECT_EQ(cache.Lookup(a), TProofState::Unknown);
  EXPECT_TRUE(cache.Busy());
  cache.Finish();
  EXPECT_EQ(cache.Lookup(a), TProofState::Proven);
  EXPECT_FALSE(cache.Busy());

  // Known answers are not proved again.
  cache.Want(a);
  EXPECT_FALSE(cache.Busy());
  cache.Want(none);
  cache.Finish();
  EXPECT_EQ(cache.Lookup(none), TProofState::NoSolution);
  EXPECT_EQ(cache.KnownCount(), 3u);
}

TEST_F(SolutionProof, TheCacheKeepsTheNewestAnswers) {
  TProofCache cache;
  std::vector<std::vector<uint8_t>> levels;
  for (size_t i = 0; i <= TProofCache::kKept; ++i) {
    levels.push_back(LevelFileBytes({BombRecord(static_cast<int32_t>(i), 140)}));
    cache.Want(levels.back());
    cache.Finish();
  }
  EXPECT_EQ(cache.KnownCount(), TProofCache::kKept);
  EXPECT_EQ(cache.Lookup(levels.front()), TProofState::Unknown) << "the oldest went";
  EXPECT_EQ(cache.Lookup(levels[1]), TProofState::NoSolution);
  EXPECT_EQ(cache.Lookup(levels.back()), TProofState::NoSolution);
}

}  // namespace
