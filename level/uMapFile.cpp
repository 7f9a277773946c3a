// TMap::Save and TMap::Load: the level as a file of 80-byte records.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "level/uLevelFile.h"
#include "level/uLooks.h"
#include "level/uMap.h"
#include "level/uMapFile.h"
#include "level/uMapObj.h"
#include "objects/uBomb.h"
#include "objects/uLazer.h"
#include "objects/uRope.h"
#include "shell/uTrace.h"
#include "toolkit/uMeForm.h"

namespace {

// Float sizes become whole pixels toward zero; out-of-range values cannot
// come from a sane shape, and are kept inside int32 rather than overflowing.
int32_t Truncate(float v) {
  // NaN is the only value not equal to itself, and it becomes 0.
  if (!(v == v)) return 0;
  // 2147483520 is the largest float below 2^31; casting anything at or above it would overflow, so
  // such values clamp to INT32_MAX.
  if (v >= 2147483520.0f) return INT32_MAX;
  // -2^31 is exact as a float and clamps here; anything between the bounds truncates toward zero,
  // so 3.9 gives 3 and -3.9 gives -3.
  if (v <= -2147483648.0f) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// A tag as printable text for a trace line.
std::string Printable(const std::string& tag) {
  std::string out;
  for (unsigned char c : tag) {
    // Quotes and backslashes are escaped like unprintable bytes so the text stays unambiguous
    // inside its quotes; a tab becomes \x09.
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    }
  }
  return "\"" + out + "\"";
}

// Only these three kind tags become objects; DecodeLevel tells ROPE and puzzle kinds apart
// separately.
bool IsObjectKind(const std::string& kind) { return kind == "MAPOBJ" || kind == "LAZBOX" || kind == "BOOMBA"; }

bool InCoordRange(int32_t v) { return v >= -kMaxLevelCoord && v <= kMaxLevelCoord; }

std::string CheckLook(int32_t look) {
  if (!LookLayout(look)) return "look " + std::to_string(look) + " is not 1 to 12";
  return "";
}

// Why an object record cannot be loaded, or "" when it can.
std::string CheckObject(const TLevelRecord& r) {
  // The checks run in a fixed order, and the first one that fails gives the reason.
  std::string why = CheckLook(r.Look);
  if (!why.empty()) return why;
  if (r.ShapeTag != "RECT" && r.ShapeTag != "CIRC") return "shape tag " + Printable(r.ShapeTag) + " is neither RECT nor CIRC";
  if (!StorableSpriteSize(r.W) || !StorableSpriteSize(r.H))
    return "sprite size " + std::to_string(r.W) + " x " + std::to_string(r.H) + " is not above 8 and at most 4096";
  if (r.ShapeTag == "RECT" && (!StorableShapeSize(r.Size1) || !StorableShapeSize(r.Size2)))
    return "rectangle " + std::to_string(r.Size1) + " x " + std::to_string(r.Size2) +
           " is not above 0 and at most 4096";
  // The radius is doubled in 64 bits, so a Size1 near INT32_MAX cannot overflow before the check.
  if (r.ShapeTag == "CIRC" && !StorableShapeSize(2 * static_cast<int64_t>(r.Size1)))
    return "circle of radius " + std::to_string(r.Size1) + " is not above 0 and at most 4096 across";
  if (!InCoordRange(r.X) || !InCoordRange(r.Y) || !InCoordRange(r.DX) || !InCoordRange(r.DY) ||
      !InCoordRange(r.Angle))
    return "position, offset or angle out of range";
  return "";
}

void AppendRecord(std::vector<uint8_t>& bytes, const TLevelRecord& r) {
  uint8_t buf[kRecordSize];
  EncodeRecord(r, buf);
  bytes.insert(bytes.end(), buf, buf + kRecordSize);
}

}  // namespace

