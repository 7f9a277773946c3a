// The names of the editor's buttons, shown beside a button once the mouse has
// rested on it for half a second.
#pragma once

#include <cstdint>
#include <string>

#include "shell/uZenGL.h"

class TEditor;
class TMeForm;
class TMeFormObject;

// Updates of 15 ms the mouse rests before a name shows: half a second.
constexpr int32_t kHoverRestTicks = 34;
// Moving further than this from where it came to rest starts the wait again.
constexpr int32_t kHoverJitter = 3;

// The Russian name of one of the editor's buttons, or "" for a button that
// shows its own caption (the "Меню" button) or is none of the editor's.
std::string ButtonName(const TMeFormObject& button);

// Where a name of the given plate width goes: beside the button, on the side
// away from the window's edge (below the play panel), clear of the button's row
// and panel, inside the window.
zglTRect NameBox(const TMeForm& form, const TMeFormObject& button, float plateWidth);

class THoverNames {
 public:
  // Once per update, before anything takes a click: which named button the
  // mouse rests on, and for how long. A press of a button hides the name.
  void Update(const TEditor& editor, int32_t mouseX, int32_t mouseY);
  // The name beside its button, once the mouse has rested long enough.
  void Draw() const;

  // The named button under the mouse, or nullptr.
  const TMeFormObject* Button() const { return Over; }
  bool Showing() const { return Over != nullptr && Rest >= kHoverRestTicks; }

 private:
  const TMeFormObject* Over = nullptr;
  const TMeForm* OverForm = nullptr;
  int32_t Rest = 0;
  int32_t RestX = 0, RestY = 0;
};
