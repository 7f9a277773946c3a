/*
 * Keeps the editor's undo history as byte diffs of level snapshots. Diff keeps only the stretch
 * between the common prefix and suffix of two snapshots, and Apply splices one side of that
 * stretch back in. Push drops the redo steps and Trim the oldest steps, and both keep stepBytes_
 * equal to the summed StepBytes of steps_. Record joins changes into the last step while the
 * button stays held. Undo and Redo move done_ and rebuild level_ from its current bytes, so level_
 * must always be the state steps_[0, done_) leads to.
 */
#include "editor/uEditHistory.h"

#include <algorithm>
#include <utility>

TLevelDocument EmptyDocument() { return TLevelDocument{"", std::make_shared<const TLevelBytes>()}; }

TEditHistory::TEditHistory() : document_(EmptyDocument()) {}

void TEditHistory::Reset(const TLevelBytes& level, TLevelDocument document) {
  level_ = level;
  document_ = std::move(document);
  steps_.clear();
  done_ = 0;
  stepBytes_ = 0;
  gesture_ = false;
}

// Example: from "abcd" to "abXd" gives Prefix 2 and Suffix 1, so Before is "c" and After is "X".
// Bounding Suffix by shorter - Prefix keeps the two ends from overlapping when one snapshot is a
// prefix of the other.
TEditHistory::TStep TEditHistory::Diff(const TLevelBytes& from, const TLevelBytes& to) {
  TStep s;
  const size_t shorter = std::min(from.size(), to.size());
  while (s.Prefix < shorter && from[s.Prefix] == to[s.Prefix]) ++s.Prefix;
  while (s.Suffix < shorter - s.Prefix && from[from.size() - 1 - s.Suffix] == to[to.size() - 1 - s.Suffix]) ++s.Suffix;
  s.Before.assign(from.begin() + static_cast<std::ptrdiff_t>(s.Prefix),
                  from.end() - static_cast<std::ptrdiff_t>(s.Suffix));
  s.After.assign(to.begin() + static_cast<std::ptrdiff_t>(s.Prefix), to.end() - static_cast<std::ptrdiff_t>(s.Suffix));
  return s;
}

// level must be the side the step leaves: After when going back, Before when going forward.
// Otherwise the reserve and the spliced ends do not match.
TLevelBytes TEditHistory::Apply(const TLevelBytes& level, const TStep& step, bool forward) {
  const TLevelBytes& from = forward ? step.Before : step.After;
  const TLevelBytes& to = forward ? step.After : step.Before;
  TLevelBytes out;
  out.reserve(level.size() - from.size() + to.size());
  out.insert(out.end(), level.begin(), level.begin() + static_cast<std::ptrdiff_t>(step.Prefix));
  out.insert(out.end(), to.begin(), to.end());
  out.insert(out.end(), level.end() - static_cast<std::ptrdiff_t>(step.Suffix), level.end());
  return out;
}

size_t TEditHistory::StepBytes(const TStep& step) {
  return sizeof(TStep) + step.Before.capacity() + step.After.capacity();
}

void TEditHistory::Push(TStep step) {
  // A new edit drops what could have been redone.
  while (steps_.size() > done_) {
    stepBytes_ -= StepBytes(steps_.back());
    steps_.pop_back();
  }
  stepBytes_ += StepBytes(step);
  steps_.push_back(std::move(step));
  done_ = steps_.size();
  Trim();
}

void TEditHistory::Trim() {
  // The step count can never pass kMaxSteps. Above kMinSteps, the oldest steps also go while the
  // bytes exceed the budget. Each dropped front step was undoable, so done_ falls with it.
  while (steps_.size() > kMaxSteps || (steps_.size() > kMinSteps && stepBytes_ > kBudgetBytes)) {
    stepBytes_ -= StepBytes(steps_.front());
    steps_.pop_front();
    --done_;
  }
}

bool TEditHistory::Record(const TLevelBytes& level, bool buttonHeld) {
  const bool changed = level != level_;
  if (changed) {
    // A step is joined only while it is the newest and nothing can be redone. A step that also
    // changed the document is never joined.
    if (gesture_ && done_ > 0 && done_ == steps_.size() && !steps_.back().DocAfter) {
      // The step in progress grows: diff again from where it began.
      TStep& last = steps_.back();
      const TLevelBytes began = Apply(level_, last, false);
      stepBytes_ -= StepBytes(last);
      // The drag came back to where it began, so the step goes away.
      if (began == level) {
        steps_.pop_back();
        --done_;
      } else {
        last = Diff(began, level);
        stepBytes_ += StepBytes(last);
      }
    } else {
      Push(Diff(level_, level));
    }
    level_ = level;
  }
  // A gesture starts only with a change and lasts only while the button is held.
  gesture_ = buttonHeld && (changed || gesture_);
  return changed;
}

void TEditHistory::RecordWithDocument(const TLevelBytes& level, TLevelDocument document) {
  gesture_ = false;
  // When the level and the file name are both unchanged, only the document is replaced and no step
  // is made.
  if (level == level_ && document.FileName == document_.FileName) {
    document_ = std::move(document);
    return;
  }
  TStep step = Diff(level_, level);
  step.DocBefore = std::make_shared<const TLevelDocument>(document_);
  step.DocAfter = std::make_shared<const TLevelDocument>(document);
  Push(std::move(step));
  level_ = level;
  document_ = std::move(document);
}

void TEditHistory::SetDocument(TLevelDocument document) { document_ = std::move(document); }

bool TEditHistory::Undo() {
  gesture_ = false;
  if (!CanUndo()) return false;
  const TStep& step = steps_[--done_];
  level_ = Apply(level_, step, false);
  if (step.DocBefore) document_ = *step.DocBefore;
  return true;
}

bool TEditHistory::Redo() {
  gesture_ = false;
  if (!CanRedo()) return false;
  const TStep& step = steps_[done_++];
  level_ = Apply(level_, step, true);
  if (step.DocAfter) document_ = *step.DocAfter;
  return true;
}

bool TEditHistory::Unsaved() const { return !document_.Saved || *document_.Saved != level_; }

size_t TEditHistory::MemoryBytes() const { return stepBytes_ + level_.capacity(); }
