// The designer's side of a stored solution:
// - a solved play's turn presses kept as the level's solution (the solved
//   panel's "Сохранить решение", or K while it shows), one undo step;
// - whether the stored solution still solves the level, shown under the goal
//   card while editing and in the level list's previews. The editor's level
//   is proved once its bytes have stayed the same for kSettleTicks updates,
//   the list's levels while the list is open, the one under the mouse first;
//   each level once (TProofCache), a slice of at most kSliceBudget of each
//   update, never while playing.
#pragma once

#include <chrono>
#include <cstdint>

#include "level/uProofCache.h"

class TEditor;
class TMap;

struct TProofWatch {
  // A settled edit: 150 ms without a change.
  static constexpr int32_t kSettleTicks = 10;
  // A fifth of the 15 ms update.
  static constexpr std::chrono::microseconds kSliceBudget{3000};

  TProofCache Cache;
  TLevelBytes Seen;  // the editor's level as last seen
  int32_t Still = 0;  // updates it has stayed so
};

// The level has goals and stored presses, so a proof can check them.
bool HasStoredSolution(const TMap& map);

// The played presses can be kept: the play solved the level, its presses up
// to then are some and not the stored ones already, and the level is being
// worked on (changes not saved) or has no stored solution that holds.
bool CanKeepSolution(const TEditor& editor);
// Keeps them as the level's solution, one undo step; false when it cannot.
bool KeepSolution(TEditor& editor);
// K while the solved panel shows: as its button. True when it acted.
bool SolvedPanelKeys(TEditor& editor);

// Every update, after the update's changes are recorded.
void ProofTick(TEditor& editor);
// How the editor's level stands.
TProofState EditorProofState(const TEditor& editor);
// Under the goal card, which ends at CardBottom, while editing a level with a
// stored solution.
void DrawProofLine(const TEditor& editor, float CardBottom);
