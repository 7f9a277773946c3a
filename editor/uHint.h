// A hint for a stuck player: while a level with a stored solution plays, H
// (or the "?" button right of the play panel) shows the solution's next press
// that the player has not made yet: a pulsing ring around that turn button,
// and when the solution presses it, in seconds after the start, for a few
// seconds. One hint per press: asking again before making it shows the same
// press and is not counted again. The solved panel counts the hints taken.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "level/uPuzzle.h"

class TEditor;
class TMeFormObject;

struct THint {
  // About three seconds of 15 ms ticks.
  static constexpr int32_t kShowTicks = 200;

  // The play these belong to, by its last tick seen: a lower one is a new play.
  int32_t LastTick = 0;
  // Hints taken in this play, and the solution's press the last one showed.
  int32_t Taken = 0;
  int64_t Hinted = -1;
  // The press shown, for ShowTicks more ticks (0: none).
  TTurnPress Shown;
  int32_t ShowTicks = 0;
  // The "?" button on the play panel, shown only while it can help.
  TMeFormObject* Button = nullptr;
};

// The solution's first press, in order, that the presses made do not match:
// the made ones are matched to the solution's in order by object and button
// (their ticks may differ). solution.size() when every one is made.
size_t NextUnmadePress(const std::vector<TTurnPress>& solution, const std::vector<TTurnPress>& made);

// Whether the map's level can be hinted now: playing, with goals and a stored solution.
bool CanHint(const TEditor& editor);
// H or the button: shows the next press and counts it once; false when
// nothing can be hinted (not playing, no solution, every press made).
bool AskHint(TEditor& editor);
// Adds the "?" button to the play panel, hidden.
void AddHintButton(TEditor& editor);
bool IsHintButton(const TMeFormObject& button);
// Its name on hover.
extern const char* const kHintButtonName;
// Every update in which no menu is open, after the map has stepped.
void HintTick(TEditor& editor);
// At the end of every update: the "?" button shows while it can help.
void ShowHintButton(TEditor& editor);
// The ring and the time, over the play.
void DrawHint(const TEditor& editor);

// "через 0,6 с после пуска (сейчас 2,4 с)".
std::string HintText(int32_t pressTick, int32_t nowTick);
