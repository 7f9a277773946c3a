/*
 * Builds the name-and-task panel as a form with two text fields and two wide buttons, and runs it
 * as the owner's overlay. Open remembers the overlay it covers, fills the fields and starts text
 * input. Update lets the buttons record Chosen, then acts on that choice or on the focused field's
 * keys. Accept and Cancel both go through Close, which stops text input and hands the overlay
 * back. The callback is taken out and cleared before Close, so it runs at most once, after the
 * panel is gone.
 */
#include "scenes/uLevelTextPanel.h"

#include <utility>

#include "scenes/uTextPlate.h"

const char* const kLevelTextTitle = "Название и задание";

namespace {

// Rows from the plate's top; the fields span the plate less its margins.
constexpr int32_t kPlateWidth = 520;
constexpr int32_t kPlateHeight = 214;
constexpr int32_t kPlateTop = -150;  // from the panel's origin
constexpr int32_t kMargin = 20;
constexpr int32_t kTitleRow = 24;
constexpr int32_t kNameLabelRow = 58, kNameFieldRow = 88;
constexpr int32_t kTaskLabelRow = 126, kTaskFieldRow = 156;
constexpr int32_t kHintRow = 194;
constexpr int32_t kFieldHeight = 32;
// The two wide buttons side by side, below the plate.
constexpr int32_t kButtonX = 95;
constexpr int32_t kButtonY = kPlateTop + kPlateHeight + 36;
const char* const kHint = "Enter - готово, Esc - отмена, Tab - другое поле";

}  // namespace

TLevelTextPanel::TLevelTextPanel(int32_t X, int32_t Y, tScene* Owner, TMeForm** AOverlay)
    : TMeForm(X, Y, 255, Owner), Overlay(AOverlay) {
  ButtonDrawRect = NewWideButtonLook();
  ButtonShape = new TShapeRect(162, 30);
  // Each field is 520 - 2 * 20 = 480 wide and centred on the panel's x, so it spans the plate less
  // its margins.
  const int32_t fieldW = kPlateWidth - 2 * kMargin;
  NameField = new TTextField(0, kPlateTop + kNameFieldRow, fieldW, kFieldHeight, kLevelTextMaxChars, this);
  TaskField = new TTextField(0, kPlateTop + kTaskFieldRow, fieldW, kFieldHeight, kLevelTextMaxChars, this);
  // A click on a field routes through Focus, which keeps both fields' Focused flags in step with
  // Focused.
  for (TTextField* f : {NameField, TaskField}) f->OnFocus = [this](TTextField& field) { Focus(&field); };
  Focused = NameField;
  const char* const captions[2] = {"Готово", "Отмена"};
  for (int32_t i = 0; i < 2; i++) {
    // The buttons sit at x -95 and +95 and at y 100 (-150 + 214 + 36), which is 36 below the
    // plate's bottom.
    TButtonLevelText* b = new TButtonLevelText(i == 0 ? -kButtonX : kButtonX, kButtonY, ButtonShape, ButtonDrawRect, this);
    b->Caption = captions[i];
    b->Choice = i;
  }
}

TLevelTextPanel::~TLevelTextPanel() {
  FreeObjects();
  delete ButtonShape;
  delete ButtonDrawRect;
}

zglTRect TLevelTextPanel::Plate() const {
  return zglTRect{static_cast<float>(X - kPlateWidth / 2), static_cast<float>(Y + kPlateTop),
                  static_cast<float>(kPlateWidth), static_cast<float>(kPlateHeight)};
}

void TLevelTextPanel::Open(const std::string& Name, const std::string& Task, TAccept AOnAccept) {
  // Reopening while the panel is already the visible overlay keeps the old Previous, so that
  // closing never restores the panel to itself.
  if (!(*Overlay == this && Visible)) Previous = *Overlay;
  OnAccept = std::move(AOnAccept);
  NameField->Reset(Name);
  TaskField->Reset(Task);
  Focus(NameField);
  // The buttons' hover, press and fade state is cleared so that none shows pressed or lit from the
  // last time the panel was open.
  for (TMeFormObject* o : Objects) {
    o->Fade = 0;
    o->Hover = o->Clicked = o->Active = false;
    o->PressTimer = 0;
  }
  Chosen = kNone;
  key_BeginText();
  Visible = true;
  *Overlay = this;
}

void TLevelTextPanel::Focus(TTextField* Field) {
  Focused = Field;
  NameField->Focused = Field == NameField;
  TaskField->Focused = Field == TaskField;
  Field->Blink = 0;
}

void TLevelTextPanel::Close() {
  key_EndText();
  Visible = false;
  if (*Overlay == this) *Overlay = Previous;
  Previous = nullptr;
}

void TLevelTextPanel::Accept() {
  const std::string name = NameField->Line.Text(), task = TaskField->Line.Text();
  // The callback is moved out before Close. If the callback opens the panel again, the new
  // callback it sets is not wiped.
  const TAccept then = std::move(OnAccept);
  OnAccept = nullptr;
  Close();
  if (then) then(name, task);
}

void TLevelTextPanel::Cancel() {
  OnAccept = nullptr;
  Close();
}

void TLevelTextPanel::Draw() {
  const zglTRect plate = Plate();
  DrawTextPlate(plate);
  const float left = plate.X + kMargin;
  DrawPlateText(kLevelTextTitle, static_cast<float>(X), plate.Y + kTitleRow, kPlateTitleColor);
  DrawPlateTextFrom("Название", left, plate.Y + kNameLabelRow, kPlateTextColor);
  DrawPlateTextFrom("Задание", left, plate.Y + kTaskLabelRow, kPlateTextColor);
  DrawPlateText(kHint, static_cast<float>(X), plate.Y + kHintRow, kPlateQuietColor);
  TMeForm::Draw();
}

bool TLevelTextPanel::Update(int32_t MouseX, int32_t MouseY) {
  // Chosen is cleared before the form's update, so it holds only a click made in this update.
  Chosen = kNone;
  const bool clicked = TMeForm::Update(MouseX, MouseY);
  NameField->Tick();
  TaskField->Tick();
  if (Chosen == kAccept) {
    Accept();
  } else if (Chosen == kCancel || key_Press(K_ESCAPE)) {
    Cancel();
  } else {
    // What was typed in this update counts before Enter takes it.
    Focused->Keys();
    // Tab swaps focus between the two fields; Focus also restarts the caret's blink.
    if (key_Press(K_TAB)) Focus(Focused == NameField ? TaskField : NameField);
    if (key_Press(K_RETURN) || key_Press(K_KP_ENTER)) Accept();
  }
  return clicked;
}

void TButtonLevelText::Click() {
  if (TLevelTextPanel* p = dynamic_cast<TLevelTextPanel*>(Form)) p->Chosen = Choice;
}
