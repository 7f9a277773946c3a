/*
 * Runs a question as the owner's overlay. Ask rebuilds one button per answer, and a click only
 * stores that button's index in Chosen. Update then calls Answer, which hides the question,
 * restores the earlier overlay and clears the answers before it runs the chosen action. Because of
 * that order, an action may ask a new question.
 */
#include "scenes/uQuestion.h"

#include <utility>

namespace {

// Rows 52 pixels apart, as in the editor menu: the text on the first row.
constexpr int32_t kTextY = -100;
constexpr int32_t kFirstButtonY = -48;
constexpr int32_t kRowStep = 52;
// Light text over the dark veil.
constexpr uint32_t kTextColor = 0xFFFFFF;

}  // namespace

TQuestion::TQuestion(int32_t X, int32_t Y, tScene* Owner, TMeForm** AOverlay)
    : TMeForm(X, Y, 200, Owner), Overlay(AOverlay) {
  ButtonDrawRect = NewWideButtonLook();
  ButtonShape = new TShapeRect(162, 30);
}

TQuestion::~TQuestion() {
  FreeObjects();
  delete ButtonShape;
  delete ButtonDrawRect;
}

void TQuestion::Ask(const std::string& AText, std::vector<TAnswer> AAnswers) {
  // Asking again while already showing keeps the first Previous, so the question never hands the
  // overlay back to itself.
  if (!(*Overlay == this && Visible)) Previous = *Overlay;
  Text = AText;
  Answers = std::move(AAnswers);
  Chosen = -1;
  // The old buttons are freed first, and answer i goes at y -48 + 52 * i, so the third answer sits
  // at y 56.
  FreeObjects();
  for (size_t i = 0; i < Answers.size(); i++) {
    TButtonQ* b = new TButtonQ(0, kFirstButtonY + kRowStep * static_cast<int32_t>(i), ButtonShape, ButtonDrawRect, this);
    b->Caption = Answers[i].Caption;
    b->Index = static_cast<int32_t>(i);
  }
  Visible = true;
  *Overlay = this;
}

void TQuestion::Answer(size_t index) {
  if (index >= Answers.size()) return;
  // The action is moved out before Answers is cleared, because clearing would destroy it.
  std::function<void()> action = std::move(Answers[index].Action);
  Visible = false;
  if (*Overlay == this) *Overlay = Previous;
  Previous = nullptr;
  Answers.clear();
  if (action) action();
}

void TQuestion::Cancel() {
  // With no answers, Esc does nothing.
  if (!Answers.empty()) Answer(Answers.size() - 1);
}

void TQuestion::Draw() {
  text_DrawEx(MenuFont, static_cast<float>(X), static_cast<float>(Y + kTextY), 1.0f, 0.0f, Text.c_str(), 255,
              kTextColor, TEXT_HALIGN_CENTER | TEXT_VALIGN_CENTER);
  TMeForm::Draw();
}

bool TQuestion::Update(int32_t MouseX, int32_t MouseY) {
  Chosen = -1;
  const bool clicked = TMeForm::Update(MouseX, MouseY);
  if (Chosen >= 0) Answer(static_cast<size_t>(Chosen));
  return clicked;
}

void TButtonQ::Click() {
  if (TQuestion* q = dynamic_cast<TQuestion*>(Form)) q->Chosen = Index;
}
