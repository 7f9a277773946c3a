#include "scenes/uNotice.h"

TNotice::TNotice(int32_t AX, int32_t AY) : X(AX), Y(AY) {
  // The wide buttons' plain frame.
  Background = new TMeDrawRect(PanelTexture, 180, 52);
  Background->AddFrame(0, 107);
}

TNotice::~TNotice() { delete Background; }

void TNotice::Show(const std::string& AText) {
  Text = AText;
  TicksLeft = kTicks;
}

void TNotice::Tick() {
  if (TicksLeft > 0) TicksLeft--;
}

void TNotice::Draw() const {
  if (TicksLeft <= 0) return;
  const uint8_t alpha =
      TicksLeft >= kFadeTicks ? 255 : static_cast<uint8_t>(255 * TicksLeft / kFadeTicks);
  Background->DrawFrame(X, Y, 0, 0, alpha);
  DrawCaption(Text, X, Y, alpha);
}
