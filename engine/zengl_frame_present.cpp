// A frame from the game's drawing to the screen, and the counters of what
// frames cost.
#include <utility>

#include "engine/zengl_frame.h"
#include "engine/zengl_state.h"
#include "engine/zengl_window.h"

using zengl::E;

namespace zengl {

namespace {

// Even an unchanged picture is drawn whole again this often.
constexpr double kWholeEveryMs = 2000;
// Damage up to this many pixels is compared with what it was, to find a
// frame that came out as it was; larger damage hardly ever does.
constexpr long kComparedArea = 1024 * 768 / 16;

// The frame drawn to the renderer goes to the screen: the whole picture, or
// only Damage where the software window shows it.
void Present(const std::vector<SDL_Rect>* Damage) {
  Engine& e = E();
  const Window& w = e.win;
  if (!w.canvas) {
    SDL_RenderPresent(w.renderer);
    return;
  }
  SDL_RenderFlush(w.renderer);
  if (w.window) PresentSoftWindow(Damage);
}

}  // namespace

bool RenderFrame(bool OnlyChanges) {
  Engine& e = E();
  Frame& f = e.frame;
  RecordFrame();
  const double now = NowMs();
  // Part of the frame went to the renderer while it was recorded (the atlas
  // started again): it is being drawn whole already.
  bool whole = !OnlyChanges || f.redraw || f.begun, changed = true;
  if (!whole) {
    f.damage.Reset(e.win.width, e.win.height);
    zglDiffFrames(f.shown, f.record, f.damage);
    const bool due = now - f.wholeAtMs >= kWholeEveryMs;
    changed = !f.damage.Empty();
    if (!changed && !due) return false;  // the screen keeps its picture
    // A GPU's back buffer keeps nothing of the last frame.
    whole = due || !e.win.canvas;
  }
  if (whole) {
    ReplayFrame();
    if (f.scaled) ShowScaledFrame(f.view);
    Present(nullptr);
    f.redrawnLastFrame = int64_t{e.win.width} * e.win.height;
    f.wholeAtMs = now;
  } else {
    const std::vector<SDL_Rect>& rects = f.damage.Rects();
    const SDL_Surface* canvas = e.win.canvas;
    const auto* pixels = static_cast<const uint32_t*>(canvas->pixels);
    const bool compared = f.damage.Area() <= kComparedArea;
    if (compared) zglSaveRects(pixels, canvas->pitch / 4, rects, f.before);
    ReplayWithin(rects);
    SDL_RenderFlush(e.win.renderer);
    if (compared && zglSameRects(pixels, canvas->pitch / 4, rects, f.before)) {
      // Drawn again, it came out as it was: the screen keeps its picture.
      std::swap(f.record, f.shown);
      return false;
    }
    Present(&rects);
    f.redrawnLastFrame = f.damage.Area();
  }
  f.renderCallsLastFrame = f.renderCalls;
  std::swap(f.record, f.shown);
  // After the atlas started again the next frame may draw new pictures by the
  // very records of old ones on screen.
  f.redraw = e.soft.atlasRestartedFrame == f.count;
  f.framesShown++;
  return changed;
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

ZGL_API int64_t zgl_RedrawnAreaLastFrame() { return E().frame.redrawnLastFrame; }