namespace {

// Builds the file's bytes: first the object records, then rope records that name objects by their
// place among the written objects, then the puzzle's records, mapped onto those same written
// lists. When ropeMidpoints is false, a rope record keeps its default X and Y.
std::vector<uint8_t> Encode(const TMap& map, bool ropeMidpoints) {
  std::vector<uint8_t> bytes;
  std::vector<const TMapObj*> objects;  // those written, in file order
  for (size_t i = 0; i < map.Obj.size(); ++i) {
    const TMapObj* o = map.Obj[i];
    TLevelRecord r;
    r.X = o->X;
    r.Y = o->Y;
    // A shape that is neither a rectangle nor a circle leaves ShapeTag empty, which the check
    // below refuses.
    if (const auto* rect = dynamic_cast<const TShapeRect*>(o->Shape)) {
      r.Size1 = Truncate(rect->Rect.W);
      r.Size2 = Truncate(rect->Rect.H);
      r.ShapeTag = "RECT";
    } else if (const auto* circle = dynamic_cast<const TShapeCircle*>(o->Shape)) {
      // A circle stores its radius in both sizes; the loader checks only Size1 for circles.
      r.Size1 = r.Size2 = Truncate(circle->Circle.Radius);
      r.ShapeTag = "CIRC";
    }
    r.DX = o->DX;
    r.DY = o->DY;
    r.W = o->W;
    r.H = o->H;
    r.Angle = o->Angle;
    r.Look = o->DrawRect ? o->DrawRect->Id : 0;
    // TLazerBox is tested before TBomb, and any other object is written as MAPOBJ.
    if (dynamic_cast<const TLazerBox*>(o)) {
      r.KindTag = "LAZBOX";
    } else if (dynamic_cast<const TBomb*>(o)) {
      r.KindTag = "BOOMBA";
    } else {
      r.KindTag = "MAPOBJ";
    }
    r.Interactive = o->Interactive;
    r.Dynamic = o->Dynamic;
    r.Color = o->Color;
    // Written records must read back: an object without a shape or look would
    // be dropped by the loader and shift every rope index after it.
    if (r.ShapeTag.empty() || r.Look < 1 || r.Look > kLookCount) {
      std::fprintf(stderr, "Level save: object %zu has no shape or look and is not saved\n", i + 1);
      continue;
    }
    objects.push_back(o);
    AppendRecord(bytes, r);
  }
  // indexOf counts only the written objects: if the map's second object is skipped, its third
  // object is written as index 1.
  auto indexOf = [&objects](const TMapObj* o) -> int32_t {
    const auto it = std::find(objects.begin(), objects.end(), o);
    return it == objects.end() ? -1 : static_cast<int32_t>(it - objects.begin());
  };
  std::vector<const TRope*> ropes;  // those written
  for (size_t i = 0; i < map.Ropes.size(); ++i) {
    const TRope* rope = map.Ropes[i];
    TLevelRecord r;
    if (ropeMidpoints) {
      r.X = rope->X;
      r.Y = rope->Y;
    }
    r.Look = rope->DrawRect ? rope->DrawRect->Id : 0;
    r.IndexA = rope->ObjA ? indexOf(rope->ObjA) : -1;
    r.IndexB = rope->ObjB ? indexOf(rope->ObjB) : -1;
    r.OffAx = rope->OffAx;
    r.OffAy = rope->OffAy;
    r.OffBx = rope->OffBx;
    r.OffBy = rope->OffBy;
    r.ShapeTag = "ROPE";
    r.KindTag = "ROPE";
    r.Interactive = false;
    r.Dynamic = true;
    // A rope must never name an object the file does not hold.
    if (r.IndexA < 0 || r.IndexB < 0) {
      std::fprintf(stderr, "Level save: rope %zu is not tied to two saved objects and is not saved\n", i + 1);
      continue;
    }
    ropes.push_back(rope);
    AppendRecord(bytes, r);
  }
  // Goals are mapped onto the written objects and ropes, so they name the same indices that the
  // loader rebuilds.
  AppendPuzzleRecords(PuzzleRecordsOf(map.Puzzle, objects, ropes), bytes);
  return bytes;
}

}  // namespace

