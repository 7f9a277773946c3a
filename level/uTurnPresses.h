// The turn presses of a play: recorded as they happen, clicked or replayed,
// and a list of presses to replay at their ticks, as a stored solution is.
#pragma once

#include <cstdint>
#include <vector>

#include "level/uPuzzle.h"

class TGameForm;

struct TTurnPresses {
  // Every press of the current or last play, in order.
  std::vector<TTurnPress> Recorded;
  // Pressed in the current play, each in its tick, in list order.
  std::vector<TTurnPress> Replaying;

  void Clear();
  void Forget(const TMapObj* obj);
};

// The turn buttons of form that a click at the screen point (mouseX, mouseY)
// pressed, appended to out as presses in tick. For after the form's Update
// has answered that a click hit it.
void RecordClickedButtons(const TGameForm& form, int32_t mouseX, int32_t mouseY, int32_t tick,
                          std::vector<TTurnPress>& out);
// Presses obj's button (kTurnLeft or kTurnRight) as a click would; false when
// the form has no such button (the object is not interactive).
bool PressTurnButton(TGameForm& form, const TMapObj* obj, int32_t button);
