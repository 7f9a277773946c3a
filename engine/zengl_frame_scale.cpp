// A window drawn by the GPU, of another size than the game's: the frame is
// drawn into a picture of the game's size, then copied into the window's
// view of it. (The software window scales as it presents, zengl_soft_window.)
#include <cstdio>

#include "engine/zengl_frame.h"
#include "engine/zengl_state.h"

namespace zengl {

bool BeginScaledFrame(ZglView& View) {
  Engine& e = E();
  Frame& f = e.frame;
  const Window& win = e.win;
  int w, h;
  if (!win.window || win.canvas || f.targetFailed || SDL_GetRendererOutputSize(win.renderer, &w, &h) != 0) return false;
  View = zglFitView(w, h, win.width, win.height);
  if (zglViewIsIdentity(View, win.width, win.height)) return false;
  if (!f.target) {
    Uint32 format = SDL_GetWindowPixelFormat(win.window);
    if (format == SDL_PIXELFORMAT_UNKNOWN) format = SDL_PIXELFORMAT_ARGB8888;
    f.target = SDL_CreateTexture(win.renderer, format, SDL_TEXTUREACCESS_TARGET, win.width, win.height);
    if (f.target) SDL_SetTextureScaleMode(f.target, SDL_ScaleModeLinear);
  }
  if (!f.target || SDL_SetRenderTarget(win.renderer, f.target) != 0) {
    // Unscaled from now on; the mouse maps as drawing then does.
    fprintf(stderr, "ZenGL: cannot scale the picture to the window: %s\n", SDL_GetError());
    f.targetFailed = true;
    return false;
  }
  return true;
}

void ShowScaledFrame(const ZglView& View) {
  Engine& e = E();
  SDL_Renderer* renderer = e.win.renderer;
  SDL_SetRenderTarget(renderer, nullptr);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_SetTextureBlendMode(e.frame.target, SDL_BLENDMODE_NONE);
  const SDL_Rect dst{View.X, View.Y, View.W, View.H};
  SDL_RenderCopy(renderer, e.frame.target, nullptr, &dst);
  e.frame.renderCalls++;
}

}  // namespace zengl