std::vector<uint8_t> EncodeLevel(const TMap& map) { return Encode(map, true); }

std::vector<uint8_t> LevelSnapshot(const TMap& map) { return Encode(map, false); }

std::string LevelPath(const std::string& fileName) { return NativePath(fileName); }

TLevelContents DecodeLevel(const std::vector<uint8_t>& bytes) {
  TLevelContents level;
  // Where each object record so far landed in level.Objects, or -1 where it
  // was skipped: rope indices count object records, so a skipped object
  // cannot shift a rope onto the wrong one.
  std::vector<int64_t> byIndex;
  // The same for rope records, which goals name.
  std::vector<int64_t> ropeByIndex;
  // The puzzle's records are read once every object and rope is known.
  std::vector<TPuzzleRecordAt> puzzle;
  // A trailing part shorter than one record is ignored, so 170 bytes give two records.
  const size_t count = bytes.size() / kRecordSize;
  for (size_t i = 0; i < count; ++i) {
    const size_t recordNo = i + 1;
    TLevelRecord r = DecodeRecord(bytes.data() + i * kRecordSize);
    if (IsObjectKind(r.KindTag)) {
      const std::string why = CheckObject(r);
      if (!why.empty()) {
        byIndex.push_back(-1);
        level.Skipped.push_back({recordNo, why});
        continue;
      }
      // The sprite is drawn with frame Color, which must exist.
      const int32_t lastFrame = LookLayout(r.Look)->Frames - 1;
      if (r.Color > lastFrame) r.Color = static_cast<uint8_t>(lastFrame);
      byIndex.push_back(static_cast<int64_t>(level.Objects.size()));
      level.Objects.push_back(std::move(r));
    } else if (r.KindTag == "ROPE") {
      std::string why = CheckLook(r.Look);
      // loaded counts the object records read so far, so a rope may only name an object whose
      // record comes earlier in the file.
      const int64_t loaded = static_cast<int64_t>(byIndex.size());
      if (why.empty()) {
        // Both ends are checked in turn, and the first bad end gives the reason; an end on a
        // skipped object refuses the rope.
        for (int32_t index : {r.IndexA, r.IndexB}) {
          if (index < 0 || index >= loaded) {
            why = "object index " + std::to_string(index) + " is not 0 to " + std::to_string(loaded - 1);
            break;
          }
          if (byIndex[static_cast<size_t>(index)] < 0) {
            why = "object " + std::to_string(index) + " was skipped";
            break;
          }
        }
      }
      if (why.empty() && r.IndexA == r.IndexB) why = "both ends on object " + std::to_string(r.IndexA);
      if (why.empty() && (!InCoordRange(r.OffAx) || !InCoordRange(r.OffAy) || !InCoordRange(r.OffBx) ||
                          !InCoordRange(r.OffBy)))
        why = "tie offset out of range";
      if (!why.empty()) {
        ropeByIndex.push_back(-1);
        level.Skipped.push_back({recordNo, why});
        continue;
      }
      ropeByIndex.push_back(static_cast<int64_t>(level.Ropes.size()));
      // a and b are places in level.Objects, not record indices, so AddLevelContents can add them
      // to its base to find the new objects.
      const size_t a = static_cast<size_t>(byIndex[static_cast<size_t>(r.IndexA)]);
      const size_t b = static_cast<size_t>(byIndex[static_cast<size_t>(r.IndexB)]);
      level.Ropes.push_back({std::move(r), a, b});
    } else if (IsPuzzleKind(r.KindTag)) {
      // Only a pointer into bytes is kept here; it is used before this call returns, while bytes
      // still lives.
      puzzle.push_back({recordNo, bytes.data() + i * kRecordSize});
    } else {
      level.Skipped.push_back({recordNo, "unknown kind tag " + Printable(r.KindTag)});
    }
  }
  // Without puzzle records, Skipped is already in record order; the puzzle's skips are appended
  // after all others, so only then is a sort needed.
  if (!puzzle.empty()) {
    TLoadedIndex loaded{std::move(byIndex), std::move(ropeByIndex), {}};
    // Bombs marks, in level.Objects order, whether each kept object is a bomb.
    for (const TLevelRecord& o : level.Objects) loaded.Bombs.push_back(o.KindTag == "BOOMBA");
    level.Puzzle = DecodePuzzleRecords(puzzle, loaded, &level.Skipped);
    std::stable_sort(level.Skipped.begin(), level.Skipped.end(),
                     [](const TLevelSkip& a, const TLevelSkip& b) { return a.RecordNo < b.RecordNo; });
  }
  return level;
}

