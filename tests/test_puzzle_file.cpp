// A level's puzzle in its file: name, task, goals and solution as extra
// records after the ropes, read back by the loader, skipped when bad, and
// absent from a level that has none.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "level/uLevelFile.h"
#include "level/uMap.h"
#include "level/uMapFile.h"
#include "level/uMapObj.h"
#include "level/uPuzzleFile.h"
#include "level/uUtf8.h"
#include "objects/uBomb.h"
#include "objects/uLazer.h"
#include "objects/uRope.h"
#include "tests/fake/FakeEngine.h"
#include "toolkit/uMeForm.h"

namespace {

// Well over one record's 52 bytes, with two-byte letters where a cut by bytes
// alone would land inside one.
const std::string kLongTask =
    "Поверните лазер кнопками рядом с ним и наведите луч на бомбу, пока шар не скатился с полки";

int32_t IntAt(const std::vector<uint8_t>& bytes, size_t at) {
  int32_t v;
  std::memcpy(&v, bytes.data() + at, 4);  // the test machines are little-endian, as the file is
  return v;
}

std::string KindAt(const std::vector<uint8_t>& bytes, size_t record) {
  return DecodeRecord(bytes.data() + record * kRecordSize).KindTag;
}

class PuzzleFileTest : public testing::Test {
 protected:
  ~PuzzleFileTest() override {
    CaptureStdout([this] {
      delete map;
      delete other;
    });
  }

  template <typename T = TMapObj>
  T* Add(TMap& m, int look, TMeFormShape* shape, int32_t x, int32_t y) {
    auto* o = new T(m.DrawRects[look], shape);
    o->X = x;
    o->Y = y;
    m.Obj.push_back(o);
    return o;
  }
  // Laser 0, plank 1, bomb 2, ball 3, anchor 4; rope 0 ties the anchor to the ball.
  void BuildLevel(TMap& m) {
    Add<TLazerBox>(m, 9, new TShapeRect(40, 20), 35, 100)->Interactive = true;
    Add(m, 3, new TShapeRect(140, 10), 300, 400)->Dynamic = false;
    Add<TBomb>(m, 8, new TShapeCircle(30), 300, 380);
    Add(m, 5, new TShapeCircle(32), 350, 200);
    Add(m, 2, new TShapeRect(26, 26), 350, 50)->Dynamic = false;
    m.Ropes.push_back(new TRope(m.DrawRects[7], m.Obj[4], m.Obj[3], 0, 0, 0, 0));
  }
  // One goal of every kind, a name, a task of several records, and three presses.
  void BuildPuzzle(TMap& m) {
    m.Puzzle.Name = "Первый поворот";
    m.Puzzle.Task = kLongTask;
    m.Puzzle.Goals = {{TGoalKind::BombExplodes, m.Obj[2], nullptr, {}},
                      {TGoalKind::BombDoesNotExplode, m.Obj[2], nullptr, {}},
                      {TGoalKind::RopeBurns, nullptr, m.Ropes[0], {}},
                      {TGoalKind::RopeDoesNotBurn, nullptr, m.Ropes[0], {}},
                      {TGoalKind::ObjectRestsIn, m.Obj[3], nullptr, {300, 300, 120, 80}},
                      {TGoalKind::ObjectStaysIn, m.Obj[1], nullptr, {-10, 350, 700, 100}}};
    m.Puzzle.Solution = {{m.Obj[0], kTurnLeft, 40}, {m.Obj[0], kTurnRight, 55}, {m.Obj[0], kTurnLeft, 55}};
  }
  std::string Load(TMap& m, const std::vector<uint8_t>& bytes) {
    return CaptureStdout([&] { LoadLevelBytes(m, bytes); });
  }

