// The undo history on its own: levels as plain bytes, steps as changed stretches.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "editor/uEditHistory.h"
#include "level/uLevelFile.h"

namespace {

// A level of 80-byte records, each filled with its letter.
TLevelBytes Level(const std::string& records) {
  TLevelBytes out;
  for (char c : records) out.insert(out.end(), kRecordSize, static_cast<uint8_t>(c));
  return out;
}

std::string Records(const TLevelBytes& bytes) {
  std::string out;
  for (size_t at = 0; at < bytes.size(); at += kRecordSize) out += static_cast<char>(bytes[at]);
  return out;
}

TLevelDocument Doc(const std::string& name, const std::string& saved) {
  return TLevelDocument{name, std::make_shared<const TLevelBytes>(Level(saved))};
}

struct ChangeCase {
  const char* name;
  std::string from, to;
};

}  // namespace

TEST(EditHistory, UndoAndRedoGiveBackEachLevelExactly) {
  const ChangeCase cases[] = {
      {"one record changes", "ABCDE", "ABXDE"},   {"one appended", "ABC", "ABCD"},
      {"one removed", "ABCDE", "ABDE"},          {"first removed", "ABC", "BC"},
      {"all go", "ABC", ""},                     {"from nothing", "", "AB"},
      {"two swap", "AB", "BA"},                  {"a repeated record removed", "AAAA", "AAA"},
      {"a stretch replaced", "ABCDEF", "AXYZF"},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    TEditHistory h;
    h.Reset(Level(c.from), EmptyDocument());
    EXPECT_TRUE(h.Record(Level(c.to), false));
    EXPECT_EQ(h.UndoSteps(), 1u);
    ASSERT_TRUE(h.Undo());
    EXPECT_EQ(Records(h.Level()), c.from);
    EXPECT_FALSE(h.Undo());
    ASSERT_TRUE(h.Redo());
    EXPECT_EQ(Records(h.Level()), c.to);
    EXPECT_FALSE(h.Redo());
  }
}

// A long random walk of edits, then all the way back and forward again.
TEST(EditHistory, ARandomWalkUndoesAndRedoesToEveryLevelOnTheWay) {
  std::mt19937 rng(7);
  std::vector<std::string> seen = {"ABC"};
  TEditHistory h;
  h.Reset(Level(seen[0]), EmptyDocument());
  for (int i = 0; i < 300; i++) {
    std::string next = seen.back();
    const size_t at = next.empty() ? 0 : rng() % (next.size() + 1);
    switch (rng() % 3) {
      case 0: next.insert(at, 1 + rng() % 3, static_cast<char>('a' + rng() % 26)); break;
      case 1: if (at < next.size()) next.erase(at, 1 + rng() % 2); break;
      default: if (at < next.size()) next[at] = static_cast<char>('A' + rng() % 26); break;
    }
    if (h.Record(Level(next), false)) seen.push_back(next);
  }
  ASSERT_EQ(h.UndoSteps(), seen.size() - 1);
  for (size_t i = seen.size() - 1; i > 0; i--) {
    ASSERT_TRUE(h.Undo());
    ASSERT_EQ(Records(h.Level()), seen[i - 1]) << "undo to level " << i - 1;
  }
  for (size_t i = 1; i < seen.size(); i++) {
    ASSERT_TRUE(h.Redo());
    ASSERT_EQ(Records(h.Level()), seen[i]) << "redo to level " << i;
  }
}

// While the button that began a change is held, later changes join it; a new
// press, or the button let go, starts the next step.
TEST(EditHistory, AHeldButtonMakesOneStepOfManyChanges) {
  TEditHistory h;
  h.Reset(Level("ABC"), EmptyDocument());
  EXPECT_FALSE(h.Record(Level("ABC"), true)) << "a press that changes nothing yet";
  h.Record(Level("XBC"), true);
  h.Record(Level("YBC"), true);
  h.Record(Level("YBC"), true);
  h.Record(Level("ZBC"), false);  // released in this update
  h.Record(Level("ZBW"), false);  // the next change is a step of its own
  EXPECT_EQ(h.UndoSteps(), 2u);
  h.EndGesture();
  h.Record(Level("ZQW"), true);
  h.EndGesture();  // a new press while still held
  h.Record(Level("RQW"), true);
  EXPECT_EQ(h.UndoSteps(), 4u);

  const char* back[] = {"ZQW", "ZBW", "ZBC", "ABC"};
  for (const char* level : back) {
    ASSERT_TRUE(h.Undo());
    EXPECT_EQ(Records(h.Level()), level);
  }
}

TEST(EditHistory, ADragBackToWhereItBeganLeavesNoStep) {
  TEditHistory h;
  h.Reset(Level("AB"), EmptyDocument());
  h.Record(Level("AC"), false);
  h.Record(Level("XC"), true);
  h.Record(Level("AC"), false);
  EXPECT_EQ(h.UndoSteps(), 1u);
  EXPECT_EQ(h.RedoSteps(), 0u);
  ASSERT_TRUE(h.Undo());
  EXPECT_EQ(Records(h.Level()), "AB");
}

