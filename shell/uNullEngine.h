// A do-nothing engine for headless runs (the level runner, benchmarks): drawing,
// loading and sound do nothing (a play answers no channel, -1), the hit tests
// are the real ones, and the mouse is whatever the caller scripts. Fills the same table BindEngine fills.
#pragma once

#include <cstdint>

#include "engine/zgl_types.h"

void BindNullEngine();

// The scripted mouse: position, and whether the left button was pressed since
// the last mouse_ClearState.
void NullEngineMouse(int32_t x, int32_t y, bool leftClicked);

// The engine's hit tests, for the engines that stand in for it: inclusive of
// the edge, and false for a nullptr shape.
bool NullEnginePointInRect(float X, float Y, const zglTRect* Rect);
bool NullEnginePointInCircle(float X, float Y, const zglTCircle* Circle);
