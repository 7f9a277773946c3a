// The level as a document, driven through its own operations as the editor
// menu, the keys, the shell and the level list call them: opening a level by
// name, saving under a name with what follows the save, and the level list as
// a file picker that knows no editor. In a scratch working directory with its
// own data/level/.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <vector>

#include "LevelListHarness.h"
#include "editor/uEditHistory.h"
#include "level/uLevelFile.h"
#include "level/uLevelFolder.h"
#include "level/uMapFile.h"
#include "scenes/uNotice.h"
#include "scenes/uQuestion.h"

namespace fs = std::filesystem;

namespace {

ssize_t FailingWrite(int, const void*, size_t) {
  errno = EIO;
  return -1;
}

}  // namespace

class Document : public LevelListHarness {
 protected:
  Document() : LevelListHarness("document") {}
  void TearDown() override {
    LevelFileOps = SystemLevelFileOps();
    LevelListHarness::TearDown();
  }
  // A continuation that notes each outcome it is given.
  TAfterSave Note() {
    return [this](bool saved) { outcomes.push_back(saved); };
  }

  std::vector<bool> outcomes;
};

struct SaveAsCase {
  const char* name;
  const char* fileName;
  size_t existingRecords;  // 0: no such file yet
  bool failWrite;
  int answer;  // the question's answer: -1 none asked, 0 "Заменить", 1 "Отмена"
  std::vector<bool> outcomes;
  const char* notice;  // "" when none shows
};

// Saving under a name asks before a file is replaced; what follows the save
// runs once the file is written or writing failed, never when the user called
// the save off.
TEST_F(Document, SaveAsRunsWhatFollowsOnceTheSaveIsOver) {
  const SaveAsCase cases[] = {
      {"a new file", "1001.map", 0, false, -1, {true}, "Сохранено: 001"},
      {"a name too short for a caption", "a.map", 0, false, -1, {true}, "Сохранено: a.map"},
      {"replaced", "1001.map", 7, false, 0, {true}, "Сохранено: 001"},
      {"replacing called off", "1001.map", 7, false, 1, {}, ""},
      {"the disk fails", "1002.map", 0, true, -1, {false}, "Не удалось сохранить 002"},
  };
  for (const SaveAsCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all("data/level");
    fs::create_directories("data/level");
    if (c.existingRecords) Touch(c.fileName, c.existingRecords * kRecordSize);
    NewLevel(*ed);
    ed->Notice->TicksLeft = 0;
    outcomes.clear();
    Place(2, 70, 70);
    Place(5, 210, 70);
    if (c.failWrite) LevelFileOps.Write = FailingWrite;

    SaveLevelAs(*ed, c.fileName, Note());
    ASSERT_EQ(ed->Question->Visible, c.answer >= 0);
    if (c.answer >= 0) {
      EXPECT_EQ(ed->Overlay, ed->Question);
      EXPECT_TRUE(outcomes.empty()) << "nothing before the answer";
      EXPECT_EQ(SizeOf(c.fileName), c.existingRecords * kRecordSize);
      ClickAt(ui::kQuestionAnswer[c.answer]);
      EXPECT_FALSE(ed->Question->Visible);
    }
    LevelFileOps = SystemLevelFileOps();

    EXPECT_EQ(outcomes, c.outcomes);
    const bool saved = c.outcomes == std::vector<bool>{true};
    if (saved) {
      EXPECT_EQ(SizeOf(c.fileName), 2 * kRecordSize);
      EXPECT_EQ(ed->History->Document().FileName, c.fileName);
    } else if (c.existingRecords) {
      EXPECT_EQ(SizeOf(c.fileName), c.existingRecords * kRecordSize);
    } else {
      EXPECT_FALSE(fs::exists(fs::path("data/level") / c.fileName));
    }
    EXPECT_EQ(HasUnsavedChanges(*ed), !saved);
    EXPECT_EQ(ed->Notice->Shown() ? ed->Notice->Text : "", c.notice);
  }
}

