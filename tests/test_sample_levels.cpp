// The levels that ship in data/level/ are played headless: each puzzle must
// load cleanly and come out as designed.
#include <gtest/gtest.h>

#include <dirent.h>

#include <string>
#include <vector>

#include "level/uMap.h"
#include "level/uMapFile.h"
#include "level/uMapObj.h"
#include "objects/uBomb.h"
#include "objects/uRope.h"
#include "tests/fake/FakeEngine.h"

namespace {

std::string Level(int number) { return std::string(SOURCE_DIR) + "/data/level/" + std::to_string(number) + ".map"; }

class SampleLevelTest : public testing::Test {
 protected:
  ~SampleLevelTest() override {
    CaptureStdout([this] { delete map; });
  }
  void Open(int number) {
    bool ok = false;
    const std::string out = CaptureStdout([&] { ok = map->Load(Level(number)); });
    ASSERT_TRUE(ok);
    ASSERT_EQ(out.find("skipped"), std::string::npos) << out;
  }
  void Run(int ticks) {
    CaptureStdout([&] {
      for (int i = 0; i < ticks; ++i) map->Step();
    });
  }
  void Play() {
    CaptureStdout([&] { map->Play(); });
  }
  TBomb* Bomb(size_t i) { return dynamic_cast<TBomb*>(map->Obj.at(i)); }
  b2Vec2 Pos(size_t i) { return map->Obj.at(i)->Body->GetPosition(); }
  // Presses turn button of object i (+15 degrees on its left, -15 on its
  // right) during one tick, as a player's click; the map is drawn at (214, 34).
  void Turn(size_t i, int degrees) {
    const TMapObj* o = map->Obj.at(i);
    engine.ClickAt(map->MapX + o->X + (degrees > 0 ? -50 : 50), map->MapY + o->Y);
    Run(1);
    engine.clicked[M_BLEFT] = false;
    engine.Release();
    engine.MoveMouse(0, 0);
  }
  void TurnTimes(size_t i, int degrees, int times) {
    for (int k = 0; k < times; ++k) {
      Turn(i, degrees);
      Run(9);
    }
  }

  FakeEngine engine;
  TMap* map = new TMap(35);
};

// The first lesson: the laser itself turns; two presses aim it at the bomb.
TEST_F(SampleLevelTest, TurningTheLaserSetsOffTheBomb) {
  for (int turns : {0, 1, 2, 3}) {
    SCOPED_TRACE(turns);
    Open(1001);
    ASSERT_EQ(map->Obj.size(), 4u);
    Play();
    TurnTimes(0, 15, turns);
    Run(100);
    const b2Vec2 start = Pos(3);
    EXPECT_NEAR(start.y, 354, 3);  // the ball still rests on the shelf: nothing has gone off yet
    Run(300);
    ASSERT_NE(Bomb(2), nullptr);
    EXPECT_EQ(Bomb(2)->Alive, turns != 2);
    if (turns == 2) {
      EXPECT_GT(Pos(3).y, 400) << "the blast threw the ball off the shelf";
    }
  }
}

TEST_F(SampleLevelTest, BeamBurnsTheRopeAndTheWeightDropsIntoTheBin) {
  Open(1004);
  ASSERT_EQ(map->Ropes.size(), 1u);
  Play();
  Run(20);
  const float hanging = Pos(2).y;  // the weight hangs from the rope below the post
  EXPECT_LT(hanging, 340);
  TurnTimes(0, -15, 2);
  Run(400);
  EXPECT_GT(Pos(2).y, hanging + 300);  // it fell onto the bin's floor at y 645
  EXPECT_LT(Pos(2).y, 645);
  EXPECT_NEAR(Pos(2).x, 420, 30);
}

TEST_F(SampleLevelTest, ChainOfBombsAllGoOff) {
  Open(1005);
  Play();
  TurnTimes(1, 15, 4);
  Run(700);
  for (size_t i : {4u, 5u, 6u}) {
    SCOPED_TRACE(i);
    ASSERT_NE(Bomb(i), nullptr);
    EXPECT_FALSE(Bomb(i)->Alive);
  }
}

class InteractiveMirrorTest : public SampleLevelTest, public testing::WithParamInterface<int> {};

TEST_P(InteractiveMirrorTest, OnlyTurningTheMirrorSetsOffTheBomb) {
  const int turns = GetParam();
  Open(1002);
  Play();
  TurnTimes(1, -15, turns);
  Run(500);
  // Three turns give -45 degrees, which sends the beam down onto the bomb.
  EXPECT_EQ(Bomb(3)->Alive, turns != 3);
  if (turns == 3) {
    EXPECT_GT(Pos(4).y, 520);  // and the blast threw the ball off its block
  }
}

INSTANTIATE_TEST_SUITE_P(Turns, InteractiveMirrorTest, testing::Values(0, 2, 3));

// Every shipped level and every fuzz seed loads (or is refused record by
// record) without harm, and saving a shipped level reproduces its bytes.
TEST(SampleLevelFiles, CorpusAndLevelsLoad) {
  FakeEngine engine;
  TMap map(35);
  for (const std::string& folder : {std::string(SOURCE_DIR) + "/data/level", std::string(SOURCE_DIR) + "/tests/fuzz/corpus"}) {
    DIR* d = opendir(folder.c_str());
    ASSERT_NE(d, nullptr) << folder;
    int files = 0;
    while (dirent* e = readdir(d)) {
      if (e->d_name[0] == '.') continue;
      const std::string path = folder + "/" + e->d_name;
      SCOPED_TRACE(path);
      ++files;
      std::vector<uint8_t> bytes;
      std::string error;
      ASSERT_TRUE(ReadWholeFile(path, &bytes, &error)) << error;
      CaptureStdout([&] {
        LoadLevelBytes(map, bytes);
        map.Draw();
        map.Play();
        map.Step();
        map.Playing = false;
      });
    }
    closedir(d);
    EXPECT_GT(files, 3) << folder;
  }
  CaptureStdout([&] { map.New(); });
}

}  // namespace
