// The offscreen target, for benchmarks and tests: frames drawn as a window's
// are, by SDL's software renderer into a picture in memory, with no window
// and no main loop.
#include <SDL2/SDL_image.h>

#include "engine/zengl_frame.h"
#include "engine/zengl_soft.h"
#include "engine/zengl_state.h"
#include "engine/zengl_window.h"

using zengl::E;

ZGL_API bool zgl_OpenOffscreen(uint16_t Width, uint16_t Height) {
  zengl::Engine& e = E();
  zengl::Window& w = e.win;
  if (e.app.running || w.window || w.renderer || Width == 0 || Height == 0) return false;
  if (SDL_Init(0) != 0) return false;
  IMG_Init(IMG_INIT_PNG);
  w.width = Width;
  w.height = Height;
  // The pixel format of SDL's own window framebuffers (X11 at 24 bits, the
  // dummy driver), so the software renderer takes the paths a window gets.
  w.canvas = SDL_CreateRGBSurfaceWithFormat(0, Width, Height, 32, SDL_PIXELFORMAT_RGB888);
  if (w.canvas) w.renderer = SDL_CreateSoftwareRenderer(w.canvas);
  if (!w.renderer) {
    zengl::AbandonTarget("offscreen target");
    return false;
  }
  zengl::SoftPathOpened();
  return true;
}

namespace {

bool OffscreenOpen() {
  const zengl::Window& w = E().win;
  return w.canvas && w.renderer && !w.window;
}

}  // namespace

ZGL_API bool zgl_RenderOffscreen() {
  if (!OffscreenOpen()) return false;
  zengl::RenderFrame(false);
  return true;
}

ZGL_API bool zgl_RenderOffscreenChanges() {
  if (!OffscreenOpen()) return false;
  zengl::RenderFrame(true);
  return true;
}

ZGL_API const void* zgl_OffscreenPixels() { return OffscreenOpen() ? E().win.canvas->pixels : nullptr; }

ZGL_API void zgl_CloseOffscreen() {
  if (!OffscreenOpen()) return;
  zengl::ReleaseTarget();
}
