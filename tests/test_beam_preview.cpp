// The beams' paths while editing: traced from the editing poses by play's own
// trace, and traced again only when the level changes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "BankShot.h"
#include "editor/uBeamPreview.h"
#include "level/uMap.h"
#include "level/uMapFile.h"
#include "level/uMapObj.h"
#include "level/uWorld.h"
#include "objects/uBomb.h"
#include "objects/uLazer.h"
#include "objects/uRope.h"
#include "tests/fake/FakeEngine.h"
#include "toolkit/uMeForm.h"

namespace {

constexpr float kEps = 1e-3f;

class BeamPreviewTest : public testing::Test {
 public:
  BeamPreviewTest() : map(35) {}

  // Static objects, as the bank shot's are.
  TLazerBox* Box(int32_t x, int32_t y, int32_t angle = 0) { return Static(AddLaserBox(map, x, y, angle)); }
  // A 26 x 70 plank, mirror-coloured unless told otherwise.
  TMapObj* Plank(int32_t x, int32_t y, int32_t angle, uint8_t color = 2) {
    return Static(AddPlank(map, x, y, angle, color));
  }
  TMapObj* Block(int32_t x, int32_t y, uint8_t color, int32_t w = 26, int32_t h = 26) {
    return Static(AddBlock(map, x, y, 0, color, w, h));
  }
  TBomb* Bomb(int32_t x, int32_t y) { return Static(AddBomb(map, x, y)); }
  TMapObj* Peg(int32_t x, int32_t y) { return Static(AddPeg(map, x, y)); }
  TRope* Tie(TMapObj* a, TMapObj* b) { return AddRope(map, a, b); }

  void BankShot() {
    const ::BankShot s = AddBankShot(map);
    box = s.box;
    mirror = s.mirror;
    bomb = s.bomb;
  }

  FakeEngine engine;
  TMap map;
  TLazerBox* box = nullptr;
  TMapObj* mirror = nullptr;
  TBomb* bomb = nullptr;
};

// The length a beam runs from the start of its first ray to its end.
float RunLength(const TBeamPath& path) {
  b2Vec2 from = path.Origin + 2.0f * b2Vec2(1, 0);
  float run = 0;
  for (const b2Vec2& p : path.Points) {
    run += (p - from).Length();
    from = p;
  }
  return run;
}

TEST_F(BeamPreviewTest, PathOntoABombIsPlaysBeamOnceGrownToItsLength) {
  BankShot();
  const std::vector<TBeamPath> paths = TraceBeamPaths(map);
  ASSERT_EQ(paths.size(), 1u);
  const TBeamPath& path = paths[0];
  // Origin 0.4 * 40 + 1 px ahead of the box; off the mirror, down onto the bomb's top.
  EXPECT_NEAR(path.Origin.x, 52.0f, kEps);
  EXPECT_NEAR(path.Origin.y, 140.0f, kEps);
  ASSERT_EQ(path.Points.size(), 2u);
  EXPECT_NEAR(path.Points[0].y, 140.0f, kEps);
  EXPECT_NEAR(path.Points[1].x, path.Points[0].x, 0.01f) << "the 45-degree mirror turns it straight down";
  EXPECT_NEAR(path.Points[1].y, 455.0f, 0.5f) << "the bomb's top";
  EXPECT_TRUE(path.Heats);

  CaptureStdout([&] {
    map.Play();
    while (box->BeamLength < RunLength(path)) map.Step();
  });
  ASSERT_NE(box->Lazer, nullptr);
  const TLazer& beam = *box->Lazer;
  EXPECT_NEAR(beam.Origin.x, path.Origin.x, kEps);
  EXPECT_NEAR(beam.Origin.y, path.Origin.y, kEps);
  ASSERT_EQ(beam.Points.size(), path.Points.size());
  for (size_t i = 0; i < beam.Points.size(); i++) {
    EXPECT_NEAR(beam.Points[i].x, path.Points[i].x, kEps) << i;
    EXPECT_NEAR(beam.Points[i].y, path.Points[i].y, kEps) << i;
  }
  EXPECT_GT(bomb->Heat, 0) << "in play the beam heats the bomb the mark was on";
}

// A box at (100, 100) shooting right, and what stands in its way.
struct StopCase {
  const char* what;
  std::function<void(BeamPreviewTest&)> build;
  size_t points;
  float endX, endY;  // the path's last point
  bool heats;
};

TEST_F(BeamPreviewTest, WhatEndsThePath) {
  const float far = 119.0f + kBeamPathLength;  // the first ray starts at x 119
  const StopCase cases[] = {
      {"nothing: the fixed length", [](BeamPreviewTest&) {}, 1, far, 100, false},
      {"a black block", [](BeamPreviewTest& t) { t.Block(200, 100, 0); }, 1, 187, 100, false},
      {"a white block", [](BeamPreviewTest& t) { t.Block(200, 100, 1); }, 1, 187, 100, false},
      {"a bomb: heats", [](BeamPreviewTest& t) { t.Bomb(200, 100); }, 1, 185, 100, true},
      {"a rope, as its straight line: heats",
       [](BeamPreviewTest& t) { t.Tie(t.Peg(200, 20), t.Peg(200, 180)); }, 1, 200, 100, true},
      {"a rope too short for a chain is not there",
       [](BeamPreviewTest& t) {
         TMapObj* peg = t.Peg(200, 300);
         t.Tie(peg, t.Peg(200, 300));
       },
       1, far, 100, false},
      {"a laser box stops it", [](BeamPreviewTest& t) { t.Box(200, 100, 90); }, 1, 190, 100, false},
      {"a black mirror plank stops it", [](BeamPreviewTest& t) { t.Plank(200, 100, 45, 0); }, 1, 200 - 13 * std::sqrt(2.0f), 100,
       false},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.what);
    CaptureStdout([&] { map.New(); });
    Box(100, 100);
    c.build(*this);
    const std::vector<TBeamPath> paths = TraceBeamPaths(map);
    ASSERT_GE(paths.size(), 1u);
    const TBeamPath& path = paths[0];
    ASSERT_EQ(path.Points.size(), c.points);
    EXPECT_NEAR(path.Points.back().x, c.endX, 0.05f);
    EXPECT_NEAR(path.Points.back().y, c.endY, 0.05f);
    EXPECT_EQ(path.Heats, c.heats);
  }
}

