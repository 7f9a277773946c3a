/*
 * Lays out a result plate and three or four wide buttons as one block centred on the form's
 * origin. A button click or a Choose call hides the panel and runs one of four callbacks. Plate
 * takes its height from Lines and ShownButtons, and Layout places the visible buttons below the
 * plate. For that reason Show sets Lines and the keep button's visibility before it calls Layout.
 */
#include "scenes/uSolvedPanel.h"

#include <utility>

#include "scenes/uTextPlate.h"

const char* const kSolvedTitle = "Уровень пройден!";

namespace {

// The title and the lines on a plate, the wide buttons below it on the veil,
// 52 pixels apart as in the editor menu.
constexpr int32_t kTitleRow = 28;
constexpr int32_t kLineRow = 22;
constexpr int32_t kPlateWidth = 300;
constexpr int32_t kPlateMargin = 12;
constexpr int32_t kButtonRow = 52;
constexpr int32_t kGapToButtons = 36;  // from the plate's bottom to the first button's centre
const char* const kCaptions[4] = {"Следующий", "Еще раз", "Закрыть", "Сохранить решение"};

}  // namespace

TSolvedPanel::TSolvedPanel(int32_t X, int32_t Y, tScene* Owner) : TMeForm(X, Y, 255, Owner) {
  ButtonDrawRect = NewWideButtonLook();
  ButtonShape = new TShapeRect(162, 30);
  for (int32_t i = 0; i < 4; i++) {
    TButtonSolved* b = new TButtonSolved(0, 0, ButtonShape, ButtonDrawRect, this);
    b->Caption = kCaptions[i];
    b->Choice = i;
    Buttons[i] = b;
  }
  // The keep button starts hidden, so the first layout is for three buttons.
  Buttons[kKeep]->Visible = false;
  Layout();
}

TSolvedPanel::~TSolvedPanel() {
  FreeObjects();
  delete ButtonShape;
  delete ButtonDrawRect;
}

// The plate and the buttons below it together are centred on the form's origin.
zglTRect TSolvedPanel::Plate() const {
  // With two lines and three buttons: plateH = 24 + 28 + 44 = 96, and whole = 96 + 36 + 104 + 26 =
  // 262, so the plate's top is at Y - 131.
  const int32_t plateH = 2 * kPlateMargin + kTitleRow + kLineRow * static_cast<int32_t>(Lines.size());
  const int32_t whole = plateH + kGapToButtons + (ShownButtons() - 1) * kButtonRow + kButtonRow / 2;
  return zglTRect{static_cast<float>(X - kPlateWidth / 2), static_cast<float>(Y - whole / 2),
                  static_cast<float>(kPlateWidth), static_cast<float>(plateH)};
}

int32_t TSolvedPanel::ShownButtons() const { return Buttons[kKeep]->Visible ? 4 : 3; }

void TSolvedPanel::Layout() {
  const zglTRect plate = Plate();
  // Continuing the example, the plate's bottom is at Y - 35, so the first button sits at y 1 and
  // the others at 53 and 105. The block then ends at 105 + 26 = 131, which mirrors the top at
  // -131.
  const int32_t first = static_cast<int32_t>(plate.Y + plate.H) - Y + kGapToButtons;
  // Top to bottom; "Закрыть" stays last.
  const TChoice rows[4] = {kNext, kAgain, kKeep, kClose};
  int32_t row = 0;
  for (TChoice c : rows)
    if (Buttons[c]->Visible) Buttons[c]->Y = first + kButtonRow * row++;
}

void TSolvedPanel::Show(std::vector<std::string> ALines, bool HasNext, bool CanKeep) {
  Lines = std::move(ALines);
  Buttons[kKeep]->Visible = CanKeep;
  Layout();
  // The next button keeps its place even when it is disabled; Choose refuses a disabled button.
  Buttons[kNext]->Enabled = HasNext;
  for (TButtonEM* b : Buttons) {
    b->Fade = 0;
    b->Hover = b->Clicked = b->Active = false;
    b->PressTimer = 0;
  }
  Chosen = kNone;
  Visible = true;
}

void TSolvedPanel::Draw() {
  const zglTRect plate = Plate();
  DrawTextPlate(plate);
  float y = plate.Y + kPlateMargin + kTitleRow / 2.0f;
  DrawPlateText(kSolvedTitle, static_cast<float>(X), y, kPlateTitleColor);
  y += kTitleRow / 2.0f + kLineRow / 2.0f;
  for (const std::string& line : Lines) {
    DrawPlateText(line, static_cast<float>(X), y, kPlateTextColor);
    y += kLineRow;
  }
  TMeForm::Draw();
}

bool TSolvedPanel::Update(int32_t MouseX, int32_t MouseY) {
  Chosen = kNone;
  const bool clicked = TMeForm::Update(MouseX, MouseY);
  if (Chosen != kNone) RunChosen();
  return clicked;
}

bool TSolvedPanel::Choose(int32_t Choice) {
  // Only kNext to kKeep are accepted; kNone or any other value returns false.
  if (!Visible || Choice < kNext || Choice > kKeep) return false;
  const TButtonEM& b = *Buttons[Choice];
  if (!b.Visible || !b.Enabled) return false;
  Chosen = Choice;
  RunChosen();
  return true;
}

void TSolvedPanel::RunChosen() {
  Visible = false;
  // kClose, and any value not matched before it, runs OnClose.
  const std::function<void()>& then =
      Chosen == kNext ? OnNext : Chosen == kAgain ? OnAgain : Chosen == kKeep ? OnKeep : OnClose;
  if (then) {
    // The callback is copied first, because a callback that reassigns its own OnX member would
    // otherwise destroy the function while it is running.
    const std::function<void()> run = then;  // a callback may rewire the panel
    run();
  }
}

void TButtonSolved::Click() {
  if (TSolvedPanel* p = dynamic_cast<TSolvedPanel*>(Form)) p->Chosen = Choice;
}