  FakeEngine engine;
  TMap* map = new TMap(35);
  TMap* other = new TMap(35);
};

TEST_F(PuzzleFileTest, EveryRecordKindRoundTrips) {
  BuildLevel(*map);
  BuildPuzzle(*map);
  const std::vector<uint8_t> bytes = EncodeLevel(*map);
  // The objects and the rope, the name, the task in as many records as it
  // takes, the goals, the presses.
  std::vector<std::string> want = {"LAZBOX", "MAPOBJ", "BOOMBA", "MAPOBJ", "MAPOBJ", "ROPE", "NAME"};
  for (size_t i = 0; i < SplitUtf8(kLongTask, kTextPartBytes).size(); ++i) want.push_back("TASK");
  for (int i = 0; i < 6; ++i) want.push_back("GOAL");
  for (int i = 0; i < 3; ++i) want.push_back("PRESS");
  ASSERT_EQ(bytes.size(), want.size() * kRecordSize);
  std::vector<std::string> kinds;
  for (size_t i = 0; i < want.size(); ++i) kinds.push_back(KindAt(bytes, i));
  EXPECT_EQ(kinds, want);
  EXPECT_GE(want.size(), 6u + 1 + 3 + 6 + 3) << "the task takes three records";

  const std::string out = Load(*other, bytes);
  EXPECT_EQ(out.find("skipped"), std::string::npos) << out;
  const TPuzzle& got = other->Puzzle;
  EXPECT_EQ(got.Name, map->Puzzle.Name);
  EXPECT_EQ(got.Task, kLongTask);
  ASSERT_EQ(got.Goals.size(), map->Puzzle.Goals.size());
  for (size_t i = 0; i < got.Goals.size(); ++i) {
    SCOPED_TRACE(i);
    const TLevelGoal& put = map->Puzzle.Goals[i];
    EXPECT_EQ(got.Goals[i].Kind, put.Kind);
    // The same places in the lists, now in the loaded map.
    if (IsRopeGoal(put.Kind)) {
      EXPECT_EQ(got.Goals[i].Rope, other->Ropes[0]);
      EXPECT_EQ(got.Goals[i].Obj, nullptr);
    } else {
      const size_t at = static_cast<size_t>(std::find(map->Obj.begin(), map->Obj.end(), put.Obj) - map->Obj.begin());
      EXPECT_EQ(got.Goals[i].Obj, other->Obj.at(at));
    }
    EXPECT_EQ(got.Goals[i].Area, IsAreaGoal(put.Kind) ? put.Area : TGoalArea{});
  }
  ASSERT_EQ(got.Solution.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(got.Solution[i].Obj, other->Obj[0]);
    EXPECT_EQ(got.Solution[i].Button, map->Puzzle.Solution[i].Button);
    EXPECT_EQ(got.Solution[i].Tick, map->Puzzle.Solution[i].Tick);
  }
  // And the loaded level writes the same bytes.
  EXPECT_EQ(EncodeLevel(*other), bytes);
}

// The layouts as the file's readers see them: a goal's and a press's fields
// at their offsets, tags where every record has them.
TEST_F(PuzzleFileTest, RecordLayouts) {
  BuildLevel(*map);
  map->Puzzle.Goals = {{TGoalKind::ObjectStaysIn, map->Obj[3], nullptr, {-7, 20, 30, 40}}};
  map->Puzzle.Solution = {{map->Obj[0], kTurnRight, 123456}};
  map->Puzzle.Name = "Щ";
  const std::vector<uint8_t> bytes = EncodeLevel(*map);
  ASSERT_EQ(bytes.size(), 9 * kRecordSize);
  const std::vector<uint8_t> name(bytes.begin() + 6 * kRecordSize, bytes.begin() + 7 * kRecordSize);
  const std::vector<uint8_t> goal(bytes.begin() + 7 * kRecordSize, bytes.begin() + 8 * kRecordSize);
  const std::vector<uint8_t> press(bytes.begin() + 8 * kRecordSize, bytes.end());

  EXPECT_EQ(IntAt(name, 0), 0);  // part 0
  EXPECT_EQ(IntAt(name, 4), 1);  // of 1
  EXPECT_EQ(IntAt(name, 8), 2);  // two bytes of text
  EXPECT_EQ(name[12], 0xD0);
  EXPECT_EQ(name[13], 0xA9);
  EXPECT_EQ(name[14], 0);

  const int32_t goalInts[] = {6, 3, -7, 20, 30, 40};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(IntAt(goal, 4 * i), goalInts[i]) << i;
  const int32_t pressInts[] = {0, 1, 123456};
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(IntAt(press, 4 * i), pressInts[i]) << i;

  for (const auto* r : {&name, &goal, &press}) {
    EXPECT_EQ((*r)[64], 0) << "an empty shape tag";
    for (size_t i = 76; i < 80; ++i) EXPECT_EQ((*r)[i], 0) << i;
  }
  EXPECT_EQ(std::string(goal.begin() + 69, goal.begin() + 74), std::string("\x04GOAL"));
  EXPECT_EQ(std::string(press.begin() + 69, press.begin() + 75), std::string("\x05PRESS"));
  for (size_t i = 24; i < 64; ++i) EXPECT_EQ(goal[i], 0) << i;
}

// A level with nothing to ask is today's file, byte for byte; and a level with
// a puzzle still reads, for a loader that knows only objects and ropes, as the
// same objects and ropes.
TEST_F(PuzzleFileTest, WithoutAPuzzleTheFileIsAsBefore) {
  std::vector<uint8_t> old;
  std::string error;
  ASSERT_TRUE(ReadWholeFile(std::string(SOURCE_DIR) + "/tests/fuzz/corpus/level-1004.map", &old, &error)) << error;
  Load(*map, old);
  ASSERT_FALSE(map->Obj.empty());
  EXPECT_TRUE(map->Puzzle.Empty());
  EXPECT_EQ(EncodeLevel(*map), old);

  map->Puzzle.Name = "Веревка";
  map->Puzzle.Goals = {{TGoalKind::RopeBurns, nullptr, map->Ropes[0], {}},
                       {TGoalKind::ObjectRestsIn, map->Obj[2], nullptr, {360, 560, 120, 90}}};
  map->Puzzle.Solution = {{map->Obj[0], kTurnRight, 40}};
  const std::vector<uint8_t> with = EncodeLevel(*map);
  EXPECT_GT(with.size(), old.size());
  EXPECT_TRUE(std::equal(old.begin(), old.end(), with.begin())) << "the puzzle only follows the ropes";
  for (size_t i = old.size() / kRecordSize; i < with.size() / kRecordSize; ++i) {
    const std::string kind = KindAt(with, i);
    EXPECT_TRUE(kind != "MAPOBJ" && kind != "LAZBOX" && kind != "BOOMBA" && kind != "ROPE") << kind;
  }

  // Taken away again, nothing of it is left in the file.
  map->Puzzle.Clear();
  EXPECT_EQ(EncodeLevel(*map), old);
}

struct BadRecord {
  const char* what;
  std::function<std::vector<std::vector<uint8_t>>()> records;
  const char* why;  // the reason traced for each record
};

std::vector<uint8_t> Goal(int32_t condition, int32_t index, TGoalArea area = {}) {
  std::vector<uint8_t> r(kRecordSize);
  EncodeGoalRecord({condition, index, area}, r.data());
  return r;
}
std::vector<uint8_t> Press(int32_t object, int32_t button, int32_t tick) {
  std::vector<uint8_t> r(kRecordSize);
  EncodePressRecord({object, button, tick}, r.data());
  return r;
}
std::vector<uint8_t> Part(const char* kind, int32_t part, int32_t parts, const std::string& text, int32_t length = -1) {
  std::vector<uint8_t> r(kRecordSize);
  EncodeTextPart(kind, {part, parts, length < 0 ? static_cast<int32_t>(text.size()) : length, text}, r.data());
  return r;
}

// Each bad record is skipped with the loader's trace line and its reason; the
// good goal and press around it still load.
TEST_F(PuzzleFileTest, BadRecordsAreSkipped) {
  const std::string zhe = "Ж";
  const BadRecord cases[] = {
      {"unknown condition", [] { return std::vector<std::vector<uint8_t>>{Goal(7, 2)}; }, "unknown goal condition 7"},
      {"no condition", [] { return std::vector<std::vector<uint8_t>>{Goal(0, 2)}; }, "unknown goal condition 0"},
      {"object out of range", [] { return std::vector<std::vector<uint8_t>>{Goal(5, 5, {0, 0, 10, 10})}; },
       "object index 5 is not 0 to 4"},
      {"negative object", [] { return std::vector<std::vector<uint8_t>>{Goal(6, -1, {0, 0, 10, 10})}; },
       "object index -1 is not 0 to 4"},
      {"rope out of range", [] { return std::vector<std::vector<uint8_t>>{Goal(3, 1)}; }, "rope index 1 is not 0 to 0"},
      {"bomb goal on a ball", [] { return std::vector<std::vector<uint8_t>>{Goal(1, 3)}; }, "object 3 is not a bomb"},
      {"area of no width", [] { return std::vector<std::vector<uint8_t>>{Goal(5, 3, {0, 0, 0, 10})}; },
       "area 0 x 10 has no size"},
      {"area of negative height", [] { return std::vector<std::vector<uint8_t>>{Goal(6, 3, {0, 0, 10, -4})}; },
       "area 10 x -4 has no size"},
      {"area far out", [] { return std::vector<std::vector<uint8_t>>{Goal(5, 3, {0, 1 << 24, 10, 10})}; },
       "area out of range"},
      {"press out of range", [] { return std::vector<std::vector<uint8_t>>{Press(5, 0, 10)}; },
       "object index 5 is not 0 to 4"},
      {"third button", [] { return std::vector<std::vector<uint8_t>>{Press(0, 2, 10)}; }, "button 2 is neither 0 nor 1"},
      {"tick 0", [] { return std::vector<std::vector<uint8_t>>{Press(0, 0, 0)}; }, "tick 0 is not 1 to 10000000"},
      {"text cut inside a letter",
       [zhe] { return std::vector<std::vector<uint8_t>>{Part("NAME", 0, 1, "ab" + zhe.substr(0, 1))}; },
       "name: part 0 is not one line of UTF-8 text"},
      {"a line break", [] { return std::vector<std::vector<uint8_t>>{Part("TASK", 0, 1, "a\nb")}; },
       "task: part 0 is not one line of UTF-8 text"},
      {"an empty part", [] { return std::vector<std::vector<uint8_t>>{Part("NAME", 0, 1, "")}; },
       "name: part 0 holds 0 bytes, not 1 to 52"},
      {"a part too long", [] { return std::vector<std::vector<uint8_t>>{Part("NAME", 0, 1, std::string(52, 'x'), 53)}; },
       "name: part 0 holds 53 bytes, not 1 to 52"},
      {"parts out of order",
       [] { return std::vector<std::vector<uint8_t>>{Part("TASK", 1, 2, "b"), Part("TASK", 0, 2, "a")}; },
       "task: part 1 of 2 stands as part 0 of 2"},
      {"a part missing", [] { return std::vector<std::vector<uint8_t>>{Part("TASK", 0, 2, "a")}; },
       "task: part 0 of 2 stands as part 0 of 1"},
      {"nine parts",
       [] {
         std::vector<std::vector<uint8_t>> r;
         for (int32_t k = 0; k < 9; ++k) r.push_back(Part("NAME", k, 9, "x"));
         return r;
       },
       "name: 9 parts, more than 8"},
  };
  BuildLevel(*map);
  for (const BadRecord& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = EncodeLevel(*map);  // five objects and a rope: records 1 to 6
    const std::vector<std::vector<uint8_t>> bad = c.records();
    const std::vector<uint8_t> good = Goal(1, 2), press = Press(0, 1, 9);
    bytes.insert(bytes.end(), good.begin(), good.end());
    for (const auto& r : bad) bytes.insert(bytes.end(), r.begin(), r.end());
    bytes.insert(bytes.end(), press.begin(), press.end());

    const std::string out = Load(*other, bytes);
    std::string want;
    for (size_t k = 0; k < bad.size(); ++k)
      want += "Level record " + std::to_string(8 + k) + " skipped: " + c.why + "\n";
    EXPECT_NE(out.find(want), std::string::npos) << out;
    EXPECT_EQ(other->Obj.size(), 5u);
    EXPECT_EQ(other->Ropes.size(), 1u);
    ASSERT_EQ(other->Puzzle.Goals.size(), 1u);
    EXPECT_EQ(other->Puzzle.Goals[0].Obj, other->Obj[2]);
    ASSERT_EQ(other->Puzzle.Solution.size(), 1u);
    EXPECT_EQ(other->Puzzle.Solution[0].Tick, 9);
    EXPECT_TRUE(other->Puzzle.Name.empty());
    EXPECT_TRUE(other->Puzzle.Task.empty());
  }
}

// A goal counts object records as a rope does: one naming an object after a
// skipped one still finds its own, and one naming the skipped object goes.
TEST_F(PuzzleFileTest, GoalsOnSkippedObjectsAndRopesAreSkippedToo) {
  BuildLevel(*map);
  std::vector<uint8_t> bytes = EncodeLevel(*map);
  bytes[1 * kRecordSize + 36] = 13;  // the plank's look: none such, so object 1 is skipped
  bytes[5 * kRecordSize + 40] = 1;   // and the rope is tied to it
  for (const auto& r : {Goal(5, 1, {0, 0, 5, 5}), Goal(1, 2), Goal(4, 0), Press(3, 0, 4)})
    bytes.insert(bytes.end(), r.begin(), r.end());
  const std::string out = Load(*other, bytes);
  EXPECT_NE(out.find("Level record 7 skipped: object 1 was skipped"), std::string::npos) << out;
  EXPECT_NE(out.find("Level record 9 skipped: rope 0 was skipped"), std::string::npos) << out;
  ASSERT_EQ(other->Obj.size(), 4u);
  ASSERT_EQ(other->Puzzle.Goals.size(), 1u);
  EXPECT_EQ(other->Puzzle.Goals[0].Obj, other->Obj[1]) << "the bomb, now second";
  ASSERT_EQ(other->Puzzle.Solution.size(), 1u);
  EXPECT_EQ(other->Puzzle.Solution[0].Obj, other->Obj[2]) << "the ball, now third";
}

TEST(PuzzleText, LongCyrillicIsSplitAndJoinedWithoutCuttingALetter) {
  // Odd-length ASCII runs put letter boundaries at odd bytes, and a four-byte
  // character comes along too.
  std::string text;
  for (int i = 0; i < 16; ++i) text += "Щука, ёж и ель; " + std::string(i % 3, '!') + "\xF0\x9F\x98\x80";
  ASSERT_GT(text.size(), kMaxPuzzleTextBytes);
  EXPECT_FALSE(IsPuzzleText(text));

  // Cut to what eight parts hold: each part gives up at most the three bytes
  // of a letter it cannot hold whole.
  const std::string fits = FitText(text);
  EXPECT_TRUE(IsPuzzleText(fits));
  EXPECT_LE(fits.size(), kMaxPuzzleTextBytes);
  EXPECT_GE(fits.size(), kMaxPuzzleTextBytes - 3 * kMaxTextParts);
  EXPECT_EQ(text.compare(0, fits.size(), fits), 0);
  EXPECT_EQ(FitText(fits), fits);

  const std::vector<std::string> parts = SplitUtf8(fits, kTextPartBytes);
  EXPECT_EQ(parts.size(), static_cast<size_t>(kMaxTextParts));
  std::string joined;
  bool someCutEarly = false;
  for (const std::string& p : parts) {
    EXPECT_LE(p.size(), kTextPartBytes);
    EXPECT_TRUE(IsPuzzleText(p)) << "every part is whole letters: " << p;
    someCutEarly = someCutEarly || (p.size() < kTextPartBytes && &p != &parts.back());
    joined += p;
  }
  EXPECT_TRUE(someCutEarly) << "the text must put a letter across some 52-byte boundary";
  EXPECT_EQ(joined, fits);

  // Through the file: as long a task as fits comes back whole, a longer one cut where it fits.
  FakeEngine engine;
  TMap map(35), back(35);
  map.Puzzle.Task = text;
  map.Puzzle.Name = "Щ";
  CaptureStdout([&] { LoadLevelBytes(back, EncodeLevel(map)); });
  EXPECT_EQ(back.Puzzle.Task, fits);
  EXPECT_EQ(back.Puzzle.Name, "Щ");
  // Not text at all: not written, so the file never holds a record its loader would skip.
  map.Puzzle.Name = "\xD0";
  map.Puzzle.Task = "line\none";
  std::vector<uint8_t> bytes;
  CaptureStdout([&] { bytes = EncodeLevel(map); });
  EXPECT_TRUE(bytes.empty());
}

}  // namespace