// Opening by name, as a button outside the level list will: the level and its
// file come together, as one step that undo takes back; a file that cannot
// be read changes nothing.
TEST_F(Document, OpenByNameMakesTheFileTheLevelsOwn) {
  Place(2, 70, 70);
  Place(5, 210, 70);
  ASSERT_TRUE(ed->Map->Save(LevelEntryPath("1004.map")));
  ASSERT_TRUE(LevelEntryExists("1004.map"));
  NewLevel(*ed);
  Place(11, 300, 300);
  const size_t steps = ed->History->UndoSteps();

  std::string out = CaptureStdout([&] { EXPECT_FALSE(OpenLevel(*ed, "missing.map")); });
  EXPECT_EQ(out.find("TMap.New"), std::string::npos) << "the level was not emptied";
  ASSERT_EQ(ed->Map->Obj.size(), 1u);
  EXPECT_EQ(ed->History->UndoSteps(), steps);
  EXPECT_EQ(ed->History->Document().FileName, "");

  CaptureStdout([&] { EXPECT_TRUE(OpenLevel(*ed, "1004.map")); });
  ASSERT_EQ(ed->Map->Obj.size(), 2u);
  EXPECT_FALSE(HasUnsavedChanges(*ed));
  EXPECT_EQ(ed->History->Document().FileName, "1004.map");

  // Saving goes straight to that file, without the list.
  ClickAt(ui::Tool(0));
  Place(11, 350, 350);
  SaveLevel(*ed, Note());
  EXPECT_EQ(outcomes, std::vector<bool>{true});
  EXPECT_FALSE(list->Visible);
  EXPECT_EQ(SizeOf("1004.map"), 3 * kRecordSize);

  // Undo takes back the crate, then the opening with its file.
  CaptureStdout([&] {
    ASSERT_TRUE(UndoEdit(*ed));
    ASSERT_TRUE(UndoEdit(*ed));
  });
  EXPECT_EQ(ed->Map->Obj.size(), 1u);
  EXPECT_EQ(ed->History->Document().FileName, "");
}

// With no file yet, saving lets the user choose one in the list, and what
// follows waits for that save.
TEST_F(Document, SaveWithNoFileChoosesOneInTheListFirst) {
  Place(2, 70, 70);
  SaveLevel(*ed, Note());
  ASSERT_EQ(ed->Overlay, list.get());
  ASSERT_TRUE(list->Visible);
  EXPECT_TRUE(list->SaveMode);
  EXPECT_TRUE(outcomes.empty());
  ClickAt(ui::Pt{344, 256});  // "+", 1001.map
  EXPECT_EQ(outcomes, std::vector<bool>{true});
  EXPECT_FALSE(list->Visible);
  EXPECT_EQ(SizeOf("1001.map"), kRecordSize);
}

struct PickCase {
  const char* name;
  bool listening;
  bool forALevel;  // shown with a map
  bool reported;
};

// The list on its own, with no editor: a click reports the entry and leaves
// the list as it is; a click that nobody hears only closes it.
TEST_F(Document, TheListIsAFilePickerThatKnowsNoEditor) {
  Touch("1001.map", kRecordSize);
  Touch("1002.map", kRecordSize);
  const PickCase cases[] = {
      {"reported", true, true, true},
      {"nobody listens", false, true, false},
      {"shown for no level", true, false, false},
  };
  for (const PickCase& c : cases) {
    SCOPED_TRACE(c.name);
    TMap level(35);
    TLevelMenu picker(512, 128, 255, nullptr);
    std::vector<std::string> chosen;
    if (c.listening) picker.OnChosen = [&](const TLevel& entry) { chosen.push_back(entry.FileName + " " + entry.Caption); };
    picker.Show(c.forALevel ? &level : nullptr, false);
    fake.ClickAt(428, 256);  // 002
    std::string out = CaptureStdout([&] { picker.Update(428, 256); });
    EXPECT_EQ(out, "") << "nothing was loaded";
    EXPECT_EQ(chosen, c.reported ? std::vector<std::string>{"1002.map 002"} : std::vector<std::string>{});
    EXPECT_EQ(picker.Visible, c.reported) << "what the choice leads to closes the list";
    EXPECT_TRUE(level.Obj.empty());
    mouse_ClearState();
  }
}
