// The editor menu: four caption buttons over the editor's level, and below
// them "Играть", which leads a player to the levels, and the button for the
// level's name and task.
#pragma once

#include <cstdint>

#include "scenes/uMenuButton.h"
#include "toolkit/uMeForm.h"

class TEditor;

class TEditorMenu : public TMeForm {
 public:
  // Not the form's virtual constructor: a fixed alpha, and the editor as owner.
  TEditorMenu(int32_t X, int32_t Y, TEditor* Owner);
  ~TEditorMenu() override;
  TEditorMenu(const TEditorMenu&) = delete;
  TEditorMenu& operator=(const TEditorMenu&) = delete;

  TEditor* Editor;  // the same object as Owner

 private:
  // Shared by the four buttons; the menu is the only one that frees them.
  TShapeRect* ButtonShape;
  TMeFormDrawRect* ButtonDrawRect;
};

// Empties the editor's level; the menu stays.
class TButtonEMNew : public TButtonEM {
 public:
  using TButtonEM::TButtonEM;
  void Click() override;
};

// Shows the level list in save mode and hands it the overlay.
class TButtonEMSave : public TButtonEM {
 public:
  using TButtonEM::TButtonEM;
  void Click() override;
};

// Shows the level list in open mode and hands it the overlay.
class TButtonEMOpen : public TButtonEM {
 public:
  using TButtonEM::TButtonEM;
  void Click() override;
};

// Opens the first level not yet solved; the menu closes.
class TButtonEMPlay : public TButtonEM {
 public:
  using TButtonEM::TButtonEM;
  void Click() override;
};

// Opens the panel for the level's name and task over the menu.
class TButtonEMLevelText : public TButtonEM {
 public:
  using TButtonEM::TButtonEM;
  void Click() override;
};
