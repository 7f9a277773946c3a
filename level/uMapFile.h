// Reading and writing level files for TMap: the parts the map's Save and Load
// share with the tools and the tests.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "level/uLevelFile.h"
#include "level/uPuzzleFile.h"
#include "level/uSafeFile.h"
#include "level/uLevelLimits.h"

class TMap;

// Objects bigger than this many pixels, and coordinates further out than
// kMaxLevelCoord, are refused when a level is read.
constexpr int32_t kMaxLevelSize = 4096;
constexpr int32_t kMaxLevelCoord = 1 << 20;
// A sprite side a level can hold: above 8 pixels, as the editor keeps every
// sprite, and at most kMaxLevelSize.
inline bool StorableSpriteSize(int64_t v) { return v > 8 && v <= kMaxLevelSize; }
// A hit shape's extent (a box side, a circle's diameter) a level can hold: any
// positive one, since some looks carry a shape far smaller than their sprite,
// but not none (the physics aborts on a box of no area), and at most
// kMaxLevelSize.
inline bool StorableShapeSize(int64_t v) { return v > 0 && v <= kMaxLevelSize; }

// The map's level as the bytes of its file: objects in list order, then the
// ropes whose both ends are among them, then the puzzle's records for what
// of it names saved objects and ropes. Also a snapshot of the level.
std::vector<uint8_t> EncodeLevel(const TMap& map);
// The same less each rope's midpoint (its X and Y are 0), which drawing
// recomputes and the loader never reads: equal snapshots, equal levels.
std::vector<uint8_t> LevelSnapshot(const TMap& map);

// A level file's records as plain data, by the rules the loader applies:
// the object records that load (a colour the look cannot show clamped to its
// last frame), the ropes tied to two of them, the puzzle naming them, and
// every record left out with its number (from 1) and why, in file order. An
// incomplete last record is ignored.
struct TLevelRope {
  TLevelRecord Record;
  size_t A, B;  // the tied objects, as indices into Objects
};
struct TLevelContents {
  std::vector<TLevelRecord> Objects;
  std::vector<TLevelRope> Ropes;
  TPuzzleRecords Puzzle;  // indices into Objects and Ropes
  std::vector<TLevelSkip> Skipped;
};
TLevelContents DecodeLevel(const std::vector<uint8_t>& bytes);

// Replaces the map's level by the records in bytes (New first), as
// DecodeLevel reads them; one trace line for each record left out. A level
// beyond the limits (uLevelLimits) is refused: the map stays as it was, the
// answer is false, and *refused (when given) gets what the level holds.
bool LoadLevelBytes(TMap& map, const std::vector<uint8_t>& bytes, TLevelCounts* refused = nullptr);
// Adds a decoded level to the map's lists and puzzle, without emptying the
// map first and without trace lines.
void AddLevelContents(TMap& map, const TLevelContents& level);

// The file name as Save and Load use it: with the platform's separators. It is
// never cut: a name the system cannot hold fails as such.
std::string LevelPath(const std::string& fileName);
