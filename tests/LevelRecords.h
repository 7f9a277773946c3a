// Level contents for tests and benchmarks, built by name: objects and ropes
// placed straight into a map (the map owns them), and the same kinds as the
// level file's records and bytes. Each kind has the palette's look and shape.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "level/uLevelFile.h"
#include "level/uMap.h"
#include "level/uMapObj.h"
#include "objects/uBomb.h"
#include "objects/uLazer.h"
#include "objects/uRope.h"
#include "toolkit/uMeForm.h"

// ---- objects in a map -----------------------------------------------------

// Appends obj to the map's objects at (x, y), turned by angle degrees, in
// colour frame color (0 black, 1 white, 2 mirror); dynamic, as objects are made.
template <typename T>
T* AddObject(TMap& map, T* obj, int32_t x, int32_t y, int32_t angle = 0, uint8_t color = 0) {
  obj->X = x;
  obj->Y = y;
  obj->Angle = angle;
  obj->Color = color;
  map.Obj.push_back(obj);
  return obj;
}
// The object made static: it neither falls nor collides as a moving body.
template <typename T>
T* Static(T* obj) {
  obj->Dynamic = false;
  return obj;
}

// A 26 x 70 plank (look 1).
inline TMapObj* AddPlank(TMap& map, int32_t x, int32_t y, int32_t angle = 0, uint8_t color = 0) {
  return AddObject(map, new TMapObj(map.DrawRects[1], new TShapeRect(26, 70)), x, y, angle, color);
}
// A block (look 2), 26 x 26 unless told otherwise.
inline TMapObj* AddBlock(TMap& map, int32_t x, int32_t y, int32_t angle = 0, uint8_t color = 0, int32_t w = 26,
                         int32_t h = 26) {
  return AddObject(map, new TMapObj(map.DrawRects[2], new TShapeRect(w, h)), x, y, angle, color);
}
// A 140 x 10 long plank (look 3).
inline TMapObj* AddLongPlank(TMap& map, int32_t x, int32_t y, int32_t angle = 0) {
  return AddObject(map, new TMapObj(map.DrawRects[3], new TShapeRect(140, 10)), x, y, angle);
}
// A ball of radius 16 (look 5).
inline TMapObj* AddBall(TMap& map, int32_t x, int32_t y) {
  return AddObject(map, new TMapObj(map.DrawRects[5], new TShapeCircle(32)), x, y);
}
// A small ball of radius 8 (look 6), as pegs are made.
inline TMapObj* AddPeg(TMap& map, int32_t x, int32_t y) {
  return AddObject(map, new TMapObj(map.DrawRects[6], new TShapeCircle(16)), x, y);
}
// A bomb (look 8), of radius 15 unless told otherwise.
inline TBomb* AddBomb(TMap& map, int32_t x, int32_t y, int32_t diameter = 30) {
  return AddObject(map, new TBomb(map.DrawRects[8], new TShapeCircle(diameter)), x, y);
}
// A 40 x 20 laser box (look 9), its beam leaving along angle.
inline TLazerBox* AddLaserBox(TMap& map, int32_t x, int32_t y, int32_t angle = 0) {
  return AddObject(map, new TLazerBox(map.DrawRects[9], new TShapeRect(40, 20)), x, y, angle);
}
// A rope (look 7) from a to b, tied at their centres moved by the offsets.
inline TRope* AddRope(TMap& map, TMapObj* a, TMapObj* b, int32_t offAx = 0, int32_t offAy = 0, int32_t offBx = 0,
                      int32_t offBy = 0) {
  map.Ropes.push_back(new TRope(map.DrawRects[7], a, b, offAx, offAy, offBx, offBy));
  return map.Ropes.back();
}

// ---- the level file's records ---------------------------------------------

// An object record of kind ("MAPOBJ", "BOOMBA", "LAZBOX") and shape ("RECT",
// "CIRC"): sizes s1 x s2 (a circle's radius twice), a w x h look centred on
// (x, y), dynamic, black, not turned, not interactive.
inline TLevelRecord ObjectRecord(const std::string& kind, const std::string& shape, int32_t look, int32_t s1,
                                 int32_t s2, int32_t w, int32_t h, int32_t x = 70, int32_t y = 140) {
  TLevelRecord r;
  r.X = x;
  r.Y = y;
  r.Size1 = s1;
  r.Size2 = s2;
  r.W = w;
  r.H = h;
  r.DX = -w / 2;
  r.DY = -h / 2;
  r.Look = look;
  r.ShapeTag = shape;
  r.KindTag = kind;
  r.Dynamic = true;
  return r;
}
inline TLevelRecord PlankRecord(int32_t x = 70, int32_t y = 140) {
  return ObjectRecord("MAPOBJ", "RECT", 1, 26, 70, 26, 70, x, y);
}
inline TLevelRecord BlockRecord(int32_t x = 70, int32_t y = 140) {
  return ObjectRecord("MAPOBJ", "RECT", 2, 26, 26, 26, 26, x, y);
}
inline TLevelRecord LongPlankRecord(int32_t x = 70, int32_t y = 140) {
  return ObjectRecord("MAPOBJ", "RECT", 3, 140, 10, 140, 10, x, y);
}
inline TLevelRecord BallRecord(int32_t x = 70, int32_t y = 140) {
  return ObjectRecord("MAPOBJ", "CIRC", 5, 16, 16, 34, 34, x, y);
}
inline TLevelRecord BombRecord(int32_t x = 70, int32_t y = 140) {
  return ObjectRecord("BOOMBA", "CIRC", 8, 15, 15, 32, 52, x, y);
}
// A rope record between the objects of indices a and b (counted among the
// object records), tied at their centres.
inline TLevelRecord RopeRecord(int32_t a, int32_t b) {
  TLevelRecord r;
  r.Look = 7;
  r.IndexA = a;
  r.IndexB = b;
  r.ShapeTag = r.KindTag = "ROPE";
  r.Dynamic = true;
  return r;
}

inline void AppendRecord(std::vector<uint8_t>& bytes, const TLevelRecord& r) {
  uint8_t buf[kRecordSize];
  EncodeRecord(r, buf);
  bytes.insert(bytes.end(), buf, buf + kRecordSize);
}
// A level file's bytes: the records in order.
inline std::vector<uint8_t> LevelFileBytes(const std::vector<TLevelRecord>& records) {
  std::vector<uint8_t> bytes;
  for (const TLevelRecord& r : records) AppendRecord(bytes, r);
  return bytes;
}
