// The window: the options the game sets before the main loop, and opening it
// with the software path or the GPU's (engine/zgl_renderer_choice has why).
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstdio>

#include "engine/zengl_input.h"
#include "engine/zengl_soft.h"
#include "engine/zengl_state.h"
#include "engine/zengl_window.h"
#include "engine/zgl_renderer_choice.h"

using zengl::E;

namespace zengl {

namespace {

// Which way to draw into the window: the software path unless GL is known to
// be a GPU.
bool ChooseSoftware(ZglRendererChoice Choice, bool Probing) {
  if (Choice != ZglRendererChoice::Auto) return Choice == ZglRendererChoice::Software;
  return !Probing || zglIsSoftwareRasteriser(AwaitGlProbe().c_str());
}

// GL is asked (in a child process) only when a display could give it: not
// with SDL's dummy and offscreen drivers.
bool MayHaveGl() {
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (asked && (SDL_strcasecmp(asked, "dummy") == 0 || SDL_strcasecmp(asked, "offscreen") == 0)) return false;
  const char* x11 = SDL_getenv("DISPLAY");
  const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

// SDL will draw on X11 (its first choice): DISPLAY is set, and no other
// driver was asked for.
bool OnX11() {
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  const char* x11 = SDL_getenv("DISPLAY");
  return x11 && *x11 && (!asked || !*asked || SDL_strcasecmp(asked, "x11") == 0);
}

}  // namespace

bool OpenWindow() {
  Window& w = E().win;
  // Closing the window is a question for the game (SYS_CLOSE_QUERY), not a
  // quit of its own; SDL_QUIT is then left to signals and the system.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // The software window's surface is plain memory shown by the window system;
  // SDL would otherwise make it a texture of a GL renderer of its own.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  const ZglRendererChoice choice = zglRendererChoiceOf(SDL_getenv(kZglRendererVariable));
  // Forked before SDL has a display connection here; it runs while SDL starts.
  const bool probing = choice == ZglRendererChoice::Auto && MayHaveGl() && StartGlProbe(OnX11());
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    fprintf(stderr, "ZenGL: cannot initialise SDL: %s\n", SDL_GetError());
    if (probing) AwaitGlProbe();
    return false;
  }
  // With no display SDL falls back to its invisible offscreen driver, and the
  // game would run on with no window to show; unless that driver was asked for
  // by name, say so and return as for any window that cannot be opened.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (driver && (!asked || !*asked) && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
    fprintf(stderr, "ZenGL: cannot open the window: no display\n");
    if (probing) AwaitGlProbe();
    SDL_Quit();
    return false;
  }
  IMG_Init(IMG_INIT_PNG);
  const bool software = ChooseSoftware(choice, probing);
  // Opened at the size asked for; the user may then resize or maximise it,
  // and the picture scales to fit.
  Uint32 windowFlags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | (w.fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  w.window = SDL_CreateWindow(w.caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w.width, w.height,
                              windowFlags);
  if (w.window) {
    // Either way falls back on the other.
    if (software) OpenSoftWindow();
    const Uint32 vsync = w.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    if (!w.renderer) w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_ACCELERATED | vsync);
    if (!w.renderer && !software) OpenSoftWindow();
  }
  if (!w.window || !w.renderer) {
    AbandonTarget("window");
    return false;
  }
  SDL_SetWindowMinimumSize(w.window, std::max(1, w.width / 4), std::max(1, w.height / 4));
  SoftPathOpened();
  PaceToDisplay();
  SDL_ShowCursor(w.showCursor ? SDL_ENABLE : SDL_DISABLE);
  ApplyTextInput();
  return true;
}

}  // namespace zengl

ZGL_API void scr_SetOptions(uint16_t Width, uint16_t Height, uint16_t Refresh, bool FullScreen, bool VSync) {
  zengl::Window& w = E().win;
  // Refresh is the desktop's whatever is asked: SDL has no per-window refresh in windowed mode.
  if (Width > 0) w.width = Width;
  if (Height > 0) w.height = Height;
  w.fullScreen = FullScreen;
  w.vsync = VSync;
  if (w.window) SDL_SetWindowSize(w.window, w.width, w.height);
}

ZGL_API void wnd_ShowCursor(bool Show) {
  zengl::Window& w = E().win;
  w.showCursor = Show;
  if (w.window) SDL_ShowCursor(Show ? SDL_ENABLE : SDL_DISABLE);
}

ZGL_API void wnd_SetCaption(const char* Caption) {
  zengl::Window& w = E().win;
  w.caption = Caption ? Caption : "";
  if (w.window) SDL_SetWindowTitle(w.window, w.caption.c_str());
}

ZGL_API bool wnd_FullScreen() {
  const zengl::Window& w = E().win;
  if (w.window) return (SDL_GetWindowFlags(w.window) & SDL_WINDOW_FULLSCREEN) != 0;
  return w.fullScreen;
}
