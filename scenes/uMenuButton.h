// The menus' wide button with a caption, which every panel over the editor
// uses (the editor menu, the level list, the question), and the button that
// closes the form it sits on.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/uMeForm.h"

// A wide button with a caption centred on it.
class TButtonEM : public TMeFormObject {
 public:
  TButtonEM(int32_t X, int32_t Y, TMeFormShape* Shape, TMeFormDrawRect* DrawRect, TMeForm* Form);
  void Draw(int32_t DX, int32_t DY, uint8_t Alpha) override;

  std::string Caption;
};

// The look of the wide buttons: their four 180 x 52 frames in the panels'
// texture. The caller owns it.
TMeFormDrawRect* NewWideButtonLook();

// Hides the form it sits on (the editor menu or the level list).
class TButtonEMClose : public TButtonEM {
 public:
  using TButtonEM::TButtonEM;
  void Click() override;
};
