// Point-in-shape tests of the engine. Both are inclusive: a point on the edge
// is inside. A null shape contains nothing.
#pragma once

#include "engine/zgl_types.h"

bool zglPointInRect(float X, float Y, const zglTRect* Rect);
bool zglPointInCircle(float X, float Y, const zglTCircle* Circle);
