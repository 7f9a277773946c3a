/*
 * Draws the wide caption buttons over their frame and builds their look: four 180 x 52 frames in
 * the panel texture, stacked 52 pixels apart from row 107.
 */
#include "scenes/uMenuButton.h"

TButtonEM::TButtonEM(int32_t X, int32_t Y, TMeFormShape* Shape, TMeFormDrawRect* DrawRect, TMeForm* Form)
    : TMeFormObject(X, Y, Shape, DrawRect, Form) {}

void TButtonEM::Draw(int32_t DX, int32_t DY, uint8_t Alpha) {
  TMeFormObject::Draw(DX, DY, Alpha);
  DrawCaption(Caption, X + DX, Y + DY, Alpha);
}

TMeFormDrawRect* NewWideButtonLook() {
  auto* look = new TMeFormDrawRect(PanelTexture, 180, 52);
  for (int i = 0; i < 4; i++) look->AddFrame(0, 107 + 52 * i);
  return look;
}

void TButtonEMClose::Click() {
  if (Form) Form->Visible = false;
}
