#include "objects/uLazer.h"

#include <cmath>

#include "level/uWorld.h"
#include "shell/uZenGL.h"

namespace {

constexpr float kBeamGrowth = 15.0f;   // pixels per tick
constexpr float kEmitterReach = 0.4f;  // share of the sprite width the beam starts ahead of the centre
constexpr float kFirstRayLead = 2.0f;  // the first ray starts this far beyond Origin
constexpr int kMaxRayCasts = 10;
constexpr uint8_t kBeamAlpha = 215;

}  // namespace

void TLazerBox::Update(int32_t x, int32_t y) {
  TMapObj::Update(x, y);
  if (Body == nullptr || World == nullptr) return;

  BeamLength += kBeamGrowth;
  const TBeamStart from = BeamStartOf(*Body, W);
  Lazer = new TLazer(from.Start, from.Dir, kBeamColor, World, BeamLength);
  World->Lazers.push_back(Lazer);
}

TBeamStart BeamStartOf(const b2Body& body, int32_t spriteW) {
  const float a = static_cast<float>(body.GetAngle());
  const b2Vec2 d(std::cos(a), std::sin(a));
  return TBeamStart{body.GetPosition() + (static_cast<float>(spriteW) * kEmitterReach) * d, d};
}

TLazer::TLazer(b2Vec2 start, b2Vec2 dir, uint32_t color, TWorld* world, float length)
    : Origin(start + dir), Dir(dir), World(world), BeamColor(color), Length(length) {}

void TLazer::Trace() {
  // In play the object that owns the hit body decides, and feels the hit.
  const TBeamHit hit = [](b2Body* body) {
    TMapObjProt* owner = BodyOwner(body);
    return owner != nullptr && owner->LazerHit(body);
  };
  Stopper = TraceBeam(World != nullptr ? World->Physics : nullptr, Origin, Dir, Length, hit, Points);
}

b2Body* TraceBeam(b2World* physics, b2Vec2 origin, b2Vec2 dir, float length, const TBeamHit& hit,
                  std::vector<b2Vec2>& points) {
  points.clear();
  float r = length;
  b2Vec2 p1 = origin + kFirstRayLead * dir;
  if (physics == nullptr || !(r > 0.0f)) {
    // A beam of no length ends where it starts: Box2D refuses zero-length rays.
    points.push_back(p1);
    return nullptr;
  }
  b2Vec2 p2 = p1 + r * dir;

  for (int pass = 0; pass < kMaxRayCasts; ++pass) {
    TRayCastAnyCallback callback;
    physics->RayCast(&callback, p1, p2);
    if (!callback.Hit) {
      points.push_back(p2);
      return nullptr;
    }
    points.push_back(callback.Point);
    if (!hit(callback.Body)) return callback.Body;

    b2Vec2 v = p1 - callback.Point;
    const float dist = v.Length();
    r -= dist;
    // A hit at the ray's start has no incoming direction, and a ray with no
    // length left cannot be cast: the beam ends at this hit.
    if (!(dist > 0.0f) || !(r > 0.0f)) return nullptr;
    v = (1.0f / dist) * v;
    const b2Vec2 n = callback.Normal;
    const b2Vec2 reflected = v - (2.0f * b2Dot(v, n)) * n;
    p1 = callback.Point;
    p2 = callback.Point - r * reflected;
  }
  return nullptr;
}

void TLazer::Draw(int32_t x, int32_t y) const { DrawBeam(x, y, Origin, Points, BeamColor, kBeamAlpha); }

void DrawBeam(int32_t x, int32_t y, b2Vec2 origin, const std::vector<b2Vec2>& points, uint32_t color,
              uint8_t alpha) {
  const float fx = static_cast<float>(x), fy = static_cast<float>(y);
  b2Vec2 from = origin;
  for (const b2Vec2& to : points) {
    pr2d_Line(fx + from.x, fy + from.y, fx + to.x, fy + to.y, color, alpha, PR2D_SMOOTH);
    from = to;
  }
}

float TRayCastAnyCallback::ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                                         float fraction) {
  Hit = true;
  Point = point;
  Normal = normal;
  Body = fixture->GetBody();
  // Clipping the ray here makes every later report nearer: the nearest hit is kept.
  return fraction;
}
