// The player's side of levels with goals, wired between the map's solved
// check, the progress file, the solved panel, the help page and the level
// document:
// - when the level is solved, it counts as solved in the progress (when it is
//   the level of its file, unchanged; a changed or new level is not counted),
//   and whoever listens hears of it at once;
// - kPanelDelay ticks later, while the play still runs, the solved panel shows
//   over it: the play time, the turn presses, and the next level, playing
//   again, or closing the panel;
// - "Играть" in the editor menu opens the first level not yet solved;
// - F1 shows the help page;
// - a played solution kept, and the stored one proved (uSolutionProof);
// - hints for a stuck player (uHint).
// The next level is the next one in the level list's order that can be
// solved and is not yet, going round to the start (uLevelOrder).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "editor/uHint.h"
#include "editor/uSolutionProof.h"
#include "level/uProgress.h"

class TEditor;
class TSolvedPanel;
class THelpPage;

// One solved play, as the panel and the listeners see it.
struct TSolvedPlay {
  std::string FileName;  // the level's file; empty for a level not saved
  int32_t Ticks = 0;     // from play's first tick to the solving one, paused ones included
  size_t Presses = 0;    // turn presses up to then
  bool Counted = false;  // it counts in the progress
  int32_t Hints = 0;     // hints taken in the play
};

struct TPuzzlePlay {
  // About a second and a half of 15 ms ticks: time to see what solved it.
  static constexpr int32_t kPanelDelay = 100;

  TProgress Progress;
  TSolvedPanel* Panel = nullptr;
  THelpPage* Help = nullptr;
  // Called in the tick the level is solved (a chime, say).
  std::vector<std::function<void(const TSolvedPlay&)>> OnSolved;
  // The last solved play, and ticks until its panel shows (-1: none pending).
  TSolvedPlay Last;
  int32_t PanelIn = -1;
  THint Hint;
  TProofWatch Proof;
};

// Builds the panel and the help page and listens to the map's solved check.
void StartPuzzlePlay(TEditor& editor);
void EndPuzzlePlay(TEditor& editor);
// Every editor update in which no menu is open, after the map has stepped.
void PuzzlePlayTick(TEditor& editor);
// At the end of every editor update: the proofs' slice, the hint button's state.
void PuzzleAfterUpdate(TEditor& editor);

// The panel's lines for a solved play: the time, the presses, the hints when
// any were taken, and what the player should know beside (not counted;
// nothing left to solve).
std::vector<std::string> SolvedLines(const TSolvedPlay& play, bool hasNext);
// "4,2 с" under a minute, "1 мин 05 с" from one.
std::string PlayTimeText(int32_t ticks);

// "Играть": opens the first level not yet solved (with every one solved, the
// first, and a notice says so); the menu closes. False when there is none to open.
bool PlayFirstUnsolved(TEditor& editor);
// F1.
void ShowHelp(TEditor& editor);
