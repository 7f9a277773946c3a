// The editor's panels and buttons around the level's field: the play panel and
// the properties panel, the palette's tools, delete, the steppers, play, pause
// and stop, the options and "Меню". Each reaches the editor through its
// Editor (the "Меню" button through its form's owner).
#pragma once

#include <cstdint>
#include <string>

#include "scenes/uMenuButton.h"
#include "toolkit/uMeForm.h"

class TEditor;
class TMapObjProt;

// A form with a background picture centred on its origin.
class TMeFormPanel : public TMeForm {
 public:
  // Alpha 255 and no owner; the editor sets Background afterwards.
  TMeFormPanel(int32_t X, int32_t Y);
  void Draw() override;

  TMeDrawRect* Background = nullptr;  // not owned
};

// The properties panel; it also prints the selected object's angle and size.
class TMeFormEd : public TMeFormPanel {
 public:
  using TMeFormPanel::TMeFormPanel;
  void Draw() override;

  // The panel's rows, relative to its origin: angle, width and height
  // together, width, height. Each row has its two steppers; the angle, the
  // width and the height are printed at kNumberX between them.
  static constexpr int32_t kAngleRow = -93, kSizeRow = -47, kWidthRow = -3, kHeightRow = 43;
  static constexpr int32_t kNumberX = 18;

  TEditor* Editor = nullptr;
};

// A palette tool: hangs its prototype at the cursor, or without one is the
// selection tool.
class TButton : public TMeFormObject2 {
 public:
  TButton(int32_t X, int32_t Y, TMeFormShape* Shape, TMeFormDrawRect* DrawRect, TMeForm* Form);
  void Click() override;
  bool IsActive() override;

  TMapObjProt* Proto = nullptr;
  TEditor* Editor = nullptr;
};

// Deletes the selected level object or rope.
class TButtonDel : public TMeFormObject2 {
 public:
  TButtonDel(int32_t X, int32_t Y, TMeFormShape* Shape, TMeFormDrawRect* DrawRect, TMeForm* Form);
  void Click() override;

  TEditor* Editor = nullptr;
};

// A stepper for angle (1), width and height (2), width (3) or height (4).
class TButtonE : public TMeFormObject2 {
 public:
  TButtonE(int32_t Prop, int32_t Delta, int32_t X, int32_t Y, TMeFormShape* Shape, TMeFormDrawRect* DrawRect,
           TMeDrawRect* Icon, int32_t IconFrame, TMeForm* Form);
  void Click() override;

  TEditor* Editor = nullptr;
  int32_t Delta;
  int32_t Prop;
};

// Play or resume (1), pause (2), stop (3).
class TButtonP : public TMeFormObject2 {
 public:
  TButtonP(int32_t Mode, int32_t X, int32_t Y, TMeFormShape* Shape, TMeFormDrawRect* DrawRect, TMeDrawRect* Icon,
           int32_t IconFrame, TMeForm* Form);
  void Click() override;
  bool IsActive() override;

  TEditor* Editor = nullptr;
  int32_t Mode;
};

// Shows and sets one option of the selected object: dynamic (1), black (2),
// white (3), mirror (4), interactive (5).
class TButtonOpt : public TMeFormObject {
 public:
  TButtonOpt(const std::string& Caption, int32_t Option, int32_t X, int32_t Y, TMeFormShape* Shape,
             TMeFormDrawRect* DrawRect, TMeDrawRect* Check, TMeForm* Form);
  void Click() override;
  void Draw(int32_t DX, int32_t DY, uint8_t Alpha) override;
  bool IsActive() override;

  TMeDrawRect* Check;  // not owned
  TEditor* Editor = nullptr;
  int32_t Option;
  std::string Caption;
};

// "Меню": opens the editor menu as the overlay.
class TButtonShowMenu : public TButtonEM {
 public:
  using TButtonEM::TButtonEM;
  void Click() override;
};