bool LoadLevelBytes(TMap& map, const std::vector<uint8_t>& bytes, TLevelCounts* refused) {
  const TLevelContents level = DecodeLevel(bytes);
  const TLevelCounts counts{level.Objects.size(), level.Ropes.size()};
  // The limits are checked before New, so a refused level leaves the open one untouched.
  if (!WithinLevelLimits(counts)) {
    if (refused) *refused = counts;
    return false;
  }
  map.New();
  // The skip lines are traced after New, so New's own trace lines come first.
  for (const TLevelSkip& s : level.Skipped)
    Trace("Level record " + std::to_string(s.RecordNo) + " skipped: " + s.Why);
  AddLevelContents(map, level);
  return true;
}

void AddLevelContents(TMap& map, const TLevelContents& level) {
  // The bases let a level be added after existing contents; rope ends and puzzle references are
  // offsets from them.
  const size_t objBase = map.Obj.size(), ropeBase = map.Ropes.size();
  for (const TLevelRecord& r : level.Objects) {
    // Decoding kept only looks from 1 to 12, so this slot holds a look.
    TMeDrawRect* look = map.DrawRects[r.Look];
    if (r.KindTag == "LAZBOX") {
      map.Obj.push_back(new TLazerBox(r, look));
    } else if (r.KindTag == "BOOMBA") {
      map.Obj.push_back(new TBomb(r, look));
    } else {
      map.Obj.push_back(new TMapObj(r, look));
    }
  }
  for (const TLevelRope& rope : level.Ropes) {
    const TLevelRecord& r = rope.Record;
    map.Ropes.push_back(new TRope(map.DrawRects[r.Look], map.Obj[objBase + rope.A], map.Obj[objBase + rope.B],
                                  r.OffAx, r.OffAy, r.OffBx, r.OffBy));
  }
  AddPuzzle(map.Puzzle, level.Puzzle, map.Obj, objBase, map.Ropes, ropeBase);
}

bool TMap::Save(const std::string& fileName) {
  // A failed atomic write leaves the old file on disk as it was.
  const std::string path = LevelPath(fileName);
  std::string error;
  if (!WriteFileAtomically(path, EncodeLevel(*this), &error)) {
    std::fprintf(stderr, "Cannot save level %s: %s\n", path.c_str(), error.c_str());
    return false;
  }
  return true;
}

bool TMap::Load(const std::string& fileName, TLevelCounts* refused) {
  const std::string path = LevelPath(fileName);
  std::vector<uint8_t> bytes;
  std::string error;
  if (!ReadWholeFile(path, &bytes, &error)) {
    std::fprintf(stderr, "Cannot load level %s: %s\n", path.c_str(), error.c_str());
    return false;
  }
  TLevelCounts counts;
  // counts is filled only on refusal, and refusal is the only way LoadLevelBytes answers false.
  if (!LoadLevelBytes(*this, bytes, &counts)) {
    std::fprintf(stderr, "Cannot load level %s: %s\n", path.c_str(), LevelLimitsReason(counts).c_str());
    if (refused) *refused = counts;
    return false;
  }
  return true;
}
