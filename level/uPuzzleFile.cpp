/*
 * Converts a puzzle between its in-memory form and fixed-size level records. On save,
 * PuzzleRecordsOf turns pointers into list indices, dropping what cannot be stored with a standard
 * error line. AppendPuzzleRecords then writes NAME and TASK as text-part records, followed by GOAL
 * and PRESS records. On load, DecodePuzzleRecords maps file indices through the loaded-index
 * tables and skips bad records with their reasons. AddPuzzle then turns indices back into
 * pointers. Each record kind reuses the generic TLevelRecord fields for its own values.
 */
#include "level/uPuzzleFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "level/uMapFile.h"
#include "level/uUtf8.h"
#include "objects/uBomb.h"

namespace {

// Text bytes start at this offset in a record. They are copied in after EncodeRecord, so there
// they take the place of whatever the generic encoding wrote.
constexpr size_t kTextAt = 12;

void Append(std::vector<uint8_t>& bytes, const uint8_t* record) { bytes.insert(bytes.end(), record, record + kRecordSize); }

std::string Range(const char* what, int64_t index, size_t count) {
  // For example, index 7 with count 3 reads "is not 0 to 2". With count 0 it reads "0 to -1",
  // since the count is signed before subtracting.
  return std::string(what) + " index " + std::to_string(index) + " is not 0 to " +
         std::to_string(static_cast<int64_t>(count) - 1);
}

// Where a file index of an object or rope landed, or why it cannot be used.
std::string Landed(const char* what, int32_t index, const std::vector<int64_t>& byIndex, size_t* landed) {
  // byIndex maps each file index to where the item landed in the decoded lists, or to a negative
  // number when that record was skipped.
  if (index < 0 || static_cast<size_t>(index) >= byIndex.size()) return Range(what, index, byIndex.size());
  if (byIndex[static_cast<size_t>(index)] < 0) return std::string(what) + " " + std::to_string(index) + " was skipped";
  *landed = static_cast<size_t>(byIndex[static_cast<size_t>(index)]);
  return "";
}

template <typename T>
int64_t IndexIn(const std::vector<const T*>& list, const T* item) {
  const auto it = std::find(list.begin(), list.end(), item);
  // A result of -1 means the item is not among the saved ones, such as a goal naming something
  // left out of the save.
  return it == list.end() ? -1 : it - list.begin();
}

bool InCoordRange(int32_t v) { return v >= -kMaxLevelCoord && v <= kMaxLevelCoord; }

// Why a text's records cannot be joined, or "" with the text in *text.
std::string JoinText(const std::vector<TPuzzleRecordAt>& records, std::string* text) {
  // Checked before any part is decoded, so an overlong text is refused as a whole.
  if (records.size() > static_cast<size_t>(kMaxTextParts))
    return std::to_string(records.size()) + " parts, more than " + std::to_string(kMaxTextParts);
  std::string joined;
  for (size_t k = 0; k < records.size(); ++k) {
    const TTextPartRecord p = DecodeTextPart(records[k].Bytes);
    // Each part must carry its own position and the total. For example, three records must read 0
    // of 3, 1 of 3 and 2 of 3 in file order; a missing, extra or reordered part refuses the whole
    // text.
    if (p.Part != static_cast<int32_t>(k) || p.Parts != static_cast<int32_t>(records.size()))
      return "part " + std::to_string(p.Part) + " of " + std::to_string(p.Parts) + " stands as part " +
             std::to_string(k) + " of " + std::to_string(records.size());
    // Refuses an empty part, and any length that DecodeTextPart had to clamp or zero.
    if (p.Length < 1 || p.Length > static_cast<int32_t>(kTextPartBytes))
      return "part " + std::to_string(k) + " holds " + std::to_string(p.Length) + " bytes, not 1 to " +
             std::to_string(kTextPartBytes);
    if (!IsOneLineUtf8(p.Text)) return "part " + std::to_string(k) + " is not one line of UTF-8 text";
    joined += p.Text;
  }
  *text = std::move(joined);
  return "";
}

}  // namespace

bool IsPuzzleKind(const std::string& kindTag) {
  return kindTag == "NAME" || kindTag == "TASK" || kindTag == "GOAL" || kindTag == "PRESS";
}

