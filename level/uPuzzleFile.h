// A level's puzzle in its file: more 80-byte records after the ropes, with
// kind tags that a loader knowing only objects and ropes skips as unknown. A
// level without a name, task, goals or solution has none of them, so its file
// is just its objects and ropes.
//
// Every puzzle record has the usual tags: an empty shape tag (byte 64 is 0)
// and its kind tag at 69 (length byte, then up to 6 characters). Integers are
// 32-bit signed, little-endian; unused bytes are 0 and ignored when read.
//
// "NAME" and "TASK", one part of the level's name or task (UTF-8 text):
//   0  part number, from 0       4  number of parts (1 to 8)
//   8  bytes of text in this part (1 to 52)
//  12  the text, 52 bytes, zero after its length
// A text longer than 52 bytes is cut into parts of at most 52 bytes, never
// inside a character, written in order one after the other. Each part is
// valid UTF-8 with no control characters. Parts that do not make one whole
// text in order are all skipped.
//
// "GOAL", one goal:
//   0  condition: 1 the bomb must explode, 2 the bomb must not explode,
//      3 the rope must burn through, 4 the rope must not burn,
//      5 the object must come to rest inside the area,
//      6 the object must not leave the area
//   4  index of the object (among the file's object records, from 0; a bomb's
//      for 1 and 2) or of the rope (among its rope records) for 3 and 4
//   8  area left x   12  area top y   16  area width   20  area height
//      (map pixels; conditions 5 and 6 only, 0 for the others)
//
// "PRESS", one turn press of the stored solution, in the order pressed:
//   0  index of the object whose button it is (among the object records)
//   4  button: 0 the one on the object's left (+15 degrees), 1 its right (-15)
//   8  tick of play it is pressed in, from 1 (play's own first step)
//
// The records follow the ropes: the name's parts, the task's, the goals, then
// the presses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "level/uLevelFile.h"
#include "level/uPuzzle.h"

constexpr size_t kTextPartBytes = 52;
constexpr int32_t kMaxTextParts = 8;
// A text never holds more; parts that end before a character they cannot
// hold whole hold a few bytes less.
constexpr size_t kMaxPuzzleTextBytes = kTextPartBytes * kMaxTextParts;
// About 41 hours of play.
constexpr int32_t kMaxPressTick = 10000000;

bool IsPuzzleKind(const std::string& kindTag);

// A name or task the file can hold: UTF-8, no control characters (so one
// line), in at most kMaxTextParts parts.
bool IsPuzzleText(const std::string& text);
// The text cut, never inside a character, to what kMaxTextParts parts hold;
// what a name or task is cut to when saved.
std::string FitText(const std::string& text);

// The records one by one, as they stand in the file.
struct TTextPartRecord {
  int32_t Part = 0, Parts = 0, Length = 0;
  std::string Text;  // the Length bytes, at most 52
};
struct TGoalRecordRaw {
  int32_t Condition = 0, Index = 0;
  TGoalArea Area;
};
struct TPressRecordRaw {
  int32_t Object = 0, Button = 0, Tick = 0;
};
void EncodeTextPart(const std::string& kindTag, const TTextPartRecord& part, uint8_t out[kRecordSize]);
void EncodeGoalRecord(const TGoalRecordRaw& goal, uint8_t out[kRecordSize]);
void EncodePressRecord(const TPressRecordRaw& press, uint8_t out[kRecordSize]);
TTextPartRecord DecodeTextPart(const uint8_t in[kRecordSize]);
TGoalRecordRaw DecodeGoalRecord(const uint8_t in[kRecordSize]);
TPressRecordRaw DecodePressRecord(const uint8_t in[kRecordSize]);
// The records of one text, "NAME" or "TASK"; the text is cut to fit first.
std::vector<std::vector<uint8_t>> EncodeText(const std::string& kindTag, const std::string& text);

// The puzzle with objects and ropes as indices. In a decoded level they index
// its loaded objects and ropes.
struct TGoalRecord {
  TGoalKind Kind = TGoalKind::BombExplodes;
  size_t Index = 0;  // an object, or a rope for rope goals
  TGoalArea Area;
};
struct TPressRecord {
  size_t Object = 0;
  int32_t Button = 0;
  int32_t Tick = 1;
};
struct TPuzzleRecords {
  std::string Name, Task;
  std::vector<TGoalRecord> Goals;
  std::vector<TPressRecord> Presses;
};

// Appends the puzzle's records, indices as given.
void AppendPuzzleRecords(const TPuzzleRecords& puzzle, std::vector<uint8_t>& bytes);

// The map's puzzle by the indices of the objects and ropes written to the
// file. A goal or press naming something not written, and a name or task that
// is not text, are left out with a line on standard error.
TPuzzleRecords PuzzleRecordsOf(const TPuzzle& puzzle, const std::vector<const TMapObj*>& objects,
                               const std::vector<const TRope*>& ropes);
// Adds decoded puzzle records to puzzle (name and task replace), whose indices
// count from objBase in objects and ropeBase in ropes.
void AddPuzzle(TPuzzle& puzzle, const TPuzzleRecords& records, const std::vector<TMapObj*>& objects, size_t objBase,
               const std::vector<TRope*>& ropes, size_t ropeBase);

// What the loader took from the records before the puzzle's: for every object
// record and every rope record in file order, where it landed among the loaded
// ones (-1 where it was skipped), and which loaded objects are bombs.
struct TLoadedIndex {
  std::vector<int64_t> Objects;
  std::vector<int64_t> Ropes;
  std::vector<bool> Bombs;
};
// One puzzle record as the loader met it: its number in the file, from 1, and its bytes.
struct TPuzzleRecordAt {
  size_t RecordNo;
  const uint8_t* Bytes;
};
// Reads the puzzle records against what was loaded: indices become loaded
// ones; a record that is bad, or names something out of range or skipped,
// goes to skipped with the reason.
TPuzzleRecords DecodePuzzleRecords(const std::vector<TPuzzleRecordAt>& records, const TLoadedIndex& loaded,
                                   std::vector<TLevelSkip>* skipped);
