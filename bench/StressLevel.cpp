/*
 * Builds the benchmark stress level and a bare Box2D copy of it to compare the game's tick
 * against. BuildStressLevel appends copies of one layout to a map. RawStressWorld turns that map's
 * objects and ropes into bodies, fixtures and rope joints. Its Tick steps the world and traces
 * each laser beam through the mirrors.
 */
#include "StressLevel.h"

#include <cmath>
#include <unordered_map>

#include "level/uMap.h"
#include "level/uMapObj.h"
#include "level/uWorld.h"
#include "objects/uBomb.h"
#include "objects/uLazer.h"
#include "objects/uRope.h"
#include "tests/LevelRecords.h"
#include "toolkit/uMeForm.h"

// Each copy adds 150 objects and 50 ropes, placed 700 px to the right of the last one. For
// example, copy 2 starts at x = 1400.
void BuildStressLevel(TMap& map, int copies) {
  for (int c = 0; c < copies; c++) {
    const int ox = c * 700;
    // 10 static floor planks.
    for (int i = 0; i < 10; i++) Static(AddLongPlank(map, ox + 35 + i * 60, 670));
    // 25 static pegs, each holding a dynamic block on a rope.
    for (int i = 0; i < 25; i++) {
      TMapObj* peg = Static(AddPeg(map, ox + 35 + i * 22, 35));
      AddRope(map, peg, AddBlock(map, ox + 35 + i * 22, 105 + (i % 3) * 20));
    }
    // 25 pairs of balls tied together, falling into the pile.
    for (int i = 0; i < 25; i++) {
      TMapObj* a = AddBall(map, ox + 40 + i * 22, 250 + (i % 4) * 30);
      AddRope(map, a, AddBall(map, ox + 60 + i * 22, 300 + (i % 4) * 30));
    }
    // 15 planks stacked loosely.
    for (int i = 0; i < 15; i++) AddPlank(map, ox + 70 + i * 35, 560 - (i % 3) * 40, (i * 15) % 90);
    // 10 laser boxes, each aimed at a static 45-degree mirror that turns its beam down into the pile.
    for (int i = 0; i < 10; i++) {
      int y = 420 + i * 20;
      Static(AddLaserBox(map, ox + 20, y));
      Static(AddBlock(map, ox + 120 + i * 45, y, 45, 2));
    }
    // 5 bombs in the pile.
    for (int i = 0; i < 5; i++) AddBomb(map, ox + 150 + i * 90, 620);
  }
}

// ---- the raw baseline ---------------------------------------------------------

namespace {

// Returning the hit's fraction clips the ray to that hit, so after RayCast the fields hold the
// nearest hit.
struct NearestHit : b2RayCastCallback {
  bool hit = false;
  b2Vec2 point{0, 0}, normal{0, 0};
  b2Body* body = nullptr;
  float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) override {
    hit = true;
    point = p;
    normal = n;
    body = f->GetBody();
    return fraction;
  }
};

// User-data tag for mirror bodies. A beam continues only off bodies carrying it.
constexpr uintptr_t kMirror = 1;

}  // namespace

RawStressWorld::RawStressWorld(const TMap& map) {
  std::unordered_map<const TMapObj*, b2Body*> bodies;
  for (const TMapObj* o : map.Obj) {
    b2BodyDef def;
    def.type = o->Dynamic ? b2_dynamicBody : b2_staticBody;
    def.position.Set(static_cast<float>(o->X), static_cast<float>(o->Y));
    def.angle = static_cast<float>(o->Angle) * kDegToRad;
    b2Body* body = world.CreateBody(&def);
    b2FixtureDef fd;
    fd.density = 1;
    fd.friction = 0.2f;
    b2PolygonShape box;
    b2CircleShape circle;
    // A rectangle shape gets a box of half its width and height. Any other shape is read as a
    // circle.
    if (auto* r = dynamic_cast<const TShapeRect*>(o->Shape)) {
      box.SetAsBox(r->Rect.W / 2, r->Rect.H / 2);
      fd.shape = &box;
    } else {
      circle.m_radius = static_cast<const TShapeCircle*>(o->Shape)->Circle.Radius;
      fd.shape = &circle;
    }
    body->CreateFixture(&fd);
    // Objects of color 2 are the mirrors.
    if (o->Color == 2) body->GetUserData().pointer = kMirror;
    bodies[o] = body;
    if (dynamic_cast<const TLazerBox*>(o)) lasers_.push_back({body, static_cast<float>(o->W)});
  }
  for (const TRope* r : map.Ropes) {
    std::vector<TRopePoint> pts = {{static_cast<float>(r->AX()), static_cast<float>(r->AY())},
                                   {static_cast<float>(r->BX()), static_cast<float>(r->BY())}};
    BuildRope(pts, &world, nullptr, bodies[r->ObjA], bodies[r->ObjB], 0.5f, 20.0f, 1.0f, 0.0f, 0.5f);
  }
  // A beam makes at most 10 passes and keeps one point per pass, so 16 slots avoid reallocation.
  points_.reserve(16);
}

RawStressWorld::~RawStressWorld() = default;

void RawStressWorld::Tick() {
  // Each tick runs two steps of 1/30 s.
  world.Step(1.0f / 30, 7, 5);
  world.Step(1.0f / 30, 7, 5);
  world.ClearForces();
  for (Laser& l : lasers_) {
    // The beam grows 15 units each tick. Nothing here caps it.
    l.length += 15;
    float a = l.body->GetAngle();
    b2Vec2 d(std::cos(a), std::sin(a));
    // The beam starts just ahead of the box, 0.4·w + 3 along its facing. For w = 40, that is 19
    // units ahead.
    b2Vec2 p1 = l.body->GetPosition() + (l.w * 0.4f + 3) * d;
    float rest = l.length;
    b2Vec2 p2 = p1 + rest * d;
    points_.clear();
    for (int pass = 0; pass < 10; pass++) {
      NearestHit cb;
      world.RayCast(&cb, p1, p2);
      if (!cb.hit) {
        points_.push_back(p2);
        break;
      }
      points_.push_back(cb.point);
      if (cb.body->GetUserData().pointer != kMirror) break;
      // v is the unit vector from the hit back to the ray start, and the remaining length is cut
      // by that distance. For example, 300 left and a hit 100 away leaves 200. The zero check
      // avoids dividing by zero.
      b2Vec2 v = p1 - cb.point;
      float dist = v.Length();
      rest -= dist;
      if (dist <= 0 || rest <= 0) break;
      v *= 1.0f / dist;
      // r mirrors v about the surface normal. The next ray runs from the hit along −r.
      b2Vec2 r = v - 2 * b2Dot(v, cb.normal) * cb.normal;
      p1 = cb.point;
      p2 = cb.point - rest * r;
    }
  }
}