bool IsPuzzleText(const std::string& text) {
  // The limit counts the parts SplitUtf8 makes of kTextPartBytes each, not characters.
  return IsOneLineUtf8(text) && SplitUtf8(text, kTextPartBytes).size() <= static_cast<size_t>(kMaxTextParts);
}

std::string FitText(const std::string& text) {
  std::vector<std::string> parts = SplitUtf8(text, kTextPartBytes);
  // Keeps the first kMaxTextParts parts as SplitUtf8 made them; the rest of the text is dropped.
  if (parts.size() > static_cast<size_t>(kMaxTextParts)) parts.resize(kMaxTextParts);
  std::string fits;
  for (const std::string& p : parts) fits += p;
  return fits;
}

void EncodeTextPart(const std::string& kindTag, const TTextPartRecord& part, uint8_t out[kRecordSize]) {
  TLevelRecord r;
  r.X = part.Part;
  r.Y = part.Parts;
  r.Size1 = part.Length;
  r.KindTag = kindTag;
  EncodeRecord(r, out);
  // A longer Text is cut to kTextPartBytes; a shorter one leaves the remaining bytes as
  // EncodeRecord wrote them.
  std::memcpy(out + kTextAt, part.Text.data(), std::min(part.Text.size(), kTextPartBytes));
}

void EncodeGoalRecord(const TGoalRecordRaw& goal, uint8_t out[kRecordSize]) {
  TLevelRecord r;
  r.X = goal.Condition;
  r.Y = goal.Index;
  // The area travels in Size1 and Size2 (corner) and DX and DY (size); DecodeGoalRecord reads them
  // back in the same order.
  r.Size1 = goal.Area.X;
  r.Size2 = goal.Area.Y;
  r.DX = goal.Area.W;
  r.DY = goal.Area.H;
  r.KindTag = "GOAL";
  EncodeRecord(r, out);
}

void EncodePressRecord(const TPressRecordRaw& press, uint8_t out[kRecordSize]) {
  TLevelRecord r;
  r.X = press.Object;
  r.Y = press.Button;
  r.Size1 = press.Tick;
  r.KindTag = "PRESS";
  EncodeRecord(r, out);
}

TTextPartRecord DecodeTextPart(const uint8_t in[kRecordSize]) {
  const TLevelRecord r = DecodeRecord(in);
  TTextPartRecord p;
  p.Part = r.X;
  p.Parts = r.Y;
  p.Length = r.Size1;
  // A negative Length reads no text and a larger one reads only kTextPartBytes. JoinText still
  // refuses both by the Length field itself.
  const size_t n = p.Length < 0 ? 0 : std::min(static_cast<size_t>(p.Length), kTextPartBytes);
  p.Text.assign(reinterpret_cast<const char*>(in + kTextAt), n);
  return p;
}

TGoalRecordRaw DecodeGoalRecord(const uint8_t in[kRecordSize]) {
  const TLevelRecord r = DecodeRecord(in);
  TGoalRecordRaw g;
  g.Condition = r.X;
  g.Index = r.Y;
  g.Area = {r.Size1, r.Size2, r.DX, r.DY};
  return g;
}

TPressRecordRaw DecodePressRecord(const uint8_t in[kRecordSize]) {
  const TLevelRecord r = DecodeRecord(in);
  return {r.X, r.Y, r.Size1};
}

std::vector<std::vector<uint8_t>> EncodeText(const std::string& kindTag, const std::string& text) {
  // Fitting first keeps the record count at kMaxTextParts or fewer, whatever the text's length.
  const std::vector<std::string> parts = SplitUtf8(FitText(text), kTextPartBytes);
  std::vector<std::vector<uint8_t>> records;
  for (size_t k = 0; k < parts.size(); ++k) {
    std::vector<uint8_t> record(kRecordSize);
    TTextPartRecord p;
    p.Part = static_cast<int32_t>(k);
    p.Parts = static_cast<int32_t>(parts.size());
    p.Length = static_cast<int32_t>(parts[k].size());
    p.Text = parts[k];
    EncodeTextPart(kindTag, p, record.data());
    records.push_back(std::move(record));
  }
  return records;
}

