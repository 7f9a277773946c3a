// The level folder's names: captions, which names can be used at all, and the
// new entries that "+" makes without ever replacing a file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "ScratchDir.h"
#include "level/uLevelFolder.h"
#include "level/uMapFile.h"

namespace fs = std::filesystem;

namespace {

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// Without the first character and the ".map", by characters: ASCII names as
// they always were, others never cut inside a character.
TEST(LevelFolder, CaptionsAreCutByCharacters) {
  struct Case {
    std::string name, caption;
  };
  const Case cases[] = {
      {"1003.map", "003"},
      {"level.map", "evel"},
      {"a.map", ""},
      {"x1.map", "1"},
      {"ab.MAP", "b"},
      {"уровень.map", "ровень"},
      {"ё1.map", "1"},
      {"ёж.map", "ж"},
      {"ё.map", ""},
      {"Ж123.map", "123"},
      {"1日本語.map", "日本語"},
      {"😀ab.map", "ab"},
      // Bytes that are no UTF-8 stay with the character before them.
      {std::string("a\xD0\xB1\x80z.map"), std::string("\xD0\xB1\x80z")},
      {std::string("\x80\x80xy.map"), "xy"},
  };
  for (const Case& c : cases) EXPECT_EQ(LevelCaption(c.name), c.caption) << c.name;
}

TEST(LevelFolder, OnlyAPlainNameCanBeUsed) {
  struct Case {
    std::string name;
    bool usable;
  };
  const Case cases[] = {
      {"1001.map", true},
      {"уровень.map", true},
      {std::string(251, 'n') + ".map", true},
      {std::string(252, 'n') + ".map", false},  // 256 bytes: no folder holds it
      {"..\\..\\..\\x.map", false},
      {"a\\b.map", false},
      {"../x.map", false},
      {"a/b.map", false},
      {std::string("a\0b.map", 7), false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(UsableLevelName(c.name), c.usable) << c.name;
}

TEST(LevelFolder, TheNumberAfterANewEntrysNumber) {
  EXPECT_EQ(NextLevelName("1001.map"), "1002.map");
  EXPECT_EQ(NextLevelName("1999.map"), "2000.map");
  EXPECT_EQ(NextLevelName("99999.map"), "100000.map");
  for (const char* odd : {"level.map", "1001.MAP", ".map", "10a1.map", "1001", "12345678901.map"})
    EXPECT_EQ(NextLevelName(odd), "") << odd;
}

class NewEntries : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch.emplace("newentries");
    ASSERT_TRUE(scratch->Ok());
    fs::create_directories("data/level");
  }
  std::optional<ScratchDir> scratch;
};

// A new entry is made only where nothing is: files that another copy saved
// meanwhile (or anything else there, a link included) are stepped over, and
// each keeps what it held.
TEST_F(NewEntries, NeverReplaceAFileAndTakeTheNextNumber) {
  std::ofstream("data/level/1003.map") << "theirs";
  std::ofstream("data/level/1004.map") << "also theirs";
  ASSERT_EQ(symlink("nowhere.map", "data/level/1005.map"), 0);
  const std::vector<uint8_t> mine = {1, 2, 3};
  std::string name = "1003.map", error;
  ASSERT_TRUE(CreateLevelEntry(mine, &name, &error)) << error;
  EXPECT_EQ(name, "1006.map");
  EXPECT_EQ(Contents("data/level/1006.map"), std::string("\1\2\3"));
  EXPECT_EQ(Contents("data/level/1003.map"), "theirs");
  EXPECT_EQ(Contents("data/level/1004.map"), "also theirs");
  EXPECT_TRUE(fs::is_symlink("data/level/1005.map"));

  // A name not in the numbering is never replaced either; there is no next one.
  std::ofstream("data/level/level.map") << "theirs";
  name = "level.map";
  EXPECT_FALSE(CreateLevelEntry(mine, &name, &error));
  EXPECT_EQ(error, "File exists");
  EXPECT_EQ(Contents("data/level/level.map"), "theirs");

  // Nor is a name that is no name of the folder written anywhere.
  name = "..\\x.map";
  EXPECT_FALSE(CreateLevelEntry(mine, &name, &error));
  EXPECT_FALSE(fs::exists("data/x.map"));
  EXPECT_FALSE(fs::exists("data/level/..\\x.map"));
}

// Names the list shows: every *.map, odd ones too, so that what cannot be
// used is seen as such.
TEST_F(NewEntries, EveryMapNameIsListed) {
  for (const char* name : {"1001.map", "..\\..\\x.map", "уровень.map", "notes.txt"})
    std::ofstream(fs::path("data/level") / name) << "";
  EXPECT_EQ(ListLevelEntries(), (std::vector<std::string>{"..\\..\\x.map", "1001.map", "уровень.map"}));
}
