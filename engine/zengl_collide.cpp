// The table's point-in-shape tests.
#include "engine/zengl_state.h"
#include "engine/zgl_collide.h"

// Both tests pass the point and the shape straight on to the zgl tests, adding nothing of their
// own.
ZGL_API bool col2d_PointInRect(float X, float Y, const zglTRect* Rect) { return zglPointInRect(X, Y, Rect); }

ZGL_API bool col2d_PointInCircle(float X, float Y, const zglTCircle* Circle) {
  return zglPointInCircle(X, Y, Circle);
}