void AppendPuzzleRecords(const TPuzzleRecords& puzzle, std::vector<uint8_t>& bytes) {
  for (const auto& r : EncodeText("NAME", puzzle.Name)) Append(bytes, r.data());
  for (const auto& r : EncodeText("TASK", puzzle.Task)) Append(bytes, r.data());
  uint8_t record[kRecordSize];
  for (const TGoalRecord& g : puzzle.Goals) {
    TGoalRecordRaw raw;
    raw.Condition = static_cast<int32_t>(g.Kind);
    raw.Index = static_cast<int32_t>(g.Index);
    // Only area goals write an area into their record.
    if (IsAreaGoal(g.Kind)) raw.Area = g.Area;
    EncodeGoalRecord(raw, record);
    Append(bytes, record);
  }
  for (const TPressRecord& p : puzzle.Presses) {
    EncodePressRecord({static_cast<int32_t>(p.Object), p.Button, p.Tick}, record);
    Append(bytes, record);
  }
}

TPuzzleRecords DecodePuzzleRecords(const std::vector<TPuzzleRecordAt>& records, const TLoadedIndex& loaded,
                                   std::vector<TLevelSkip>* skipped) {
  TPuzzleRecords out;
  // Texts come first. The parts of each kind are gathered from the whole record list, then joined
  // in file order. One bad part skips every part of that text, each under its own record number.
  for (const char* kind : {"NAME", "TASK"}) {
    std::vector<TPuzzleRecordAt> parts;
    for (const TPuzzleRecordAt& r : records)
      if (DecodeRecord(r.Bytes).KindTag == kind) parts.push_back(r);
    if (parts.empty()) continue;
    std::string text;
    const std::string why = JoinText(parts, &text);
    const bool name = std::strcmp(kind, "NAME") == 0;
    if (why.empty()) {
      (name ? out.Name : out.Task) = std::move(text);
    } else {
      for (const TPuzzleRecordAt& r : parts) skipped->push_back({r.RecordNo, (name ? "name: " : "task: ") + why});
    }
  }

  // A second pass over the same records. NAME and TASK set no reason here, so they are not skipped
  // twice.
  for (const TPuzzleRecordAt& r : records) {
    const std::string kind = DecodeRecord(r.Bytes).KindTag;
    std::string why;
    if (kind == "GOAL") {
      const TGoalRecordRaw raw = DecodeGoalRecord(r.Bytes);
      TGoalRecord goal;
      if (raw.Condition < kFirstGoalKind || raw.Condition > kLastGoalKind) {
        why = "unknown goal condition " + std::to_string(raw.Condition);
      } else {
        goal.Kind = static_cast<TGoalKind>(raw.Condition);
        if (IsRopeGoal(goal.Kind)) {
          why = Landed("rope", raw.Index, loaded.Ropes, &goal.Index);
        } else {
          why = Landed("object", raw.Index, loaded.Objects, &goal.Index);
          // Bombs is indexed by where the object landed (goal.Index), not by its file index.
          if (why.empty() && IsBombGoal(goal.Kind) && !loaded.Bombs[goal.Index])
            why = "object " + std::to_string(raw.Index) + " is not a bomb";
        }
      }
      // The area is checked only when the kind and index passed, so each record gets at most one
      // reason.
      if (why.empty() && IsAreaGoal(goal.Kind)) {
        const TGoalArea& a = raw.Area;
        if (a.W <= 0 || a.H <= 0)
          why = "area " + std::to_string(a.W) + " x " + std::to_string(a.H) + " has no size";
        else if (!InCoordRange(a.X) || !InCoordRange(a.Y) || !InCoordRange(a.W) || !InCoordRange(a.H))
          why = "area out of range";
        // The goal is kept only when why stays empty, so an area that was refused is never used.
        goal.Area = a;
      }
      if (why.empty()) out.Goals.push_back(goal);
    } else if (kind == "PRESS") {
      const TPressRecordRaw raw = DecodePressRecord(r.Bytes);
      TPressRecord press;
      why = Landed("object", raw.Object, loaded.Objects, &press.Object);
      if (why.empty() && raw.Button != kTurnLeft && raw.Button != kTurnRight)
        why = "button " + std::to_string(raw.Button) + " is neither 0 nor 1";
      if (why.empty() && (raw.Tick < 1 || raw.Tick > kMaxPressTick))
        why = "tick " + std::to_string(raw.Tick) + " is not 1 to " + std::to_string(kMaxPressTick);
      // Copied whatever the checks said; the press is kept only when why is empty.
      press.Button = raw.Button;
      press.Tick = raw.Tick;
      if (why.empty()) out.Presses.push_back(press);
    }
    if (!why.empty()) skipped->push_back({r.RecordNo, why});
  }
  return out;
}

