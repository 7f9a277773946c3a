// Drawing a frame's record to the renderer: its batches of triangles, and
// its large fills; whole, or clipped to the damage.
#include "engine/zengl_frame.h"
#include "engine/zengl_soft.h"
#include "engine/zengl_state.h"

namespace zengl {

namespace {

// One recorded batch of triangles to the renderer.
void DrawGeometry(void* texture, bool blend, const SDL_Vertex* v, int nv, const int* idx, int ni) {
  Engine& e = E();
  SDL_Renderer* renderer = e.win.renderer;
  if (!renderer) return;
  SDL_Texture* t = static_cast<SDL_Texture*>(texture);
  // Untextured geometry blends by the renderer's draw mode, which SDL starts at "none":
  // without setting it every primitive would ignore its alpha.
  SDL_BlendMode mode = blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
  if (t)
    SDL_SetTextureBlendMode(t, mode);
  else
    SDL_SetRenderDrawBlendMode(renderer, mode);
  SDL_RenderGeometry(renderer, t, v, nv, idx, ni);
  e.frame.renderCalls++;
}

}  // namespace

void ReplayFrame() {
  Engine& e = E();
  Frame& f = e.frame;
  if (!f.begun) {
    f.begun = true;
    f.scaled = BeginScaledFrame(f.view);
    SDL_SetRenderDrawColor(e.win.renderer, 0, 0, 0, 255);
    SDL_RenderClear(e.win.renderer);
  }
  f.record.Replay(DrawGeometry, FillLarge);
}

void ReplayWithin(const std::vector<SDL_Rect>& Rects) {
  Engine& e = E();
  Frame& f = e.frame;
  SDL_Renderer* renderer = e.win.renderer;
  for (const SDL_Rect& r : Rects) {
    SDL_RenderSetClipRect(renderer, &r);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderFillRect(renderer, &r);
    f.record.ReplayWithin(r, f.clipped, DrawGeometry, FillLarge);
  }
  SDL_RenderSetClipRect(renderer, nullptr);
}

void DrawQueuedNow() {
  Frame& f = E().frame;
  f.batch.Flush();
  ReplayFrame();
  f.redraw = true;
}

}  // namespace zengl
