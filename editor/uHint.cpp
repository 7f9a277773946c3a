/*
 * Gives hints while a level with goals and a stored solution plays: the "?" button on the play
 * panel, or H, asks for the first solution press not yet made. AskHint stores that press in THint
 * with a countdown. HintTick, run each tick, counts it down, clears everything when play stops or
 * restarts, and ends the ring once the hinted press is made. DrawHint draws a pulsing ring round
 * the matching turn button and a label telling when the press is due. Taken counts the distinct
 * steps hinted in the current play.
 */
#include "editor/uHint.h"

#include <cmath>

#include "editor/uEditor.h"
#include "editor/uEditorButtons.h"
#include "editor/uLabel.h"
#include "editor/uPuzzlePlay.h"
#include "level/uMap.h"
#include "scenes/uGameForm.h"
#include "scenes/uNotice.h"
#include "shell/uZenGL.h"

const char* const kHintButtonName = "Подсказка: следующее нажатие (H)";

namespace {

// Right of the play panel's picture (180 wide, centred), on its row.
constexpr int32_t kButtonX = 122;
constexpr uint32_t kRingColor = 0xFFE14D;  // brighter than a waiting goal's marks
constexpr uint32_t kCaptionColor = 0x050505;
// Radius 21 leaves a margin round a turn button's 16-pixel hit circle.
constexpr float kRingRadius = 21;  // round a turn button's 16-pixel hit circle
constexpr float kPulse = 4;
// The ring's radius swings by kPulse over each 40-tick period.
constexpr int32_t kPulseTicks = 40;  // one pulse every 0.6 s

// The "?" button: the play buttons' look, a question mark for an icon.
class TButtonHint : public TMeFormObject {
 public:
  // Holds a reference, so the editor must outlive the button.
  TButtonHint(TEditor& editor, int32_t X, int32_t Y, TMeFormShape* Shape, TMeFormDrawRect* DrawRect, TMeForm* Form)
      : TMeFormObject(X, Y, Shape, DrawRect, Form), Editor(editor) {}
  void Click() override { AskHint(Editor); }
  void Draw(int32_t DX, int32_t DY, uint8_t Alpha) override {
    TMeFormObject::Draw(DX, DY, Alpha);
    text_DrawEx(MenuFont, static_cast<float>(X + DX), static_cast<float>(Y + DY), 1.0f, 0.0f, "?", Alpha,
                kCaptionColor, TEXT_HALIGN_CENTER | TEXT_VALIGN_CENTER);
  }

 private:
  TEditor& Editor;
};

// Requires e.Player to be set.
THint& HintOf(TEditor& e) { return e.Player->Hint; }

// The turn button a press presses, or nullptr.
const TButtonGF* TurnButton(const TMap& map, const TTurnPress& press) {
  for (const TMeFormObject* o : map.GameForm->Objects) {
    const auto* b = dynamic_cast<const TButtonGF*>(o);
    // A button with positive TurnStep counts as the left press, any other as the right; both the
    // object and the side must match.
    if (b != nullptr && b->MapObj == press.Obj && (b->TurnStep > 0 ? kTurnLeft : kTurnRight) == press.Button)
      return b;
  }
  return nullptr;
}

}  // namespace

// Greedy in-order matching: a made press advances only when it equals the next solution press, and
// other presses are skipped. Example: solution A,B,C and made A,X,B give 2, the index of C.
size_t NextUnmadePress(const std::vector<TTurnPress>& solution, const std::vector<TTurnPress>& made) {
  size_t next = 0;
  for (const TTurnPress& m : made)
    if (next < solution.size() && m.Obj == solution[next].Obj && m.Button == solution[next].Button) ++next;
  return next;
}

bool CanHint(const TEditor& e) {
  return e.Map->Playing && !e.Map->Puzzle.Goals.empty() && !e.Map->Puzzle.Solution.empty();
}

