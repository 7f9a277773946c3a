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
const char* const kCaptions[3] = {"Следующий", "Еще раз", "Закрыть"};

}  // namespace

TSolvedPanel::TSolvedPanel(int32_t X, int32_t Y, tScene* Owner) : TMeForm(X, Y, 255, Owner) {
  ButtonDrawRect = new TMeFormDrawRect(PanelTexture, 180, 52);
  for (int i = 0; i < 4; i++) ButtonDrawRect->AddFrame(0, 107 + 52 * i);
  ButtonShape = new TShapeRect(162, 30);
  for (int32_t i = 0; i < 3; i++) {
    TButtonSolved* b = new TButtonSolved(0, 0, ButtonShape, ButtonDrawRect, this);
    b->Caption = kCaptions[i];
    b->Choice = i;
    Buttons[i] = b;
  }
  Layout();
}

TSolvedPanel::~TSolvedPanel() {
  FreeObjects();
  delete ButtonShape;
  delete ButtonDrawRect;
}

// The plate and the buttons below it together are centred on the form's origin.
zglTRect TSolvedPanel::Plate() const {
  const int32_t plateH = 2 * kPlateMargin + kTitleRow + kLineRow * static_cast<int32_t>(Lines.size());
  const int32_t whole = plateH + kGapToButtons + 2 * kButtonRow + kButtonRow / 2;
  return zglTRect{static_cast<float>(X - kPlateWidth / 2), static_cast<float>(Y - whole / 2),
                  static_cast<float>(kPlateWidth), static_cast<float>(plateH)};
}

void TSolvedPanel::Layout() {
  const zglTRect plate = Plate();
  const int32_t first = static_cast<int32_t>(plate.Y + plate.H) - Y + kGapToButtons;
  for (int32_t i = 0; i < 3; i++) Buttons[i]->Y = first + kButtonRow * i;
}

void TSolvedPanel::Show(std::vector<std::string> ALines, bool HasNext) {
  Lines = std::move(ALines);
  Layout();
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
  if (Chosen == kNone) return clicked;
  Visible = false;
  const std::function<void()>& then = Chosen == kNext ? OnNext : Chosen == kAgain ? OnAgain : OnClose;
  if (then) {
    const std::function<void()> run = then;  // a callback may rewire the panel
    run();
  }
  return clicked;
}

void TButtonSolved::Click() {
  if (TSolvedPanel* p = dynamic_cast<TSolvedPanel*>(Form)) p->Chosen = Choice;
}
