#include "scenes/uMenuButton.h"

TButtonEM::TButtonEM(int32_t X, int32_t Y, TMeFormShape* Shape, TMeFormDrawRect* DrawRect, TMeForm* Form)
    : TMeFormObject(X, Y, Shape, DrawRect, Form) {}

void TButtonEM::Draw(int32_t DX, int32_t DY, uint8_t Alpha) {
  TMeFormObject::Draw(DX, DY, Alpha);
  DrawCaption(Caption, X + DX, Y + DY, Alpha);
}

void TButtonEMClose::Click() {
  if (Form) Form->Visible = false;
}
