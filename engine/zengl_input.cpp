// The input: mouse and keyboard state and the typed text from SDL's events, as
// the table reads them.
#include "engine/zengl_input.h"

#include "engine/zengl_state.h"
#include "engine/zengl_window.h"

using zengl::E;

namespace zengl {

namespace {

int ButtonIndex(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_MIDDLE: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    default: return -1;
  }
}

// A mouse event's window point as the game pixel under it.
void MouseToGame(int X, int Y) {
  Engine& e = E();
  zglViewToGame(WindowView(), e.win.width, e.win.height, X, Y, e.input.mouseX, e.input.mouseY);
}

void HandleButton(const SDL_MouseButtonEvent& ev) {
  Engine& e = E();
  Input& in = e.input;
  MouseToGame(ev.x, ev.y);
  int b = ButtonIndex(ev.button);
  if (b < 0) return;
  // A press sets both; a release clears only the held state, so a press
  // and release between two updates is still seen as a click.
  if (ev.type == SDL_MOUSEBUTTONDOWN) {
    // A press on a bar beside the scaled picture is on no game pixel.
    if (in.mouseX < 0 || in.mouseY < 0 || in.mouseX >= e.win.width || in.mouseY >= e.win.height) return;
    in.mouseDown[b] = true;
    in.mouseClick[b] = true;
  } else {
    in.mouseDown[b] = false;
  }
}

// The flag for KeyCode in one of the key tables; Shift and Ctrl are either side.
template <class T>
T KeyIn(const T* table, uint8_t KeyCode) {
  if (KeyCode == K_SHIFT) return table[SDL_SCANCODE_LSHIFT] | table[SDL_SCANCODE_RSHIFT];
  if (KeyCode == K_CTRL) return table[SDL_SCANCODE_LCTRL] | table[SDL_SCANCODE_RCTRL];
  return table[KeyCode];
}

// The modifiers held now, by the events seen so far.
uint8_t HeldModifiers(const Input& in) {
  return static_cast<uint8_t>((KeyIn(in.keyDown, K_SHIFT) ? KEY_MOD_SHIFT : 0) |
                              (KeyIn(in.keyDown, K_CTRL) ? KEY_MOD_CTRL : 0));
}

void HandleKey(const SDL_KeyboardEvent& ev) {
  Input& in = E().input;
  int sc = ev.keysym.scancode;
  if (sc < 0 || sc >= SDL_NUM_SCANCODES) return;
  bool down = ev.type == SDL_KEYDOWN;
  if (down && !ev.repeat) in.keyPress[sc] = true;
  if (down) {
    in.keyRepeat[sc] = true;
    // Read at the next update, the modifiers may have been let go already.
    in.keyMods[sc] = HeldModifiers(in);
  }
  in.keyDown[sc] = down;
}

}  // namespace

void HandleInputEvent(const SDL_Event& ev) {
  switch (ev.type) {
    case SDL_MOUSEMOTION:
      MouseToGame(ev.motion.x, ev.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      HandleButton(ev.button);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      HandleKey(ev.key);
      break;
    case SDL_TEXTINPUT:
      // Text that was on its way when the game stopped asking is dropped.
      if (E().input.textOn) E().input.text += ev.text.text;
      break;
    default:
      break;
  }
}

void ApplyTextInput() {
  if (E().input.textOn)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

}  // namespace zengl

ZGL_API int32_t mouse_X() { return E().input.mouseX; }
ZGL_API int32_t mouse_Y() { return E().input.mouseY; }

ZGL_API bool mouse_Down(uint8_t Button) { return Button < 3 && E().input.mouseDown[Button]; }
ZGL_API bool mouse_Click(uint8_t Button) { return Button < 3 && E().input.mouseClick[Button]; }

ZGL_API bool key_Down(uint8_t KeyCode) { return zengl::KeyIn(E().input.keyDown, KeyCode); }
ZGL_API bool key_Press(uint8_t KeyCode) { return zengl::KeyIn(E().input.keyPress, KeyCode); }
ZGL_API bool key_Repeat(uint8_t KeyCode) { return zengl::KeyIn(E().input.keyRepeat, KeyCode); }
ZGL_API uint8_t key_Modifiers(uint8_t KeyCode) { return zengl::KeyIn(E().input.keyMods, KeyCode); }

ZGL_API void key_ClearState() {
  for (bool& p : E().input.keyPress) p = false;
  for (bool& p : E().input.keyRepeat) p = false;
  for (uint8_t& m : E().input.keyMods) m = 0;
  E().input.text.clear();
}

ZGL_API void mouse_ClearState() {
  for (bool& c : E().input.mouseClick) c = false;
}

ZGL_API void key_BeginText() {
  zengl::Input& in = E().input;
  in.textOn = true;
  in.text.clear();
  zengl::ApplyTextInput();
}

ZGL_API void key_EndText() {
  zengl::Input& in = E().input;
  in.textOn = false;
  in.text.clear();
  zengl::ApplyTextInput();
}

ZGL_API const char* key_Text() { return E().input.text.c_str(); }
