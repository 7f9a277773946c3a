// The bank shot of the first shipped level, all static: a laser box, a mirror
// at -45 degrees that turns its beam straight down, and a bomb below.
#pragma once

#include "level/uMap.h"
#include "level/uMapObj.h"
#include "objects/uBomb.h"
#include "objects/uLazer.h"
#include "toolkit/uMeForm.h"

struct BankShot {
  TLazerBox* box;
  TMapObj* mirror;
  TBomb* bomb;
};

// Appends obj to the map's objects at the given pose and colour, static.
template <typename T>
T* PlaceStatic(TMap& map, T* obj, int32_t x, int32_t y, int32_t angle = 0, uint8_t color = 0) {
  obj->X = x;
  obj->Y = y;
  obj->Angle = angle;
  obj->Color = color;
  obj->Dynamic = false;
  map.Obj.push_back(obj);
  return obj;
}

inline BankShot AddBankShot(TMap& map) {
  BankShot s;
  s.box = PlaceStatic(map, new TLazerBox(map.DrawRects[9], new TShapeRect(40, 20)), 35, 140);
  s.mirror = PlaceStatic(map, new TMapObj(map.DrawRects[1], new TShapeRect(26, 70)), 333, 140, -45, 2);
  s.bomb = PlaceStatic(map, new TBomb(map.DrawRects[8], new TShapeCircle(30)), 315, 470);
  return s;
}
