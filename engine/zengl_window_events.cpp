// The window's events: closing, full screen, the display it is on, and what
// makes its picture need drawing again. Input events go on to the input.
#include <cstdio>

#include "engine/zengl_input.h"
#include "engine/zengl_state.h"
#include "engine/zengl_window.h"

namespace zengl {

namespace {

// Full screen on the window's display, or back to the window it was.
void ToggleFullScreen() {
  SDL_Window* window = E().win.window;
  if (!window) return;
  const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
  if (SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
    fprintf(stderr, "ZenGL: cannot switch full screen: %s\n", SDL_GetError());
  else
    E().win.fullScreen = !full;  // what wnd_FullScreen answers once the window is gone
}

void HandleWindowEvent(const SDL_WindowEvent& ev) {
  Engine& e = E();
  // Shown, uncovered, resized, moved: the window's picture may need drawing again.
  e.frame.redraw = true;
  if (ev.event == SDL_WINDOWEVENT_CLOSE) {
    if (e.app.onCloseQuery)
      e.app.onCloseQuery();
    else
      e.app.running = false;
  }
  // Moved to another display, or full screen on one: its refresh may differ.
  if (ev.event == SDL_WINDOWEVENT_MOVED || ev.event == SDL_WINDOWEVENT_DISPLAY_CHANGED ||
      ev.event == SDL_WINDOWEVENT_SIZE_CHANGED)
    PaceToDisplay();
}

}  // namespace

ZglView WindowView() {
  const Engine& e = E();
  int w = 0, h = 0;
  if (e.win.window && !e.frame.targetFailed) SDL_GetWindowSize(e.win.window, &w, &h);
  return zglFitView(w, h, e.win.width, e.win.height);
}

void PaceToDisplay() {
  Engine& e = E();
  SDL_DisplayMode mode{};
  const int display = e.win.window ? SDL_GetWindowDisplayIndex(e.win.window) : -1;
  e.app.pacer.SetRate(display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0);
}

void HandleEvent(const SDL_Event& ev) {
  switch (ev.type) {
    case SDL_QUIT:
      // From a signal (SDL turns SIGTERM and SIGINT into this) or the system:
      // nobody is asked.
      E().app.running = false;
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      E().frame.redraw = true;
      break;
    case SDL_WINDOWEVENT:
      HandleWindowEvent(ev.window);
      break;
    case SDL_DISPLAYEVENT:
      PaceToDisplay();
      break;
    case SDL_KEYDOWN:
      if (!ev.key.repeat && ev.key.keysym.scancode == SDL_SCANCODE_F11) ToggleFullScreen();
      HandleInputEvent(ev);
      break;
    default:
      HandleInputEvent(ev);
      break;
  }
}

}  // namespace zengl
