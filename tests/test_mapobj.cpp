/*
 * Tests the map object TMapObj and its base TMapObjProt against a FakeEngine that records every
 * draw call instead of drawing. A TMapObj is built in one of three ways: from a look and a shape,
 * as a copy of another object, or from a level record. It keeps two poses. The editing pose (X, Y,
 * Angle) is what Draw, PointIn and CreateBody read. The play pose (WorldX, WorldY, WorldAngle) is
 * written only by Update from the Box2D body and read by WorldDraw. The tests also cover the
 * Resize limits, beam reflection by colour, and unlinking the body when the object is freed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "LevelRecords.h"
#include "level/uLevelFile.h"
#include "level/uMapObj.h"
#include "level/uWorld.h"
#include "tests/fake/FakeEngine.h"
#include "toolkit/uMeForm.h"

namespace {

// A fixed non-null handle; the tests only compare it with the texture the fake engine records.
zglPTexture FakeTexture() { return reinterpret_cast<zglPTexture>(0x1234); }

class MapObjTest : public testing::Test {
 protected:
  // look is 26 x 70 with frames cut at x 448, 512 and 576, and single is 16 x 16 with one frame.
  // An object's Color picks one of these frames by index.
  MapObjTest() : look(FakeTexture(), 26, 70), single(FakeTexture(), 16, 16) {
    look.AddFrame(448, 0);
    look.AddFrame(512, 0);
    look.AddFrame(576, 0);
    single.AddFrame(408, 472);
  }
  // gtest builds a fresh fixture for each test, so engine.calls starts empty every time.
  FakeEngine engine;
  TMeDrawRect look;    // three frames, like look 1
  TMeDrawRect single;  // one frame, like look 6
};

// Each base operation prints its own trace line to stdout, and LazerHit prints nothing. answer
// starts true so that PointIn must really set it false, and LazerHit is ORed in so the final check
// fails if either call answers true.
TEST_F(MapObjTest, BaseOperationsTraceTheirNames) {
  TMapObjProt base;
  struct Case {
    std::function<void()> call;
    const char* line;
  };
  bool answer = true;
  const Case cases[] = {
      {[&] { base.Draw(1, 2); }, "TMapObjProt.Draw \n"},
      {[&] { base.WorldDraw(); }, "TMapObjProt.WorldDraw \n"},
      {[&] { base.ShapeDraw(1, 2); }, "TMapObjProt.ShapeDraw \n"},
      {[&] { base.Update(1, 2); }, "TMapObjProt.Update \n"},
      {[&] { answer = base.PointIn(0, 0); }, "TMapObjProt.PointIn \n"},
      {[&] { base.CreateBody(nullptr); }, "TMapObjProt.CreateBody \n"},
      {[&] { answer = base.LazerHit(nullptr) || answer; }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(CaptureStdout(c.call), c.line);
  }
  EXPECT_FALSE(answer);  // both PointIn and LazerHit answer false
  // None of the base operations reach the engine.
  EXPECT_TRUE(engine.calls.empty());
}

// The offsets are minus half the look's size, (-26) div 2 = -13 and (-70) div 2 = -35. A new
// object starts dynamic, not interactive, at colour 0, with no body and no world.
TEST_F(MapObjTest, CreateTakesTheLooksSizeAndOffsets) {
  auto* shape = new TShapeRect(26, 70);
  TMapObj obj(&look, shape);
  EXPECT_EQ(obj.X, 0);
  EXPECT_EQ(obj.Y, 0);
  EXPECT_EQ(obj.Angle, 0);
  EXPECT_EQ(obj.DX, -13);
  EXPECT_EQ(obj.DY, -35);
  EXPECT_EQ(obj.W, 26);
  EXPECT_EQ(obj.H, 70);
  EXPECT_EQ(obj.Shape, shape);
  EXPECT_EQ(obj.DrawRect, &look);
  EXPECT_TRUE(obj.Dynamic);
  EXPECT_FALSE(obj.Interactive);
  EXPECT_EQ(obj.Color, 0);
  EXPECT_EQ(obj.Body, nullptr);
  EXPECT_EQ(obj.World, nullptr);
  EXPECT_EQ(obj.WorldX, 0.0f);
}

// The copy takes the editing pose, offsets, size, options and draw rect from the source, but not
// the play pose. It gets its own shape, whose float sizes are cut to whole numbers: 26.7 becomes
// 26 and 70.2 becomes 70.
TEST_F(MapObjTest, CreateCopyCopiesPoseAndOptionsAndTruncatesTheShape) {
  auto* rect = new TShapeRect(26, 70);
  rect->Rect.W = 26.7f;
  rect->Rect.H = 70.2f;
  TMapObj source(&look, rect);
  source.X = 70;
  source.Y = 175;
  source.Angle = 30;
  source.DX = -20;
  source.W = 40;
  source.Dynamic = false;
  source.Interactive = true;
  source.Color = 2;
  source.WorldX = 99;

  TMapObj copy(&source);
  EXPECT_EQ(copy.X, 70);
  EXPECT_EQ(copy.Y, 175);
  EXPECT_EQ(copy.Angle, 30);
  EXPECT_EQ(copy.DX, -20);
  EXPECT_EQ(copy.DY, -35);
  EXPECT_EQ(copy.W, 40);
  EXPECT_EQ(copy.H, 70);
  EXPECT_FALSE(copy.Dynamic);
  EXPECT_TRUE(copy.Interactive);
  EXPECT_EQ(copy.Color, 2);
  EXPECT_EQ(copy.DrawRect, &look);
  EXPECT_EQ(copy.WorldX, 0.0f);  // the play pose is not copied
  auto* copied = dynamic_cast<TShapeRect*>(copy.Shape);
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copy.Shape, source.Shape);
  EXPECT_FLOAT_EQ(copied->Rect.W, 26.0f);
  EXPECT_FLOAT_EQ(copied->Rect.H, 70.0f);

  // TShapeCircle(30) has radius 15, and the copy keeps that radius.
  TMapObj ball(&single, new TShapeCircle(30));
  TMapObj ballCopy(&ball);
  auto* round = dynamic_cast<TShapeCircle*>(ballCopy.Shape);
  ASSERT_NE(round, nullptr);
  EXPECT_FLOAT_EQ(round->Circle.Radius, 15.0f);
}

// Size1 and Size2 give the shape and the next two sizes give the sprite, so DX = (-34) div 2 = -17
// and DY = (-64) div 2 = -32. An unknown tag such as "TRI" leaves Shape null, and PointIn then
// answers false.
TEST_F(MapObjTest, CreateFromRecordBuildsTheNamedShape) {
  // A 30 x 60 box on a 34 x 64 sprite centred on (300, 200).
  TLevelRecord r = ObjectRecord("MAPOBJ", "RECT", 1, 30, 60, 34, 64, 300, 200);
  r.Angle = 45;
  r.Interactive = true;
  r.Dynamic = false;
  r.Color = 1;
  TMapObj rect(r, &look);
  EXPECT_EQ(rect.X, 300);
  EXPECT_EQ(rect.Y, 200);
  EXPECT_EQ(rect.DX, -17);
  EXPECT_EQ(rect.DY, -32);
  EXPECT_EQ(rect.W, 34);
  EXPECT_EQ(rect.H, 64);
  EXPECT_EQ(rect.Angle, 45);
  EXPECT_TRUE(rect.Interactive);
  EXPECT_FALSE(rect.Dynamic);
  EXPECT_EQ(rect.Color, 1);
  EXPECT_EQ(rect.DrawRect, &look);
  auto* box = dynamic_cast<TShapeRect*>(rect.Shape);
  ASSERT_NE(box, nullptr);
  EXPECT_FLOAT_EQ(box->Rect.W, 30.0f);
  EXPECT_FLOAT_EQ(box->Rect.H, 60.0f);

  r.ShapeTag = "CIRC";
  r.Size1 = r.Size2 = 16;  // a circle stores its radius in both sizes
  TMapObj ball(r, &look);
  auto* round = dynamic_cast<TShapeCircle*>(ball.Shape);
  ASSERT_NE(round, nullptr);
  EXPECT_FLOAT_EQ(round->Circle.Radius, 16.0f);

  r.ShapeTag = "TRI";
  TMapObj unknown(r, &look);
  EXPECT_EQ(unknown.Shape, nullptr);
  EXPECT_FALSE(unknown.PointIn(300, 200));
}

// Colour 2 is past single's only frame (index 0), so it is clamped to 0 and Draw cuts frame 0 at x
// 408.
TEST_F(MapObjTest, RecordColourBeyondTheLooksFramesIsClamped) {
  TLevelRecord r = ObjectRecord("MAPOBJ", "RECT", 6, 16, 16, 16, 16);
  r.Color = 2;
  TMapObj obj(r, &single);  // one frame only
  EXPECT_EQ(obj.Color, 0);
  obj.Draw(0, 0);
  ASSERT_EQ(engine.Count(FakeCall::Sprite), 1u);
  EXPECT_EQ(engine.calls[0].cut.X, 408.0f);
}

// Draw adds the given origin to the editing pose and offset: 214 + 100 - 13 = 301. Color 1 selects
// the second frame, cut at x 512.
TEST_F(MapObjTest, DrawUsesTheEditingPoseAndTheColoursFrame) {
  TMapObj obj(&look, new TShapeRect(26, 70));
  obj.X = 100;
  obj.Y = 50;
  obj.Angle = 30;
  obj.Color = 1;
  obj.Draw(214, 34);
  ASSERT_EQ(engine.Count(FakeCall::Sprite), 1u);
  const FakeCall& c = engine.calls[0];
  EXPECT_EQ(c.texture, FakeTexture());
  EXPECT_FLOAT_EQ(c.X, 214 + 100 - 13);
  EXPECT_FLOAT_EQ(c.Y, 34 + 50 - 35);
  EXPECT_FLOAT_EQ(c.W, 26);
  EXPECT_FLOAT_EQ(c.H, 70);
  EXPECT_FLOAT_EQ(c.Angle, 30);
  EXPECT_FLOAT_EQ(c.cut.X, 512);  // frame 1
  EXPECT_FLOAT_EQ(c.cut.Y, 0);
  EXPECT_EQ(c.alpha, 255);
  EXPECT_EQ(c.fx, FX_BLEND);

  engine.ClearCalls();
  // WorldDraw uses the play pose as it stands, with no origin or offset added.
  obj.WorldX = 301.5f;
  obj.WorldY = 49.25f;
  obj.WorldAngle = 90;
  obj.WorldDraw();
  ASSERT_EQ(engine.Count(FakeCall::Sprite), 1u);
  EXPECT_FLOAT_EQ(engine.calls[0].X, 301.5f);
  EXPECT_FLOAT_EQ(engine.calls[0].Y, 49.25f);
  EXPECT_FLOAT_EQ(engine.calls[0].Angle, 90);
  EXPECT_FLOAT_EQ(engine.calls[0].cut.X, 512);
  EXPECT_EQ(engine.calls[0].fx, FX_BLEND);

  engine.ClearCalls();
  // With a null draw rect, neither Draw nor WorldDraw makes any call.
  TMapObj bare(nullptr, new TShapeRect(10, 10));
  bare.Draw(0, 0);
  bare.WorldDraw();
  EXPECT_TRUE(engine.calls.empty());
}

// PointIn measures from (X, Y): (110, 80) is 10 and 30 from the centre, inside the half sizes 13
// and 35. Turned 90 degrees, the half-width becomes 35, so a point 25 to the right is inside.
TEST_F(MapObjTest, ShapeDrawAndPointInAreRelativeToThePosition) {
  TMapObj obj(&look, new TShapeRect(26, 70));
  obj.X = 100;
  obj.Y = 50;
  EXPECT_TRUE(obj.PointIn(100, 50));
  EXPECT_TRUE(obj.PointIn(110, 80));
  EXPECT_FALSE(obj.PointIn(120, 50));  // 20 right of centre, box half-width 13
  obj.Angle = 90;                      // turned: now 35 wide
  EXPECT_TRUE(obj.PointIn(125, 50));

  TMapObj ball(&single, new TShapeCircle(30));
  ball.X = 10;
  ball.Y = 10;
  // ShapeDraw centres the outline at origin plus position: 214 + 10 = 224 and 34 + 10 = 44.
  ball.ShapeDraw(214, 34);
  ASSERT_GE(engine.Count(FakeCall::Circle), 1u);
  for (const FakeCall& c : engine.Of(FakeCall::Circle)) {
    EXPECT_FLOAT_EQ(c.X, 224);
    EXPECT_FLOAT_EQ(c.Y, 44);
  }
}

// CreateBody stores the world, adds one body to world.Bodies and links it back to the object
// through BodyOwner.
TEST_F(MapObjTest, PlayPoseFollowsTheBody) {
  TWorld world(0, 10);
  TMapObj obj(&look, new TShapeRect(26, 70));
  obj.CreateBody(&world);
  EXPECT_EQ(obj.World, &world);
  ASSERT_NE(obj.Body, nullptr);
  EXPECT_EQ(BodyOwner(obj.Body), &obj);
  ASSERT_EQ(world.Bodies.size(), 1u);

  obj.Body->SetTransform(b2Vec2(100, 50), static_cast<float>(M_PI / 2));
  // Update turns the body's position and radian angle into the play pose, adding the origin and
  // the offsets.
  obj.Update(214, 34);
  // 214 + 100 - 13 and 34 + 50 - 35; pi/2 * 57.29578049 is 90 up to float rounding
  EXPECT_FLOAT_EQ(obj.WorldX, 301);
  EXPECT_FLOAT_EQ(obj.WorldY, 49);
  EXPECT_NEAR(obj.WorldAngle, 90, 1e-4);
  EXPECT_EQ(obj.X, 0);  // play never writes the editing pose
  EXPECT_EQ(obj.Angle, 0);

  // Without a body, Update leaves the play pose untouched.
  TMapObj idle(&look, new TShapeRect(26, 70));
  idle.WorldX = 7;
  idle.Update(214, 34);
  EXPECT_EQ(idle.WorldX, 7);
  EXPECT_EQ(idle.WorldY, 0);
}

// The body starts at the editing pose, with 15 degrees turned into 0.2618 radians; Dynamic false
// makes a static body.
TEST_F(MapObjTest, BodyStartsAtTheEditingPose) {
  TWorld world(0, 10);
  TMapObj obj(&look, new TShapeRect(26, 70));
  obj.X = 350;
  obj.Y = 105;
  obj.Angle = 15;
  obj.Dynamic = false;
  obj.CreateBody(&world);
  EXPECT_FLOAT_EQ(obj.Body->GetPosition().x, 350);
  EXPECT_FLOAT_EQ(obj.Body->GetPosition().y, 105);
  EXPECT_NEAR(obj.Body->GetAngle(), 0.26179938f, 1e-7);
  EXPECT_EQ(obj.Body->GetType(), b2_staticBody);
}

// Resize applies a step only when the new W and H both stay above 8. DX and DY move by -(delta div
// 2). Example: size 19 with dW -5 gives W 14 and DX -9 - (-2) = -7. The rectangle's width follows
// W.
TEST_F(MapObjTest, ResizeRefusesSizesOfEightOrLess) {
  struct Case {
    int32_t size, dW, dH;
    int32_t W, H, DX, DY;  // expected
    float shapeW;
  };
  // DX moves by -(dW div 2), toward-zero division: -5 div 2 = -2.
  const Case cases[] = {
      {16, -10, -10, 16, 16, -8, -8, 16},   // 6 is not above 8: nothing changes
      {19, -10, -10, 9, 9, -4, -4, 9},      // -9 + 5
      {19, -5, 0, 14, 19, -7, -9, 14},      // -9 + 2
      {19, 6, 4, 25, 23, -12, -11, 25},     // growing
      {19, -11, 0, 19, 19, -9, -9, 19},     // W would be exactly 8
      {19, 0, -11, 19, 19, -9, -9, 19},     // H would be exactly 8
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << " by " << c.dW << "," << c.dH);
    TMeDrawRect sized(FakeTexture(), c.size, c.size);
    auto* shape = new TShapeRect(c.size, c.size);
    TMapObj obj(&sized, shape);
    obj.Resize(c.dW, c.dH);
    EXPECT_EQ(obj.W, c.W);
    EXPECT_EQ(obj.H, c.H);
    EXPECT_EQ(obj.DX, c.DX);
    EXPECT_EQ(obj.DY, c.DY);
    EXPECT_FLOAT_EQ(shape->Rect.W, c.shapeW);
  }
}

// Several looks carry a hit shape smaller than their sprite, so the sprite's
// own floor does not keep the shape from vanishing: a step that leaves a box
// side or the radius at 0 or less is refused as a whole (Box2D aborts on a box
// of no area), while any positive extent is kept. Nothing grows past what a
// level file keeps (4096).
TEST_F(MapObjTest, ResizeKeepsTheShapeAPositiveExtent) {
  // Each case applies the same Resize step `steps` times. shapeSize is the rectangle's width, or
  // the circle's radius when circle is set.
  struct Case {
    const char* name;
    int32_t lookW, lookH;
    bool circle;
    int32_t shapeW, shapeH;  // a circle: its diameter twice
    int32_t dW, dH;
    int32_t steps;
    int32_t W, H;     // expected sprite after all steps
    float shapeSize;  // expected rectangle width, or circle radius
  };
  // A refused step leaves the sprite unchanged as well. In the floor case, 17 - 8 = 9 is kept, but
  // the second step would give W 1 and is refused, so the shape stops at 60 - 8 = 52. In the limit
  // case, every step would reach 4098 and is refused.
  const Case cases[] = {
      {"box side down to 1", 100, 100, false, 9, 40, -8, 0, 1, 92, 100, 1},
      {"box side to 0 refused", 100, 100, false, 8, 40, -8, 0, 1, 100, 100, 8},
      {"box side below 0 refused", 100, 100, false, 6, 40, -8, -8, 1, 100, 100, 6},
      {"radius down to 1", 100, 100, true, 10, 10, -8, -8, 1, 92, 92, 1},
      {"radius to 0 refused", 100, 100, true, 8, 8, -8, -8, 1, 100, 100, 4},
      {"the sprite's floor still holds", 17, 64, false, 60, 60, -8, 0, 2, 9, 64, 52},
      // the sprite grows up to 4096 and no further: 4090 + 8 would pass it.
      {"grown to the file's limit", 4090, 64, false, 4090, 60, 8, 0, 3, 4090, 64, 4090},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMeDrawRect sized(FakeTexture(), c.lookW, c.lookH);
    sized.AddFrame(0, 0);
    TMeFormShape* shape = c.circle ? static_cast<TMeFormShape*>(new TShapeCircle(c.shapeW))
                                   : static_cast<TMeFormShape*>(new TShapeRect(c.shapeW, c.shapeH));
    TMapObj obj(&sized, shape);
    for (int i = 0; i < c.steps; ++i) obj.Resize(c.dW, c.dH);
    EXPECT_EQ(obj.W, c.W);
    EXPECT_EQ(obj.H, c.H);
    const float size = c.circle ? static_cast<TShapeCircle*>(shape)->Circle.Radius
                                : static_cast<TShapeRect*>(shape)->Rect.W;
    EXPECT_FLOAT_EQ(size, c.shapeSize);
    // Whatever was kept still makes a body with a real mass.
    TWorld world(0, 10);
    // Whatever size survives must still give a body with positive mass.
    obj.CreateBody(&world);
    ASSERT_NE(obj.Body, nullptr);
    EXPECT_GT(obj.Body->GetMass(), 0.0f);
  }
}

// Only colour 2 makes LazerHit answer true.
TEST_F(MapObjTest, OnlyMirrorsReflectBeams) {
  const struct {
    uint8_t color;
    bool reflects;
  } cases[] = {{0, false}, {1, false}, {2, true}};
  for (const auto& c : cases) {
    TMapObj obj(&look, new TShapeRect(26, 70));
    obj.Color = c.color;
    EXPECT_EQ(obj.LazerHit(nullptr), c.reflects) << int(c.color);
  }
}

// Destroying the object clears the body's owner link. The following world.Clear then finds no
// owner and leaves Box2D with no bodies.
TEST_F(MapObjTest, FreedObjectIsNoLongerReachableThroughItsBody) {
  TWorld world(0, 10);
  auto obj = std::make_unique<TMapObj>(&look, new TShapeRect(26, 70));
  obj->CreateBody(&world);
  b2Body* body = obj->Body;
  obj.reset();
  EXPECT_EQ(BodyOwner(body), nullptr);
  world.Clear();  // no owner left to touch
  EXPECT_EQ(world.Physics->GetBodyCount(), 0);
}

}  // namespace
