/*
 * Inclusive point tests for a rectangle and a circle; a null shape gives false, and the circle
 * compares squared distance with squared radius.
 */
#include "zgl_collide.h"

bool zglPointInRect(float X, float Y, const zglTRect* Rect) {
  return Rect && X >= Rect->X && X <= Rect->X + Rect->W && Y >= Rect->Y && Y <= Rect->Y + Rect->H;
}

bool zglPointInCircle(float X, float Y, const zglTCircle* Circle) {
  if (!Circle) return false;
  float dx = X - Circle->cX, dy = Y - Circle->cY;
  return dx * dx + dy * dy <= Circle->Radius * Circle->Radius;
}