TPuzzleRecords PuzzleRecordsOf(const TPuzzle& puzzle, const std::vector<const TMapObj*>& objects,
                               const std::vector<const TRope*>& ropes) {
  TPuzzleRecords out;
  const auto storable = [](const std::string& text, const char* what) -> std::string {
    // The fitted text is tested, so a text that is merely too long is saved cut by EncodeText. One
    // that is not one line of UTF-8 is dropped with a message.
    if (IsPuzzleText(FitText(text))) return text;
    std::fprintf(stderr, "Level save: the %s is not one line of UTF-8 text and is not saved\n", what);
    return "";
  };
  out.Name = storable(puzzle.Name, "name");
  out.Task = storable(puzzle.Task, "task");
  for (size_t i = 0; i < puzzle.Goals.size(); ++i) {
    const TLevelGoal& g = puzzle.Goals[i];
    // Indices are positions in the save lists, so they must be the lists whose records precede
    // these.
    const int64_t index = IsRopeGoal(g.Kind) ? IndexIn<TRope>(ropes, g.Rope) : IndexIn<TMapObj>(objects, g.Obj);
    const char* why = nullptr;
    if (index < 0)
      why = "names nothing saved";
    else if (IsBombGoal(g.Kind) && dynamic_cast<const TBomb*>(g.Obj) == nullptr)
      why = "asks a bomb's explosion of something else";
    else if (IsAreaGoal(g.Kind) && (g.Area.W <= 0 || g.Area.H <= 0 || !InCoordRange(g.Area.X) ||
                                    !InCoordRange(g.Area.Y) || !InCoordRange(g.Area.W) || !InCoordRange(g.Area.H)))
      why = "has an area of no size, or out of range";
    if (why != nullptr) {
      std::fprintf(stderr, "Level save: goal %zu %s and is not saved\n", i + 1, why);
      continue;
    }
    // The area is copied for every kind, but AppendPuzzleRecords writes it only for area goals.
    out.Goals.push_back({g.Kind, static_cast<size_t>(index), g.Area});
  }
  for (size_t i = 0; i < puzzle.Solution.size(); ++i) {
    const TTurnPress& p = puzzle.Solution[i];
    const int64_t index = IndexIn<TMapObj>(objects, p.Obj);
    // Applies the same button and tick rules as DecodePuzzleRecords.
    if (index < 0 || (p.Button != kTurnLeft && p.Button != kTurnRight) || p.Tick < 1 || p.Tick > kMaxPressTick) {
      std::fprintf(stderr, "Level save: press %zu names no saved object, button or tick and is not saved\n", i + 1);
      continue;
    }
    out.Presses.push_back({static_cast<size_t>(index), p.Button, p.Tick});
  }
  return out;
}

// objBase and ropeBase are where this level's items start in the map's lists, since
// AddLevelContents adds without emptying the map. For example, objBase 5 with goal index 2 names
// objects[7]; at() throws on an index past the list.
void AddPuzzle(TPuzzle& puzzle, const TPuzzleRecords& records, const std::vector<TMapObj*>& objects, size_t objBase,
               const std::vector<TRope*>& ropes, size_t ropeBase) {
  // Name and Task are replaced, while goals and presses are appended to what the puzzle already
  // holds.
  puzzle.Name = records.Name;
  puzzle.Task = records.Task;
  for (const TGoalRecord& g : records.Goals) {
    TLevelGoal goal;
    goal.Kind = g.Kind;
    if (IsRopeGoal(g.Kind))
      goal.Rope = ropes.at(ropeBase + g.Index);
    else
      goal.Obj = objects.at(objBase + g.Index);
    if (IsAreaGoal(g.Kind)) goal.Area = g.Area;
    puzzle.Goals.push_back(goal);
  }
  for (const TPressRecord& p : records.Presses) puzzle.Solution.push_back({objects.at(objBase + p.Object), p.Button, p.Tick});
}
