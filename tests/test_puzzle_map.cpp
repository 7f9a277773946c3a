// The map keeps its puzzle in step with its objects and ropes: what names a
// deleted object or rope goes with it, the file's indices follow the lists,
// and the undo snapshot carries the puzzle like everything else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/uMap.h"
#include "level/uMapFile.h"
#include "level/uMapObj.h"
#include "level/uPuzzleFile.h"
#include "objects/uBomb.h"
#include "objects/uRope.h"
#include "tests/fake/FakeEngine.h"
#include "toolkit/uMeForm.h"

namespace {

class PuzzleMapTest : public testing::Test {
 protected:
  ~PuzzleMapTest() override {
    CaptureStdout([this] {
      delete map;
      delete back;
    });
  }
  TMapObj* Add(bool bomb, int32_t x) {
    TMapObj* o = bomb ? new TBomb(map->DrawRects[8], new TShapeCircle(30)) : new TMapObj(map->DrawRects[2], new TShapeRect(26, 26));
    o->X = x;
    o->Y = 100;
    map->Obj.push_back(o);
    return o;
  }
  TRope* Tie(TMapObj* a, TMapObj* b) {
    map->Ropes.push_back(new TRope(map->DrawRects[7], a, b, 0, 0, 0, 0));
    return map->Ropes.back();
  }
  // The goals' and presses' records in the map's file, as (condition, index) and (object, tick).
  std::vector<std::pair<int32_t, int32_t>> FileGoals() {
    std::vector<std::pair<int32_t, int32_t>> out;
    const std::vector<uint8_t> bytes = EncodeLevel(*map);
    for (size_t at = 0; at + kRecordSize <= bytes.size(); at += kRecordSize) {
      const std::string kind = DecodeRecord(bytes.data() + at).KindTag;
      if (kind == "GOAL") {
        const TGoalRecordRaw g = DecodeGoalRecord(bytes.data() + at);
        out.emplace_back(g.Condition, g.Index);
      } else if (kind == "PRESS") {
        const TPressRecordRaw p = DecodePressRecord(bytes.data() + at);
        out.emplace_back(-p.Tick, p.Object);
      }
    }
    return out;
  }

  FakeEngine engine;
  TMap* map = new TMap(35);
  TMap* back = new TMap(35);
};

TEST_F(PuzzleMapTest, GoalsAndPressesGoWithWhatTheyName) {
  TMapObj* first = Add(false, 50);
  TMapObj* bomb = Add(true, 150);
  TMapObj* ball = Add(false, 250);
  TMapObj* post = Add(false, 350);
  TRope* hold = Tie(post, ball);
  TRope* spare = Tie(first, post);
  map->Puzzle.Goals = {{TGoalKind::RopeBurns, nullptr, hold, {}},
                       {TGoalKind::ObjectRestsIn, ball, nullptr, {200, 50, 100, 100}},
                       {TGoalKind::BombExplodes, bomb, nullptr, {}},
                       {TGoalKind::RopeDoesNotBurn, nullptr, spare, {}},
                       {TGoalKind::ObjectStaysIn, first, nullptr, {0, 0, 100, 200}}};
  map->Puzzle.Solution = {{first, kTurnLeft, 30}, {post, kTurnRight, 40}, {first, kTurnRight, 50}};
  ASSERT_EQ(FileGoals(), (std::vector<std::pair<int32_t, int32_t>>{{3, 0}, {5, 2}, {1, 1}, {4, 1}, {6, 0},
                                                                    {-30, 0}, {-40, 3}, {-50, 0}}));

  // The first object goes, and with it the rope tied to it, that rope's goal,
  // its own goal and its presses; everything after it moves up one place.
  CaptureStdout([&] { map->DeleteObj(first); });
  EXPECT_EQ(FileGoals(), (std::vector<std::pair<int32_t, int32_t>>{{3, 0}, {5, 1}, {1, 0}, {-40, 2}}));
  ASSERT_EQ(map->Puzzle.Goals.size(), 3u);
  EXPECT_EQ(map->Puzzle.Goals[0].Rope, hold);
  ASSERT_EQ(map->Puzzle.Solution.size(), 1u);
  EXPECT_EQ(map->Puzzle.Solution[0].Obj, post);

  // Loading the file gives the same goals on the same objects.
  CaptureStdout([&] { LoadLevelBytes(*back, EncodeLevel(*map)); });
  ASSERT_EQ(back->Puzzle.Goals.size(), 3u);
  EXPECT_EQ(back->Puzzle.Goals[0].Rope, back->Ropes.at(0));
  EXPECT_EQ(back->Puzzle.Goals[1].Obj, back->Obj.at(1));
  EXPECT_EQ(back->Puzzle.Goals[2].Obj, back->Obj.at(0));
  EXPECT_EQ(back->Puzzle.Solution.at(0).Obj, back->Obj.at(2));

  // A rope deleted alone takes its goal along, and nothing else.
  CaptureStdout([&] { map->DeleteRope(hold); });
  ASSERT_EQ(map->Puzzle.Goals.size(), 2u);
  EXPECT_EQ(map->Puzzle.Goals[0].Obj, ball);
  EXPECT_EQ(map->Puzzle.Goals[1].Obj, bomb);

  // Emptying the level empties its puzzle.
  map->Puzzle.Name = "Имя";
  CaptureStdout([&] { map->New(); });
  EXPECT_TRUE(map->Puzzle.Empty());
  EXPECT_TRUE(map->Presses.Recorded.empty());
}

// Undo keeps levels as snapshots of their file: a change to the puzzle alone
// is a change of the snapshot, and loading the snapshot brings it back.
TEST_F(PuzzleMapTest, TheSnapshotCarriesThePuzzle) {
  TMapObj* ball = Add(false, 250);
  map->Puzzle.Goals = {{TGoalKind::ObjectRestsIn, ball, nullptr, {200, 50, 100, 100}}};
  map->Puzzle.Task = "Закатите шар";
  const std::vector<uint8_t> before = LevelSnapshot(*map);
  map->Puzzle.Goals[0].Area.W = 120;
  const std::vector<uint8_t> after = LevelSnapshot(*map);
  EXPECT_NE(before, after);
  CaptureStdout([&] { LoadLevelBytes(*map, before); });
  ASSERT_EQ(map->Puzzle.Goals.size(), 1u);
  EXPECT_EQ(map->Puzzle.Goals[0].Area.W, 100);
  EXPECT_EQ(map->Puzzle.Goals[0].Obj, map->Obj.at(0));
  EXPECT_EQ(map->Puzzle.Task, "Закатите шар");
  EXPECT_EQ(LevelSnapshot(*map), before);
}

}  // namespace