TEST(EditHistory, ANewEditDropsWhatCouldHaveBeenRedone) {
  TEditHistory h;
  h.Reset(Level("A"), EmptyDocument());
  h.Record(Level("AB"), false);
  h.Record(Level("ABC"), false);
  h.Undo();
  h.Undo();
  EXPECT_EQ(h.RedoSteps(), 2u);
  h.Record(Level("X"), true);
  EXPECT_EQ(h.RedoSteps(), 0u);
  EXPECT_FALSE(h.Redo());
  // Nor does an undo let a held button join the new step to an old one.
  h.Undo();
  h.Record(Level("Y"), true);
  EXPECT_EQ(h.UndoSteps(), 1u);
  h.Undo();
  EXPECT_EQ(Records(h.Level()), "A");
}

// Opening a level changes what counts as saved; undoing it brings back the
// document before, and saving is no step at all.
TEST(EditHistory, DocumentStepsBringTheirDocumentBack) {
  TEditHistory h;
  h.Reset(Level(""), EmptyDocument());
  EXPECT_FALSE(h.Unsaved());
  h.Record(Level("AB"), false);
  EXPECT_TRUE(h.Unsaved());
  h.RecordWithDocument(Level("XY"), Doc("1001.map", "XY"));
  EXPECT_FALSE(h.Unsaved());
  h.Record(Level("XZ"), false);
  EXPECT_TRUE(h.Unsaved());
  h.SetDocument(Doc("1002.map", "XZ"));
  EXPECT_FALSE(h.Unsaved());
  EXPECT_EQ(h.UndoSteps(), 3u) << "saving is no step";

  h.Undo();  // back to XY: 1002.map holds XZ
  EXPECT_EQ(h.Document().FileName, "1002.map");
  EXPECT_TRUE(h.Unsaved());
  h.Undo();  // before the opening
  EXPECT_EQ(Records(h.Level()), "AB");
  EXPECT_EQ(h.Document().FileName, "");
  EXPECT_TRUE(h.Unsaved());
  h.Undo();
  EXPECT_FALSE(h.Unsaved()) << "the empty level of start-up";
  h.Redo();
  h.Redo();
  EXPECT_EQ(h.Document().FileName, "1001.map");
  EXPECT_FALSE(h.Unsaved());

  // The same file and level again is no step; a level without a saved form
  // (a recovered one) is always unsaved.
  h.RecordWithDocument(Level("XY"), Doc("1001.map", "XY"));
  EXPECT_EQ(h.UndoSteps(), 2u);
  // Another file holding the very same level is a step: undo brings the first back.
  h.RecordWithDocument(Level("XY"), Doc("1005.map", "XY"));
  EXPECT_EQ(h.UndoSteps(), 3u);
  h.Undo();
  EXPECT_EQ(h.Document().FileName, "1001.map");
  h.Reset(Level(""), TLevelDocument{"", nullptr});
  EXPECT_TRUE(h.Unsaved());
}

TEST(EditHistory, KeepsTheNewestStepsUpToItsLimit) {
  TEditHistory h;
  h.Reset(Level(""), EmptyDocument());
  const size_t pushes = TEditHistory::kMaxSteps + 200;
  std::string level;
  for (size_t i = 0; i < pushes; i++) {
    level += static_cast<char>('A' + i % 26);
    h.Record(Level(level), false);
  }
  EXPECT_EQ(h.UndoSteps(), TEditHistory::kMaxSteps);
  while (h.Undo()) {
  }
  EXPECT_EQ(h.Level().size(), 200 * kRecordSize) << "the oldest 200 steps went";
}

// Big steps: the byte budget drops old ones, but never below kMinSteps.
TEST(EditHistory, ABudgetOfBytesNeverCostsTheLast500Steps) {
  TEditHistory h;
  const std::string big(450, 'A'), other(450, 'B');
  h.Reset(Level(big), EmptyDocument());
  for (size_t i = 0; i < TEditHistory::kMinSteps + 20; i++) h.Record(Level(i % 2 ? big : other), false);
  EXPECT_EQ(h.UndoSteps(), TEditHistory::kMinSteps);
  EXPECT_GT(h.MemoryBytes(), TEditHistory::kBudgetBytes) << "the 500 steps themselves are over the budget";
  EXPECT_LT(h.MemoryBytes(), TEditHistory::kBudgetBytes + (TEditHistory::kBudgetBytes / 4));
}

// Steps that an edit drops after an undo no longer count against the budget:
// three steps of 12 MB each, all undone, then one small edit; the 500 small
// edits after it are kept, not trimmed for bytes that are gone.
TEST(EditHistory, RedoStepsAnEditDropsNoLongerCountAgainstTheBudget) {
  TEditHistory h;
  h.Reset(Level(""), EmptyDocument());
  const size_t records = (12u << 20) / kRecordSize;
  for (char c : {'A', 'B', 'C'}) h.Record(Level(std::string(records, c)), false);
  ASSERT_GT(h.MemoryBytes(), TEditHistory::kBudgetBytes);
  while (h.Undo()) {
  }
  h.Record(Level("X"), false);
  EXPECT_EQ(h.RedoSteps(), 0u);
  EXPECT_LT(h.MemoryBytes(), 1u << 20);
  std::string level = "X";
  for (size_t i = 0; i < TEditHistory::kMinSteps; i++) {
    level[0] = static_cast<char>('a' + i % 26);
    h.Record(Level(level), false);
  }
  EXPECT_EQ(h.UndoSteps(), TEditHistory::kMinSteps + 1);
}
