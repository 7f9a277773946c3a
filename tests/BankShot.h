// The bank shot of the first shipped level, all static: a laser box, a mirror
// at -45 degrees that turns its beam straight down, and a bomb below.
#pragma once

#include "LevelRecords.h"

struct BankShot {
  TLazerBox* box;
  TMapObj* mirror;
  TBomb* bomb;
};

inline BankShot AddBankShot(TMap& map) {
  BankShot s;
  s.box = Static(AddLaserBox(map, 35, 140));
  s.mirror = Static(AddPlank(map, 333, 140, -45, 2));
  s.bomb = Static(AddBomb(map, 315, 470));
  return s;
}
