// The editor's undo history: every step is a change of the level's snapshot
// (LevelSnapshot: its level-file bytes less the ropes' midpoints, which
// drawing recomputes), kept as the changed stretch before and after, so that
// undo and redo load a level the way opening a file does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

typedef std::vector<uint8_t> TLevelBytes;

// What the level is compared with for unsaved changes: the file it was last
// saved to or opened from, and its snapshot then.
struct TLevelDocument {
  std::string FileName;  // in the level folder, e.g. "1003.map"; empty: none
  // nullptr: no saved form at all (a recovered level), so always unsaved.
  std::shared_ptr<const TLevelBytes> Saved;
};

// The empty level of start-up and "Новый", with no file.
TLevelDocument EmptyDocument();

class TEditHistory {
 public:
  // At least this many steps are kept, more while they fit in kBudgetBytes.
  static constexpr size_t kMinSteps = 500;
  static constexpr size_t kMaxSteps = 1000;
  static constexpr size_t kBudgetBytes = 32u << 20;

  TEditHistory();

  // Forgets every step: level is where undo stops.
  void Reset(const TLevelBytes& level, TLevelDocument document);

  // A press of a button: whatever changes from here on is a new step.
  void EndGesture() { gesture_ = false; }
  // The level after an update. A change becomes a new step (dropping what
  // could have been redone), or joins the step in progress while the button
  // that began it is held, so a whole drag is one step. A step that ends where
  // it began goes away. True when the level changed.
  bool Record(const TLevelBytes& level, bool buttonHeld);
  // A change that comes with another document (opening a level, "Новый"): one
  // step, undone together with the document. Nothing when neither changes.
  void RecordWithDocument(const TLevelBytes& level, TLevelDocument document);
  // Saving: the document changes, the level does not; no step.
  void SetDocument(TLevelDocument document);

  bool CanUndo() const { return done_ > 0; }
  bool CanRedo() const { return done_ < steps_.size(); }
  // One step back or forward; false when there is none. Level() and
  // Document() are then the state to show.
  bool Undo();
  bool Redo();

  const TLevelBytes& Level() const { return level_; }
  const TLevelDocument& Document() const { return document_; }
  // The level differs from its document's saved snapshot.
  bool Unsaved() const;

  size_t UndoSteps() const { return done_; }
  size_t RedoSteps() const { return steps_.size() - done_; }
  // Bytes held by the steps and the current snapshot.
  size_t MemoryBytes() const;

 private:
  // One step: level bytes [Prefix, size - Suffix) were Before and became After.
  struct TStep {
    size_t Prefix = 0, Suffix = 0;
    TLevelBytes Before, After;
    // Both set only when the step changed the document too.
    std::shared_ptr<const TLevelDocument> DocBefore, DocAfter;
  };
  static TStep Diff(const TLevelBytes& from, const TLevelBytes& to);
  // level with the step's stretch replaced: forward gives After, else Before.
  static TLevelBytes Apply(const TLevelBytes& level, const TStep& step, bool forward);
  static size_t StepBytes(const TStep& step);
  void Push(TStep step);
  void Trim();

  TLevelBytes level_;
  TLevelDocument document_;
  std::deque<TStep> steps_;
  size_t done_ = 0;  // steps_[0, done_) can be undone, the rest redone
  size_t stepBytes_ = 0;
  bool gesture_ = false;  // the last step may still grow
};
