// The level's limits on objects and ropes: the loader refuses a level beyond
// them and keeps the open one, the editor places nothing beyond them, and the
// recovered level is held to them too.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "EditorHarness.h"
#include "LevelRecords.h"
#include "ScratchDir.h"
#include "editor/uEditHistory.h"
#include "editor/uLevelDocument.h"
#include "level/uLevelFile.h"
#include "level/uLevelLimits.h"
#include "level/uMapFile.h"
#include "objects/uRope.h"
#include "scenes/uNotice.h"
#include "shell/uRecovery.h"

namespace fs = std::filesystem;

namespace {

TLevelRecord Plank(int32_t x, int32_t y, int32_t look = 1) {
  TLevelRecord r;
  r.X = x;
  r.Y = y;
  r.Size1 = r.W = 26;
  r.Size2 = r.H = 70;
  r.DX = -13;
  r.DY = -35;
  r.Look = look;
  r.ShapeTag = "RECT";
  r.KindTag = "MAPOBJ";
  r.Dynamic = true;
  return r;
}

void Append(std::vector<uint8_t>& bytes, const TLevelRecord& r) {
  uint8_t buf[kRecordSize];
  EncodeRecord(r, buf);
  bytes.insert(bytes.end(), buf, buf + kRecordSize);
}

// A level file of objects planks on the grid (all on one spot when piled),
// badObjects records the loader skips (an unknown look) after them, ropes
// between the first two planks, and badRopes tied to a skipped record.
std::vector<uint8_t> LevelBytes(size_t objects, size_t ropes, size_t badObjects = 0, size_t badRopes = 0,
                                bool piled = false) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < objects; i++)
    Append(bytes, piled ? Plank(300, 300)
                        : Plank(35 + 35 * static_cast<int32_t>(i % 17), 35 + 35 * static_cast<int32_t>(i / 17 % 19)));
  for (size_t i = 0; i < badObjects; i++) Append(bytes, Plank(70, 70, 99));
  for (size_t i = 0; i < ropes; i++) Append(bytes, RopeRecord(0, 1));
  for (size_t i = 0; i < badRopes; i++) Append(bytes, RopeRecord(0, static_cast<int32_t>(objects)));
  return bytes;
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class LevelLimits : public EditorHarness {
 protected:
  void SetUp() override {
    scratch.emplace("limits");
    ASSERT_TRUE(scratch->Ok());
    fs::create_directories("data/level");
    EditorHarness::SetUp();
  }
  void TearDown() override {
    EditorHarness::TearDown();
    scratch.reset();
  }
  // Opens the level of these bytes as the entry 1001.map, quietly.
  bool Open(const std::vector<uint8_t>& bytes) {
    WriteFile("data/level/1001.map", bytes);
    bool opened = false;
    CaptureStdout([&] { opened = OpenLevel(*ed, "1001.map"); });
    return opened;
  }
  std::string Notice() const { return ed->Notice->Shown() ? ed->Notice->Text : ""; }

  std::optional<ScratchDir> scratch;
};

}  // namespace

// A level is held to kMostObjects objects and kMostRopes ropes, counted as
// they would load: records the loader skips do not count. A level beyond them
// is refused before anything is emptied; the open level stays as it was.
TEST_F(LevelLimits, TheLoaderRefusesALevelBeyondTheLimitsAndKeepsTheOpenOne) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool loads;
    TLevelCounts counts;  // what the level holds
  } cases[] = {
      {"at the limits", LevelBytes(kMostObjects, kMostRopes), true, {kMostObjects, kMostRopes}},
      {"skipped records do not count", LevelBytes(kMostObjects, kMostRopes, 7, 3), true, {kMostObjects, kMostRopes}},
      {"one object too many", LevelBytes(kMostObjects + 1, 0), false, {kMostObjects + 1, 0}},
      {"one rope too many", LevelBytes(2, kMostRopes + 1), false, {2, kMostRopes + 1}},
      {"20000 objects on one spot", LevelBytes(20000, 0, 0, 0, true), false, {20000, 0}},
  };
  const std::vector<uint8_t> open = LevelBytes(3, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("data/level/open.map", open);
    ASSERT_TRUE(Open(open));
    const std::vector<TMapObj*> objs = ed->Map->Obj;
    WriteFile("data/level/1001.map", c.bytes);
    TLevelCounts refused{1, 1};
    bool loaded = false;
    std::string out;
    const std::string err =
        CaptureStderr([&] { out = CaptureStdout([&] { loaded = ed->Map->Load("data\\level\\1001.map", &refused); }); });
    EXPECT_EQ(loaded, c.loads);
    if (c.loads) {
      EXPECT_EQ(ed->Map->Obj.size(), c.counts.Objects);
      EXPECT_EQ(ed->Map->Ropes.size(), c.counts.Ropes);
      EXPECT_EQ(err, "");
      continue;
    }
    EXPECT_EQ(refused.Objects, c.counts.Objects);
    EXPECT_EQ(refused.Ropes, c.counts.Ropes);
    EXPECT_EQ(out, "") << "the open level was emptied";
    EXPECT_EQ(ed->Map->Obj, objs);
    EXPECT_EQ(ed->Map->Ropes.size(), 1u);
    EXPECT_EQ(err, "Cannot load level data/level/1001.map: it holds " + std::to_string(c.counts.Objects) +
                       " objects and " + std::to_string(c.counts.Ropes) + " ropes; a level holds at most " +
                       std::to_string(kMostObjects) + " objects and " + std::to_string(kMostRopes) + " ropes\n");
  }
  // A file far larger than any level within the limits is not even read
  // whole: past 16 MB the reading stops.
  const std::vector<TMapObj*> objs = ed->Map->Obj;
  WriteFile("data/level/1001.map", std::vector<uint8_t>(kMaxLevelFileBytes + kRecordSize, 0));
  bool loaded = true;
  std::string out;
  const std::string err =
      CaptureStderr([&] { out = CaptureStdout([&] { loaded = ed->Map->Load("data\\level\\1001.map"); }); });
  EXPECT_FALSE(loaded);
  EXPECT_EQ(out, "");
  EXPECT_EQ(ed->Map->Obj, objs);
  EXPECT_NE(err.find("File too large"), std::string::npos) << err;
}

