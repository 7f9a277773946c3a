// Laser boxes and the beams they shoot.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "level/uMapObj.h"

class TWorld;
class TLazer;

constexpr uint32_t kBeamColor = 0xF02222;

class TLazerBox : public TMapObj {
 public:
  using TMapObj::TMapObj;
  // The play pose, then a beam one step longer from the body's pose into World->Lazers.
  void Update(int32_t x, int32_t y) override;

  TLazer* Lazer = nullptr;  // the last beam emitted; owned by the world's Lazers, never freed here
  float BeamLength = 0;     // grows by 15 per tick, kept across plays
};

// The beam of one play tick.
class TLazer {
 public:
  TLazer(b2Vec2 start, b2Vec2 dir, uint32_t color, TWorld* world, float length);
  // Casts at most 10 rays, reflecting off objects whose LazerHit answers true.
  void Trace();
  // Lines from Origin through Points, shifted by the map's screen origin.
  void Draw(int32_t x, int32_t y) const;

  b2Vec2 Origin;
  b2Vec2 Dir;
  std::vector<b2Vec2> Points;
  TWorld* World;
  uint32_t BeamColor;
  float Length;
  // The body that stopped the beam in its trace; nullptr before the trace, or
  // when the beam ended in the air or after its last reflection.
  b2Body* Stopper = nullptr;
};

// Where a box's beam leaves it: along the body's angle, from 0.4 of the sprite
// width ahead of the body's position.
struct TBeamStart {
  b2Vec2 Start;
  b2Vec2 Dir;  // unit length
};
TBeamStart BeamStartOf(const b2Body& body, int32_t spriteW);

// What a beam asks of a body it meets: true reflects it, false stops it.
using TBeamHit = std::function<bool(b2Body*)>;

// The trace that play and the editor's preview share. The first ray starts 2 px
// beyond origin along dir; at most 10 rays are cast through physics, for length
// in all, each reflected where hit answers true. points gets every hit and the
// end of a last ray that hit nothing. Answers the body that stopped the beam,
// or nullptr when it ended in the air, on a mirror with no length left, or at
// the tenth reflection. Without a world or a length it ends where it starts.
b2Body* TraceBeam(b2World* physics, b2Vec2 origin, b2Vec2 dir, float length, const TBeamHit& hit,
                  std::vector<b2Vec2>& points);

// Lines from origin through points, shifted by (x, y), smoothed.
void DrawBeam(int32_t x, int32_t y, b2Vec2 origin, const std::vector<b2Vec2>& points, uint32_t color,
              uint8_t alpha);

// Keeps the nearest fixture along a ray.
class TRayCastAnyCallback : public b2RayCastCallback {
 public:
  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override;

  bool Hit = false;
  b2Vec2 Point{0, 0};
  b2Vec2 Normal{0, 0};
  b2Body* Body = nullptr;
};
