#include "editor/uBeamPreview.h"

#include <unordered_map>

#include "level/uMap.h"
#include "level/uMapFile.h"
#include "level/uMapObj.h"
#include "level/uWorld.h"
#include "objects/uBomb.h"
#include "objects/uLazer.h"
#include "objects/uRope.h"
#include "shell/uZenGL.h"

namespace {

// What a body does to a beam that meets it, by the rules of play.
enum class TBeamMeets { Stops, Reflects, Heats };

// The mark where a beam will heat something: a dot in a ring, in beam red.
constexpr float kMarkDot = 3.0f;
constexpr float kMarkRing = 8.0f;
constexpr uint8_t kMarkAlpha = 220;

TBeamMeets MeetsOf(TMapObj* obj) {
  // Bombs and ropes feel a hit, so they are not asked; an ordinary object's
  // answer (a mirror reflects) changes nothing, so the preview asks it.
  if (dynamic_cast<TBomb*>(obj) != nullptr) return TBeamMeets::Heats;
  return obj->LazerHit(nullptr) ? TBeamMeets::Reflects : TBeamMeets::Stops;
}

}  // namespace

std::vector<TBeamPath> TraceBeamPaths(const TMap& map, float length) {
  std::vector<TBeamPath> paths;
  // Body user data would lead play's world clearing to the map's objects, so
  // what each body does lives here instead.
  TWorld world(0, 0);
  std::unordered_map<const b2Body*, TBeamMeets> meets;
  struct TBox {
    const b2Body* body;
    int32_t w;
  };
  std::vector<TBox> boxes;

  for (TMapObj* o : map.Obj) {
    b2Body* body = world.CreateObjBody(o->X, o->Y, o->Angle, o->Shape, false);
    meets[body] = MeetsOf(o);
    if (dynamic_cast<TLazerBox*>(o) != nullptr) boxes.push_back(TBox{body, o->W});
  }
  for (const TRope* r : map.Ropes) {
    TRopePoint a, b;
    if (!RopeLine(*r, &a, &b)) continue;
    b2BodyDef def;
    def.position.Set((a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f);
    b2Body* body = world.Physics->CreateBody(&def);
    b2EdgeShape edge;
    edge.SetTwoSided(b2Vec2(a.x, a.y) - def.position, b2Vec2(b.x, b.y) - def.position);
    body->CreateFixture(&edge, 0.0f);
    meets[body] = TBeamMeets::Heats;
  }

  const TBeamHit reflects = [&meets](b2Body* body) {
    const auto it = meets.find(body);
    return it != meets.end() && it->second == TBeamMeets::Reflects;
  };
  for (const TBox& box : boxes) {
    const TBeamStart from = BeamStartOf(*box.body, box.w);
    TBeamPath path;
    // As a play beam does: Origin one step ahead of the start.
    path.Origin = from.Start + from.Dir;
    const b2Body* stop = TraceBeam(world.Physics, path.Origin, from.Dir, length, reflects, path.Points);
    if (stop != nullptr) {
      const auto it = meets.find(stop);
      path.Heats = it != meets.end() && it->second == TBeamMeets::Heats;
    }
    paths.push_back(std::move(path));
  }
  return paths;
}

bool TBeamPreview::Refresh(const TMap& map) {
  // Equal snapshots, equal paths.
  std::vector<uint8_t> now = LevelSnapshot(map);
  if (HaveSnapshot && now == Snapshot) return false;
  Snapshot = std::move(now);
  HaveSnapshot = true;
  Traced = TraceBeamPaths(map);
  return true;
}

void TBeamPreview::Draw(const TMap& map) {
  if (!Shown) return;
  Refresh(map);
  for (const TBeamPath& path : Traced) {
    DrawBeam(map.MapX, map.MapY, path.Origin, path.Points, kBeamColor, kBeamPathAlpha);
    if (path.Heats && !path.Points.empty()) {
      const float x = static_cast<float>(map.MapX) + path.Points.back().x;
      const float y = static_cast<float>(map.MapY) + path.Points.back().y;
      pr2d_Circle(x, y, kMarkDot, kBeamColor, kMarkAlpha, 12, PR2D_FILL);
      pr2d_Circle(x, y, kMarkRing, kBeamColor, kMarkAlpha, 24, 0);
    }
  }
}
