/*
 * Draws the panels' dark plate as a filled rectangle with its outline over it, and one line of
 * menu-font text, centred on a point or starting from X.
 */
#include "scenes/uTextPlate.h"

#include "toolkit/uMeForm.h"

void DrawTextPlate(const zglTRect& p) {
  pr2d_Rect(p.X, p.Y, p.W, p.H, kPlateColor, 255, PR2D_FILL);
  pr2d_Rect(p.X, p.Y, p.W, p.H, kPlateEdgeColor, 255, 0);
}

void DrawPlateText(const std::string& text, float X, float Y, uint32_t color) {
  text_DrawEx(MenuFont, X, Y, 1.0f, 0.0f, text.c_str(), 255, color, TEXT_HALIGN_CENTER | TEXT_VALIGN_CENTER);
}

void DrawPlateTextFrom(const std::string& text, float X, float Y, uint32_t color) {
  text_DrawEx(MenuFont, X, Y, 1.0f, 0.0f, text.c_str(), 255, color, TEXT_VALIGN_CENTER);
}
