// A frame from the game's drawing to the screen, and the counters of what
// frames cost.
#include <utility>

#include "engine/zengl_frame.h"
#include "engine/zengl_state.h"

using zengl::E;

namespace zengl {

namespace {

// Even an unchanged window is drawn again this often, in case something
// outside the engine's sight spoiled it.
constexpr double kRedrawAnywayMs = 500;

// The frame just recorded would draw what the window shows already: it
// records what the frame on screen did, nothing else has changed, and the
// picture on screen is recent.
bool LooksAsShown(const Frame& f, double Now) {
  return !f.redraw && !f.begun && Now - f.shownAtMs < kRedrawAnywayMs && f.record == f.shown;
}

}  // namespace

void RenderFrame(bool MayKeep) {
  Engine& e = E();
  Frame& f = e.frame;
  RecordFrame();
  const double now = NowMs();
  if (MayKeep && LooksAsShown(f, now)) return;
  ReplayFrame();
  if (f.scaled) ShowScaledFrame(f.view);
  SDL_RenderPresent(e.win.renderer);
  f.renderCallsLastFrame = f.renderCalls;
  std::swap(f.record, f.shown);
  f.shownAtMs = now;
  f.redraw = false;
  f.framesShown++;
}

void FreeFrame() {
  Frame& f = E().frame;
  if (f.target) SDL_DestroyTexture(f.target);
  f.target = nullptr;
  f.targetFailed = false;
  // The records name textures that are gone.
  f.record.Clear();
  f.shown.Clear();
  f.redraw = true;
}

}  // namespace zengl

ZGL_API int zgl_RenderCallsLastFrame() { return E().frame.renderCallsLastFrame; }

ZGL_API uint64_t zgl_FramesShown() { return E().frame.framesShown; }
