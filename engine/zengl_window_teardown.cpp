// The end of a main loop or of an offscreen target, or of one that could not
// be opened: what was drawn with is freed, then the renderer and what it drew
// into, and SDL shuts down.
#include <SDL2/SDL_image.h>

#include <cstdio>

#include "engine/zengl_frame.h"
#include "engine/zengl_soft.h"
#include "engine/zengl_state.h"
#include "engine/zengl_textures.h"
#include "engine/zengl_window.h"

namespace zengl {

void AbandonTarget(const char* What) {
  fprintf(stderr, "ZenGL: cannot open the %s: %s\n", What, SDL_GetError());
  Window& w = E().win;
  if (w.window) SDL_DestroyWindow(w.window);
  if (w.canvas) SDL_FreeSurface(w.canvas);
  w.window = nullptr;
  w.canvas = nullptr;
  IMG_Quit();
  SDL_Quit();
}

void ReleaseTarget() {
  Engine& e = E();
  e.frame.batch.Discard();
  FreeTextures();
  FreeAtlas();
  FreeShadeTiles();
  FreeFrame();
  Window& w = e.win;
  SDL_DestroyRenderer(w.renderer);
  if (w.window) SDL_DestroyWindow(w.window);
  if (w.canvas) SDL_FreeSurface(w.canvas);
  w.renderer = nullptr;
  w.window = nullptr;
  w.canvas = nullptr;
  e.softWindow = SoftWindow{};
  IMG_Quit();
  SDL_Quit();
}

}  // namespace zengl
