/*
 * Measures and draws the interface's small plates. LabelWidth gives the width the caller turns
 * into a box (NameBox, for example), and DrawLabel fills that box, outlines it and writes the text
 * in MenuFont.
 */
#include "editor/uLabel.h"

#include "toolkit/uMeForm.h"

namespace {

constexpr uint32_t kPlateColor = 0xF2EFE6;  // the buttons' light face
constexpr uint8_t kPlateAlpha = 235;
constexpr uint32_t kEdgeColor = 0x202020;
constexpr uint32_t kTextColor = 0x050505;

}  // namespace

// The text's width plus padding on both sides: text 100 wide gives a plate 112 wide.
float LabelWidth(const std::string& text) { return text_GetWidth(MenuFont, text.c_str(), 0.0f) + 2 * kLabelPadding; }

void DrawLabel(const zglTRect& box, const std::string& text) {
  pr2d_Rect(box.X, box.Y, box.W, box.H, kPlateColor, kPlateAlpha, PR2D_FILL);
  pr2d_Rect(box.X, box.Y, box.W, box.H, kEdgeColor, 160, 0);
  // The text starts one padding in from the left and is centred vertically on the box's middle.
  text_DrawEx(MenuFont, box.X + kLabelPadding, box.Y + box.H / 2, 1.0f, 0.0f, text.c_str(), 255, kTextColor,
              TEXT_VALIGN_CENTER);
}