// The same bounce limit as play: between two long facing mirrors the path ends
// at the tenth hit, however much length is left.
TEST_F(BeamPreviewTest, PathBouncesAtMostTenTimes) {
  Box(100, 100, 45);
  Block(1000, 45, 2, 3000, 10);
  Block(1000, 155, 2, 3000, 10);
  const std::vector<TBeamPath> paths = TraceBeamPaths(map, 5000);
  ASSERT_EQ(paths.size(), 1u);
  ASSERT_EQ(paths[0].Points.size(), 10u);
  EXPECT_NEAR(paths[0].Points[9].x, 1050.0f, 0.05f);
  EXPECT_NEAR(paths[0].Points[9].y, 50.0f, 0.05f);
  EXPECT_FALSE(paths[0].Heats);
}

TEST_F(BeamPreviewTest, EveryBoxHasItsPathInListOrder) {
  Box(100, 100, 0);
  Block(300, 300, 0);
  Box(100, 200, 180);
  Box(300, 100, 90);
  const std::vector<TBeamPath> paths = TraceBeamPaths(map);
  ASSERT_EQ(paths.size(), 3u);
  EXPECT_NEAR(paths[0].Origin.x, 117.0f, kEps);
  EXPECT_NEAR(paths[1].Origin.x, 83.0f, kEps);  // turned round: out of its left end
  EXPECT_NEAR(paths[2].Origin.y, 117.0f, kEps);
  EXPECT_NEAR(paths[2].Points.back().y, 287.0f, 0.05f) << "down onto the block";
}

// Tracing builds a world of its own: the level, its bodies from the last play
// and its bombs' and ropes' state stay as they were.
TEST_F(BeamPreviewTest, TracingLeavesTheLevelAlone) {
  BankShot();
  TMapObj* a = Peg(200, 300);
  TMapObj* b = Peg(260, 300);
  TRope* rope = Tie(a, b);
  Box(230, 200, 90);  // shoots down onto the rope, between its pegs
  CaptureStdout([&] {
    map.Play();
    map.Playing = false;  // stopped: the world and its bodies stay
  });
  b2Body* bodyBefore = mirror->Body;
  const std::vector<b2Body*> segmentsBefore = rope->Segments;
  const std::vector<int32_t> ropeHeat = rope->Heat;
  const int32_t bombHeat = bomb->Heat;
  const std::vector<uint8_t> levelBefore = LevelSnapshot(map);
  const size_t bodiesBefore = map.World->Bodies.size();

  const std::vector<TBeamPath> paths = TraceBeamPaths(map);
  ASSERT_EQ(paths.size(), 2u);
  EXPECT_TRUE(paths[0].Heats);
  EXPECT_TRUE(paths[1].Heats) << "the rope's line stops the second box's path";
  EXPECT_NEAR(paths[1].Points.back().y, 300.0f, 0.05f);

  EXPECT_EQ(mirror->Body, bodyBefore);
  EXPECT_EQ(mirror->World, map.World);
  EXPECT_EQ(rope->Segments, segmentsBefore);
  EXPECT_EQ(rope->Heat, ropeHeat);
  EXPECT_EQ(bomb->Heat, bombHeat);
  EXPECT_EQ(LevelSnapshot(map), levelBefore);
  EXPECT_EQ(map.World->Bodies.size(), bodiesBefore);
  EXPECT_EQ(BodyOwner(mirror->Body), mirror);
}