// Opening such a level from the list: nothing changes, no step is made, and
// the notice says why.
TEST_F(LevelLimits, OpeningALevelBeyondTheLimitsChangesNothingAndSaysWhy) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    std::string notice;
  } cases[] = {
      {"objects", LevelBytes(kMostObjects + 1, 0), "Больше " + std::to_string(kMostObjects) + " объектов: 001"},
      {"ropes", LevelBytes(2, kMostRopes + 1), "Больше " + std::to_string(kMostRopes) + " веревок: 001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ed = std::make_unique<TEditor>(0);
    Place(2, 70, 70);
    const TLevelBytes before = LevelSnapshot(*ed->Map);
    const size_t steps = ed->History->UndoSteps();
    bool opened = true;
    CaptureStderr([&] { opened = Open(c.bytes); });
    EXPECT_FALSE(opened);
    EXPECT_EQ(LevelSnapshot(*ed->Map), before);
    EXPECT_EQ(ed->History->UndoSteps(), steps);
    EXPECT_EQ(ed->History->Document().FileName, "");
    EXPECT_EQ(Notice(), c.notice);
  }
  // A file that cannot be read is no level too large: that notice is not shown.
  ed->Notice->TicksLeft = 0;
  fs::remove("data/level/1001.map");
  fs::create_directory("data/level/1001.map");
  bool opened = true;
  CaptureStderr([&] { opened = OpenLevel(*ed, "1001.map"); });
  EXPECT_FALSE(opened);
  EXPECT_EQ(Notice(), "");
}

// At the limit a click places no copy and ties no rope, with or without
// Shift, and the notice says so; below it, placing goes on as ever.
TEST_F(LevelLimits, TheEditorPlacesNothingBeyondTheLimits) {
  ASSERT_TRUE(Open(LevelBytes(kMostObjects - 1, kMostRopes)));
  Place(2, 70, 70);
  EXPECT_EQ(ed->Map->Obj.size(), kMostObjects) << "the last one fits";
  EXPECT_EQ(Notice(), "");

  const std::string full = "Не больше " + std::to_string(kMostObjects) + " объектов";
  Place(2, 140, 70);
  EXPECT_EQ(ed->Map->Obj.size(), kMostObjects);
  EXPECT_EQ(Notice(), full);
  // Shift-click on empty field with an object selected would leave a copy.
  ClickAt(ui::Map(35, 35));
  ASSERT_NE(ed->Selected, nullptr);
  fake.HoldKey(K_SHIFT);
  ClickAt(ui::Map(560, 660));
  fake.HoldKey(K_SHIFT, false);
  EXPECT_EQ(ed->Map->Obj.size(), kMostObjects);

  // The rope tool at the rope limit: neither end is taken.
  ClickAt(ui::Tool(7));
  ClickAt(ui::Map(35, 35));
  ClickAt(ui::Map(70, 35));
  EXPECT_EQ(ed->Map->Ropes.size(), kMostRopes);
  EXPECT_EQ(dynamic_cast<TRope*>(ed->Protos[7])->ObjA, nullptr);
  EXPECT_EQ(Notice(), "Не больше " + std::to_string(kMostRopes) + " веревок");

  // Room again: one rope deleted, and the tool ties the next.
  ed->Map->DeleteRope(ed->Map->Ropes.back());
  ClickAt(ui::Tool(7));
  ClickAt(ui::Map(35, 35));
  ClickAt(ui::Map(70, 35));
  EXPECT_EQ(ed->Map->Ropes.size(), kMostRopes);
  EXPECT_EQ(ed->Map->Ropes.back()->ObjA, Obj(0));
}

// Unsaved work kept as a recovery file beyond the limits is not restored.
TEST_F(LevelLimits, ARecoveredLevelBeyondTheLimitsIsNotRestored) {
  WriteFile("data/recovery.map", LevelBytes(kMostObjects + 1, 0));
  TRecovery recovery;
  bool restored = true;
  const std::string err = CaptureStderr([&] { CaptureStdout([&] { restored = recovery.Restore(*ed); }); });
  EXPECT_FALSE(restored);
  EXPECT_TRUE(ed->Map->Obj.empty());
  EXPECT_NE(err.find("data/recovery.map"), std::string::npos) << err;
  EXPECT_NE(err.find("at most " + std::to_string(kMostObjects) + " objects"), std::string::npos) << err;
  // The work in it stays for a later version, or for the player to take.
  EXPECT_TRUE(std::filesystem::exists("data/recovery.map"));
}
