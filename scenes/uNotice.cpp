#include "scenes/uNotice.h"

namespace {

// The room the text keeps from either end of the picture, whose rounded ends
// lie some pixels inside it.
constexpr float kTextMargin = 24.0f;
// A longer text stretches the picture's middle; its rounded ends keep this width.
constexpr float kEndWidth = 20.0f;

}  // namespace

TNotice::TNotice(int32_t AX, int32_t AY) : X(AX), Y(AY) {
  // The wide buttons' plain frame.
  Background = new TMeDrawRect(PanelTexture, 180, 52);
  Background->AddFrame(0, 107);
}

TNotice::~TNotice() { delete Background; }

void TNotice::Show(const std::string& AText, int32_t Ticks) {
  Text = AText;
  TicksLeft = Ticks;
}

void TNotice::Tick() {
  if (TicksLeft > 0) TicksLeft--;
}

void TNotice::Draw() const {
  if (TicksLeft <= 0) return;
  const uint8_t alpha =
      TicksLeft >= kFadeTicks ? 255 : static_cast<uint8_t>(255 * TicksLeft / kFadeTicks);
  const float w = text_GetWidth(MenuFont, Text.c_str(), 0.0f) + 2 * kTextMargin;
  if (w <= static_cast<float>(Background->W)) {
    Background->DrawFrame(X, Y, 0, 0, alpha);
  } else {
    // The picture's two ends, and its middle stretched between them.
    const zglTRect frame = Background->Frames[0];
    const float left = static_cast<float>(X) - w / 2, top = static_cast<float>(Y + Background->OffY);
    const zglTRect ends[2] = {{frame.X, frame.Y, kEndWidth, frame.H},
                              {frame.X + frame.W - kEndWidth, frame.Y, kEndWidth, frame.H}};
    const zglTRect middle = {frame.X + kEndWidth, frame.Y, frame.W - 2 * kEndWidth, frame.H};
    csprite2d_Draw(PanelTexture, left, top, kEndWidth, frame.H, 0, &ends[0], alpha, FX_BLEND);
    csprite2d_Draw(PanelTexture, left + kEndWidth, top, w - 2 * kEndWidth, frame.H, 0, &middle, alpha, FX_BLEND);
    csprite2d_Draw(PanelTexture, left + w - kEndWidth, top, kEndWidth, frame.H, 0, &ends[1], alpha, FX_BLEND);
  }
  DrawCaption(Text, X, Y, alpha);
}