bool AskHint(TEditor& e) {
  if (!CanHint(e)) return false;
  THint& h = HintOf(e);
  const std::vector<TTurnPress>& solution = e.Map->Puzzle.Solution;
  const size_t next = NextUnmadePress(solution, e.Map->Presses.Recorded);
  // Every press is already made: the ring is cleared and a notice says so.
  if (next >= solution.size()) {
    h.ShowTicks = 0;
    e.Notice->Show("Все нажатия решения сделаны");
    return false;
  }
  // Taken grows once per step, not on repeated asks for the same press.
  if (static_cast<int64_t>(next) != h.Hinted) {
    h.Hinted = static_cast<int64_t>(next);
    ++h.Taken;
  }
  h.Shown = solution[next];
  h.ShowTicks = THint::kShowTicks;
  return true;
}

void AddHintButton(TEditor& e) {
  // The play buttons' own shape and picture, so it looks one of them.
  const TMeFormObject& play = *e.PlayPanel->Objects.front();
  THint& h = HintOf(e);
  h.Button = new TButtonHint(e, kButtonX, 0, play.Shape, play.DrawRect, e.PlayPanel);
  // Stays hidden until ShowHintButton finds a hint possible.
  h.Button->Visible = false;
}

bool IsHintButton(const TMeFormObject& button) { return dynamic_cast<const TButtonHint*>(&button) != nullptr; }

void HintTick(TEditor& e) {
  THint& h = HintOf(e);
  const TMap& map = *e.Map;
  // A PlayTick below the last one seen means play started again.
  if (!map.Playing || map.PlayTick < h.LastTick) {
    // Stopped, or played again: this play's hints are over.
    h.Taken = 0;
    h.Hinted = -1;
    h.ShowTicks = 0;
  }
  // Reset to 0 while stopped, so the first tick of the next play is not taken for a restart.
  h.LastTick = map.Playing ? map.PlayTick : 0;
  if (h.ShowTicks > 0) --h.ShowTicks;
  // The press shown is made: its ring has done its work.
  if (h.ShowTicks > 0 && h.Hinted >= 0 &&
      NextUnmadePress(map.Puzzle.Solution, map.Presses.Recorded) > static_cast<size_t>(h.Hinted))
    h.ShowTicks = 0;
}

void ShowHintButton(TEditor& e) {
  // Does nothing before AddHintButton has made the button.
  if (THint& h = HintOf(e); h.Button) h.Button->Visible = CanHint(e);
}

std::string HintText(int32_t pressTick, int32_t nowTick) {
  return "через " + PlayTimeText(pressTick) + " после пуска (сейчас " + PlayTimeText(nowTick) + ")";
}

void DrawHint(const TEditor& e) {
  const THint& h = e.Player->Hint;
  if (h.ShowTicks <= 0 || !e.Map->Playing) return;
  const TButtonGF* button = TurnButton(*e.Map, h.Shown);
  if (button == nullptr) return;
  const float x = static_cast<float>(e.Map->GameForm->X + button->X);
  const float y = static_cast<float>(e.Map->GameForm->Y + button->Y);
  // The phase is (ShowTicks mod 40)/40 of a full turn. ShowTicks=50 gives 10/40, a quarter, where
  // sin is 1 and r is 25.
  const float phase = static_cast<float>(h.ShowTicks % kPulseTicks) / kPulseTicks * 6.2831853f;
  const float r = kRingRadius + kPulse * std::sin(phase);
  // Three solid rings one pixel apart, then two faint ones (alpha 110) further out.
  for (float d : {0.0f, 1.0f, 2.0f}) pr2d_Circle(x, y, r + d, kRingColor, 255, 32, PR2D_SMOOTH);
  for (float d : {5.0f, 6.0f}) pr2d_Circle(x, y, r + d, kRingColor, 110, 32, PR2D_SMOOTH);
  const std::string text = HintText(h.Shown.Tick, e.Map->PlayTick);
  const float w = LabelWidth(text);
  // Below the ring, inside the window.
  float left = x - w / 2;
  // Clamps the label horizontally into the 1024-pixel-wide window.
  left = left < 0 ? 0 : (left + w > 1024 ? 1024 - w : left);
  float top = y + kRingRadius + kPulse + 8;
  // If the label would pass the 768-pixel bottom, it goes above the ring instead.
  if (top + kLabelHeight > 768) top = y - kRingRadius - kPulse - 8 - kLabelHeight;
  DrawLabel(zglTRect{left, top, w, kLabelHeight}, text);
}
