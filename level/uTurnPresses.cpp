/*
 * Records and replays presses of the turn buttons on the game form. Live clicks are collected by
 * RecordClickedButtons. TMap::PressTurn clicks the matching button and logs it with the play tick.
 * Replay feeds Presses.Replaying back through PressTurn at their ticks, so replayed presses are
 * recorded too. A solved play keeps its recorded presses as the puzzle's solution.
 */
#include "level/uTurnPresses.h"

#include <algorithm>

#include "level/uMap.h"
#include "level/uMapObj.h"
#include "scenes/uGameForm.h"

namespace {

// A positive TurnStep is the left button.
int32_t ButtonOf(const TButtonGF& button) { return button.TurnStep > 0 ? kTurnLeft : kTurnRight; }

}  // namespace

void TTurnPresses::Clear() {
  Recorded.clear();
  Replaying.clear();
}

void TTurnPresses::Forget(const TMapObj* obj) {
  // Both lists drop the presses naming obj, so neither keeps a pointer to it.
  for (std::vector<TTurnPress>* list : {&Recorded, &Replaying})
    list->erase(std::remove_if(list->begin(), list->end(), [obj](const TTurnPress& p) { return p.Obj == obj; }),
                list->end());
}

void RecordClickedButtons(const TGameForm& form, int32_t mouseX, int32_t mouseY, int32_t tick,
                          std::vector<TTurnPress>& out) {
  // The form's own hit test: every enabled, visible button under the point took the click.
  const int32_t x = mouseX - form.X, y = mouseY - form.Y;
  for (TMeFormObject* o : form.Objects) {
    const auto* button = dynamic_cast<const TButtonGF*>(o);
    if (button == nullptr || button->MapObj == nullptr || !button->Enabled || !button->Visible) continue;
    if (button->Shape->PointIn(x - button->X, y - button->Y, 0)) out.push_back({button->MapObj, ButtonOf(*button), tick});
  }
}

bool PressTurnButton(TGameForm& form, const TMapObj* obj, int32_t button) {
  for (TMeFormObject* o : form.Objects) {
    auto* b = dynamic_cast<TButtonGF*>(o);
    if (b != nullptr && b->MapObj == obj && ButtonOf(*b) == button) {
      b->Click();
      return true;
    }
  }
  return false;
}

void TMap::PressTurn(TMapObj* obj, int32_t button) {
  if (!Playing) return;
  // Only a press that found its button is recorded.
  if (PressTurnButton(*GameForm, obj, button)) Presses.Recorded.push_back({obj, button, PlayTick});
}

void TMap::PlayReplaying(const std::vector<TTurnPress>& presses) {
  Presses.Replaying = presses;
  StartPlay();
}

void TMap::ReplayDuePresses() {
  for (const TTurnPress& p : Presses.Replaying)
    if (p.Tick == PlayTick) PressTurn(p.Obj, p.Button);
}

bool TMap::KeepPlayedSolution() {
  if (!SolvedCheck.Solved) return false;
  Puzzle.Solution = PressesUpTo(Presses.Recorded, SolvedCheck.SolvedTick);
  return true;
}
