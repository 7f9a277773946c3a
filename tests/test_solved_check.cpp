// When a level with goals is solved: the check at the end of every play tick,
// the presses a play records and replays, and the headless proof of a stored
// solution.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "level/uLevelProof.h"
#include "level/uMap.h"
#include "level/uMapFile.h"
#include "level/uMapObj.h"
#include "level/uSolvedCheck.h"
#include "level/uWorld.h"
#include "objects/uBomb.h"
#include "objects/uLazer.h"
#include "objects/uRope.h"
#include "shell/uZenGL.h"
#include "tests/fake/FakeEngine.h"
#include "toolkit/uMeForm.h"

namespace {

class PlayFixture : public testing::Test {
 protected:
  ~PlayFixture() override {
    CaptureStdout([this] { delete map; });
  }
  template <typename T = TMapObj>
  T* Add(int look, TMeFormShape* shape, int32_t x, int32_t y, bool dynamic, int32_t angle = 0) {
    auto* o = new T(map->DrawRects[look], shape);
    o->X = x;
    o->Y = y;
    o->Dynamic = dynamic;
    o->Angle = angle;
    map->Obj.push_back(o);
    return o;
  }
  TLazerBox* Laser(int32_t x, int32_t y, int32_t angle, bool interactive = false) {
    auto* box = Add<TLazerBox>(9, new TShapeRect(40, 20), x, y, false, angle);
    box->Interactive = interactive;
    return box;
  }
  TBomb* Bomb(int32_t x, int32_t y) { return Add<TBomb>(8, new TShapeCircle(30), x, y, false); }
  TMapObj* Box(int32_t x, int32_t y, bool dynamic) { return Add(2, new TShapeRect(26, 26), x, y, dynamic); }
  TMapObj* Floor(int32_t x, int32_t y) { return Add(3, new TShapeRect(140, 10), x, y, false); }
  TRope* Tie(TMapObj* a, TMapObj* b) {
    map->Ropes.push_back(new TRope(map->DrawRects[7], a, b, 0, 0, 0, 0));
    return map->Ropes.back();
  }
  void Play() {
    CaptureStdout([this] { map->Play(); });
  }
  void Run(int ticks) {
    for (int i = 0; i < ticks; ++i) map->Step();
  }
  // A click during one tick, as the timer's update sees it.
  void ClickDuringTick(int32_t x, int32_t y) {
    engine.ClickAt(x, y);
    map->Step();
    mouse_ClearState();
    engine.MoveMouse(0, 0);
  }
  // Where object o's turn button is on the screen.
  int32_t ButtonX(const TMapObj* o, int32_t button) const {
    return map->MapX + o->X + (button == kTurnLeft ? -50 : 50);
  }
  int32_t ButtonY(const TMapObj* o) const { return map->MapY + o->Y; }