// Every kind of edit shows in the snapshot, so the paths follow it; drawing
// (which moves ropes' midpoints) does not, so an unchanged level is not traced again.
TEST_F(BeamPreviewTest, TracedAgainOnlyWhenTheLevelChanges) {
  BankShot();
  TMapObj* a = Peg(400, 300);
  TMapObj* b = Peg(500, 300);
  Tie(a, b);
  TBeamPreview preview;
  EXPECT_TRUE(preview.Refresh(map)) << "the first time";
  EXPECT_FALSE(preview.Refresh(map));

  struct Edit {
    const char* what;
    std::function<void()> apply;
  };
  const Edit edits[] = {
      {"move", [&] { mirror->X += 35; }},
      {"move by a pixel", [&] { mirror->Y += 1; }},
      {"turn", [&] { mirror->Angle += 15; }},
      {"resize", [&] { mirror->Resize(8, 8); }},
      {"colour", [&] { mirror->Color = 1; }},
      {"move a rope's end", [&] { b->X += 10; }},
      {"add", [&] { Block(100, 100, 0); }},
      {"delete", [&] { map.DeleteObj(map.Obj.back()); }},
      {"turn the box", [&] { box->Angle += 15; }},
      {"empty the level", [&] { CaptureStdout([&] { map.New(); }); }},
      {"add a box", [&] { Box(35, 35); }},
  };
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.what);
    e.apply();
    EXPECT_TRUE(preview.Refresh(map));
    // Drawing the level recomputes the ropes' midpoints; that is no change.
    for (TRope* r : map.Ropes) r->Draw(map.MapX, map.MapY);
    EXPECT_FALSE(preview.Refresh(map));
  }
  ASSERT_EQ(preview.Paths().size(), 1u);
  EXPECT_NEAR(preview.Paths()[0].Origin.x, 52.0f, kEps) << "the paths are the level's as it is now";
}

TEST_F(BeamPreviewTest, MovingTheMirrorMovesThePath) {
  BankShot();
  TBeamPreview preview;
  preview.Refresh(map);
  ASSERT_EQ(preview.Paths().size(), 1u);
  const std::vector<b2Vec2> before = preview.Paths()[0].Points;
  ASSERT_EQ(before.size(), 2u);

  mirror->X += 35;  // one grid step right: the beam turns down 35 px further on
  ASSERT_TRUE(preview.Refresh(map));
  const std::vector<b2Vec2> after = preview.Paths()[0].Points;
  ASSERT_EQ(after.size(), 2u);
  EXPECT_NEAR(after[0].x, before[0].x + 35.0f, 0.01f);
  EXPECT_NEAR(after[1].x, before[1].x + 35.0f, 0.01f);
  EXPECT_FALSE(preview.Paths()[0].Heats) << "the bomb is now missed";
  EXPECT_NEAR(after[1].y, 140.0f + (kBeamPathLength - (after[0].x - 54.0f)), 0.05f) << "it runs its length down";
}

TEST_F(BeamPreviewTest, DrawsEveryPathFaintlyWithAMarkWhereItHeats) {
  BankShot();
  TBeamPreview preview;
  preview.Draw(map);
  EXPECT_TRUE(engine.calls.empty()) << "hidden until shown, as at the first start";
  preview.Shown = true;
  preview.Draw(map);
  const std::vector<FakeCall> lines = engine.Of(FakeCall::Line);
  ASSERT_EQ(lines.size(), 2u);
  const TBeamPath& path = preview.Paths()[0];
  const b2Vec2 from[] = {path.Origin, path.Points[0]};
  for (size_t i = 0; i < 2; i++) {
    EXPECT_FLOAT_EQ(lines[i].X, 214 + from[i].x);
    EXPECT_FLOAT_EQ(lines[i].Y, 34 + from[i].y);
    EXPECT_FLOAT_EQ(lines[i].X2(), 214 + path.Points[i].x);
    EXPECT_FLOAT_EQ(lines[i].Y2(), 34 + path.Points[i].y);
    EXPECT_EQ(lines[i].color, kBeamColor);
    EXPECT_EQ(lines[i].alpha, kBeamPathAlpha);
    EXPECT_LT(lines[i].alpha, 215) << "fainter than a beam in play";
  }
  const std::vector<FakeCall> marks = engine.Of(FakeCall::Circle);
  ASSERT_FALSE(marks.empty());
  for (const FakeCall& m : marks) {
    EXPECT_FLOAT_EQ(m.X, 214 + path.Points[1].x);
    EXPECT_FLOAT_EQ(m.Y, 34 + path.Points[1].y);
    EXPECT_LE(m.Radius(), 10.0f) << "a small mark";
  }

  // Off the bomb: no mark. Hidden: nothing at all.
  mirror->Color = 0;
  engine.ClearCalls();
  preview.Draw(map);
  EXPECT_EQ(engine.Count(FakeCall::Line), 1u);
  EXPECT_EQ(engine.Count(FakeCall::Circle), 0u);
  preview.Shown = false;
  engine.ClearCalls();
  preview.Draw(map);
  EXPECT_TRUE(engine.calls.empty());
}

}  // namespace