  FakeEngine engine;
  TMap* map = new TMap(35);
};

// Each goal kind, in a small level where its event happens and one where it
// does not, after 200 ticks of play.
struct GoalCase {
  const char* what;
  TGoalKind kind;
  bool happens;
  TGoalState state;
  bool solved, failed;
};

void PrintTo(const GoalCase& c, std::ostream* os) { *os << c.what; }

class GoalKindTest : public PlayFixture, public testing::WithParamInterface<GoalCase> {
 protected:
  // The goal's level: a beam on a bomb, a beam on a rope, or a box falling
  // onto a floor. Without the event, the beam points away; the box falls anyway.
  TLevelGoal Build(TGoalKind kind, bool happens) {
    TLevelGoal goal;
    goal.Kind = kind;
    if (IsBombGoal(kind)) {
      Laser(35, 100, happens ? 0 : 180);
      goal.Obj = Bomb(150, 100);
    } else if (IsRopeGoal(kind)) {
      Laser(35, 120, happens ? 0 : 180);
      goal.Rope = Tie(Box(300, 40, false), Box(300, 200, true));
    } else {
      Floor(300, 300);
      goal.Obj = Box(300, 100, true);  // comes to rest at y 282
      if (kind == TGoalKind::ObjectRestsIn)
        goal.Area = happens ? TGoalArea{250, 250, 100, 40} : TGoalArea{400, 250, 100, 40};
      else  // whether it stays inside is what "happens" means here
        goal.Area = happens ? TGoalArea{250, 50, 100, 300} : TGoalArea{250, 50, 100, 100};
    }
    return goal;
  }
};

TEST_P(GoalKindTest, MetOrNot) {
  const GoalCase& c = GetParam();
  map->Puzzle.Goals = {Build(c.kind, c.happens)};
  Play();
  Run(199);
  ASSERT_EQ(map->SolvedCheck.States.size(), 1u);
  EXPECT_EQ(map->SolvedCheck.States[0], c.state);
  EXPECT_EQ(map->SolvedCheck.Solved, c.solved);
  EXPECT_EQ(map->SolvedCheck.Failed, c.failed);
  EXPECT_EQ(map->PlayTick, 200);
}

// "Must not" goals alone ask nothing to be done: never solved.
INSTANTIATE_TEST_SUITE_P(
    Kinds, GoalKindTest,
    testing::Values(GoalCase{"BombExplodes", TGoalKind::BombExplodes, true, TGoalState::Met, true, false},
                    GoalCase{"BombStays", TGoalKind::BombExplodes, false, TGoalState::Pending, false, false},
                    GoalCase{"BombMustNotButDoes", TGoalKind::BombDoesNotExplode, true, TGoalState::Broken, false, true},
                    GoalCase{"BombMustNotAndDoesNot", TGoalKind::BombDoesNotExplode, false, TGoalState::Met, false, false},
                    GoalCase{"RopeBurns", TGoalKind::RopeBurns, true, TGoalState::Met, true, false},
                    GoalCase{"RopeHolds", TGoalKind::RopeBurns, false, TGoalState::Pending, false, false},
                    GoalCase{"RopeMustNotButBurns", TGoalKind::RopeDoesNotBurn, true, TGoalState::Broken, false, true},
                    GoalCase{"RopeMustNotAndHolds", TGoalKind::RopeDoesNotBurn, false, TGoalState::Met, false, false},
                    GoalCase{"RestsInArea", TGoalKind::ObjectRestsIn, true, TGoalState::Met, true, false},
                    GoalCase{"RestsElsewhere", TGoalKind::ObjectRestsIn, false, TGoalState::Pending, false, false},
                    GoalCase{"StaysInArea", TGoalKind::ObjectStaysIn, true, TGoalState::Met, false, false},
                    GoalCase{"LeavesArea", TGoalKind::ObjectStaysIn, false, TGoalState::Broken, false, true}),
    [](const testing::TestParamInfo<GoalCase>& p) { return std::string(p.param.what); });

// "Solved" comes once, in the very tick the bomb's explosion starts, and the
// goals stay as they were then; the next play starts afresh.
TEST_F(PlayFixture, SolvedOnceInTheTickOfTheEvent) {
  Laser(35, 100, 0);
  TBomb* bomb = Bomb(150, 100);
  map->Puzzle.Goals = {{TGoalKind::BombExplodes, bomb, nullptr, {}}};
  std::vector<int32_t> reported;
  map->SolvedCheck.OnSolved = [&reported](int32_t tick) { reported.push_back(tick); };
  Play();
  int32_t explodedAt = 0;
  while (map->PlayTick < 400) {
    map->Step();
    if (bomb->Exploding && explodedAt == 0) explodedAt = map->PlayTick;
  }
  ASSERT_GT(explodedAt, 100);
  ASSERT_EQ(reported, std::vector<int32_t>{explodedAt});
  EXPECT_TRUE(map->SolvedCheck.Solved);
  EXPECT_EQ(map->SolvedCheck.SolvedTick, explodedAt);
  EXPECT_FALSE(bomb->Alive) << "gone long since; the goal is met still";
  EXPECT_EQ(map->SolvedCheck.States, std::vector<TGoalState>{TGoalState::Met});

  map->Playing = false;
  Play();
  EXPECT_FALSE(map->SolvedCheck.Solved);
  EXPECT_EQ(map->SolvedCheck.States, std::vector<TGoalState>{TGoalState::Pending});
  Run(300);
  EXPECT_EQ(reported.size(), 2u);
}

// The rest rule on its own: an object moved by hand in and out of its area,
// tick by tick, with paused ticks in between.
TEST(SolvedCheck, RestingNeedsAFullSecondOfPlay) {
  FakeEngine engine;
  TMeDrawRect look(nullptr, 26, 26);
  TMapObj ball(&look, new TShapeCircle(20));
  TMapObj bomb(&look, new TShapeCircle(20));
  struct Step {
    int ticks;
    bool inside, stepped;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    int32_t solvedAt;  // 0: not solved
  };
  const int32_t rest = TSolvedCheck::kRestTicks;
  ASSERT_EQ(rest, 67) << "one second of 15 ms ticks, rounded up";
  const Case cases[] = {
      {"a second inside", {{rest, true, true}}, rest},
      {"leaves a tick early", {{rest - 1, true, true}, {1, false, true}, {100, false, true}}, 0},
      {"leaves early, then a full second", {{rest - 1, true, true}, {1, false, true}, {rest, true, true}}, 2 * rest},
      {"paused ticks do not count", {{30, true, true}, {50, true, false}, {rest - 30, true, true}}, rest + 50},
      {"a pause does not break the run", {{30, true, true}, {5, true, false}, {rest - 31, true, true}, {1, false, true}},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TWorld world(0, 0);
    ball.CreateBody(&world);
    TPuzzle puzzle;
    puzzle.Goals = {{TGoalKind::ObjectRestsIn, &ball, nullptr, {0, 0, 100, 100}}};
    TSolvedCheck check;
    check.Start(puzzle);
    int32_t tick = 0;
    for (const Step& s : c.steps) {
      for (int i = 0; i < s.ticks; ++i) {
        ball.Body->SetTransform(s.inside ? b2Vec2(100, 100) : b2Vec2(101, 50), 0);  // a corner counts as inside
        check.Tick(puzzle, ++tick, s.stepped);
      }
    }
    EXPECT_EQ(check.Solved ? check.SolvedTick : 0, c.solvedAt);
  }
  // Another must goal still open holds the level back; a broken must-not
  // goal keeps it from being solved at all in this play.
  TWorld world(0, 0);
  ball.CreateBody(&world);
  bomb.CreateBody(&world);
  TPuzzle puzzle;
  puzzle.Goals = {{TGoalKind::ObjectRestsIn, &ball, nullptr, {0, 0, 100, 100}},
                  {TGoalKind::ObjectStaysIn, &bomb, nullptr, {0, 0, 100, 100}}};
  TSolvedCheck check;
  check.Start(puzzle);
  ball.Body->SetTransform(b2Vec2(50, 50), 0);
  bomb.Body->SetTransform(b2Vec2(50, 50), 0);
  for (int32_t t = 1; t <= 10; ++t) check.Tick(puzzle, t, true);
  bomb.Body->SetTransform(b2Vec2(500, 50), 0);
  check.Tick(puzzle, 11, true);
  bomb.Body->SetTransform(b2Vec2(50, 50), 0);
  for (int32_t t = 12; t <= 200; ++t) check.Tick(puzzle, t, true);
  EXPECT_EQ(check.States, (std::vector<TGoalState>{TGoalState::Met, TGoalState::Broken}));
  EXPECT_TRUE(check.Failed);
  EXPECT_EQ(check.FailedTick, 11);
  EXPECT_FALSE(check.Solved);
}

// A level whose laser must be turned down twice to reach the bomb.
class PressesTest : public PlayFixture {
 protected:
  void SetUp() override {
    laser = Laser(35, 100, 0, true);
    bomb = Bomb(185, 187);
    Box(400, 100, false)->Interactive = false;
    map->Puzzle.Goals = {{TGoalKind::BombExplodes, bomb, nullptr, {}}};
  }
  // The clicked play: both presses, then one more after the level is solved.
  void PlayByClicks() {
    Play();
    Run(8);
    ClickDuringTick(ButtonX(laser, kTurnLeft), ButtonY(laser));  // tick 10
    Run(9);
    ClickDuringTick(ButtonX(laser, kTurnLeft), ButtonY(laser));  // tick 20
    while (!map->SolvedCheck.Solved && map->PlayTick < 400) map->Step();
    ClickDuringTick(ButtonX(laser, kTurnRight), ButtonY(laser));
  }

  TLazerBox* laser = nullptr;
  TBomb* bomb = nullptr;
};

TEST_F(PressesTest, ClickedPressesAreRecordedKeptAndReplayed) {
  PlayByClicks();
  ASSERT_TRUE(map->SolvedCheck.Solved);
  const int32_t solvedAt = map->SolvedCheck.SolvedTick;
  ASSERT_EQ(map->Presses.Recorded.size(), 3u);
  EXPECT_EQ(map->Presses.Recorded[0].Obj, laser);
  EXPECT_EQ(map->Presses.Recorded[0].Button, kTurnLeft);
  EXPECT_EQ(map->Presses.Recorded[0].Tick, 10);
  EXPECT_EQ(map->Presses.Recorded[1].Tick, 20);
  EXPECT_EQ(map->Presses.Recorded[2].Button, kTurnRight);
  EXPECT_EQ(map->Presses.Recorded[2].Tick, solvedAt + 1);

  // Only the presses up to the solving tick make the solution.
  ASSERT_TRUE(map->KeepPlayedSolution());
  ASSERT_EQ(map->Puzzle.Solution.size(), 2u);

  // Replayed from the level's file, on a fresh map: the same presses, the same tick.
  TMap replay(35);
  CaptureStdout([&] { LoadLevelBytes(replay, EncodeLevel(*map)); });
  CaptureStdout([&] { replay.PlayReplaying(replay.Puzzle.Solution); });
  while (!replay.SolvedCheck.Solved && replay.PlayTick < 400) replay.Step();
  EXPECT_EQ(replay.SolvedCheck.SolvedTick, solvedAt);
  ASSERT_EQ(replay.Presses.Recorded.size(), 2u);
  EXPECT_EQ(replay.Presses.Recorded[0].Obj, replay.Obj[0]);
  EXPECT_EQ(replay.Presses.Recorded[1].Tick, 20);
  EXPECT_NEAR(replay.Obj[0]->Body->GetAngle(), 30 * kDegToRad, 1e-4);

  // An ordinary play afterwards presses nothing by itself.
  replay.Playing = false;
  CaptureStdout([&] { replay.Play(); });
  for (int i = 0; i < 399; ++i) replay.Step();
  EXPECT_TRUE(replay.Presses.Recorded.empty());
  EXPECT_NEAR(replay.Obj[0]->Body->GetAngle(), 0, 1e-6);
  CaptureStdout([&] { replay.New(); });
}

TEST_F(PressesTest, OnlyObjectsWithButtonsCanBePressed) {
  TMapObj* fixed = map->Obj[2];  // not interactive: no buttons
  CaptureStdout([&] { map->PlayReplaying({{fixed, kTurnLeft, 5}, {laser, kTurnRight, 5}}); });
  Run(9);
  ASSERT_EQ(map->Presses.Recorded.size(), 1u);
  EXPECT_EQ(map->Presses.Recorded[0].Obj, laser);
  EXPECT_NEAR(fixed->Body->GetAngle(), 0, 1e-6);
  EXPECT_NEAR(laser->Body->GetAngle(), -15 * kDegToRad, 1e-4);
  // Nothing to keep from a play that did not solve the level.
  EXPECT_FALSE(map->KeepPlayedSolution());
  EXPECT_TRUE(map->Puzzle.Solution.empty());
}

// The proof plays the stored solution without a window: it holds for the
// level as saved, fails after an edit that moves the bomb out of reach, and
// takes no click of the user's while it plays.
TEST_F(PressesTest, TheProofReplaysTheStoredSolution) {
  map->Puzzle.Solution = {{laser, kTurnLeft, 10}, {laser, kTurnLeft, 20}};
  const std::vector<uint8_t> level = EncodeLevel(*map);
  TSolutionProof proof = ProveSolution(level);
  EXPECT_TRUE(proof.HasSolution);
  ASSERT_TRUE(proof.Solved);
  const int32_t solvedAt = proof.SolvedTick;
  EXPECT_GT(solvedAt, 100);

  // A click is waiting right on the laser's left button the whole time.
  engine.MoveMouse(ButtonX(laser, kTurnLeft), ButtonY(laser));
  engine.clicked[M_BLEFT] = true;
  proof = ProveSolution(level);
  EXPECT_TRUE(proof.Solved);
  EXPECT_EQ(proof.SolvedTick, solvedAt);
  mouse_ClearState();

  bomb->Y += 60;
  proof = ProveSolution(LevelSnapshot(*map));
  EXPECT_TRUE(proof.HasSolution);
  EXPECT_FALSE(proof.Solved);

  map->Puzzle.Solution.clear();
  EXPECT_FALSE(ProveSolution(EncodeLevel(*map)).HasSolution);
  // Too few ticks to get there is no proof either.
  bomb->Y -= 60;
  map->Puzzle.Solution = {{laser, kTurnLeft, 10}, {laser, kTurnLeft, 20}};
  EXPECT_FALSE(ProveSolution(EncodeLevel(*map), solvedAt - 1).Solved);
  EXPECT_TRUE(ProveSolution(EncodeLevel(*map), solvedAt).Solved);
}

}  // namespace
