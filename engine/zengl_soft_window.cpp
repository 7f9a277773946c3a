// The software window: SDL's software renderer draws the game's picture into
// a canvas of the game's size, which keeps it between frames, and each frame
// only the damage is copied (or scaled, when the window is of another size)
// into the window's own surface and sent to the screen. No GL is involved.
#include <algorithm>
#include <cstdio>

#include "engine/zengl_state.h"
#include "engine/zengl_window.h"
#include "engine/zgl_scale.h"

namespace zengl {

namespace {

// The window surface's pixels take the canvas's 0xXXRRGGBB as they are.
bool SameLayout(const SDL_Surface* S) {
  return S->format->BytesPerPixel == 4 && S->format->Rmask == 0x00FF0000 && S->format->Gmask == 0x0000FF00 &&
         S->format->Bmask == 0x000000FF;
}

// Window rectangle Out (inside the view) of the canvas scaled into View.
void ScaleInto(SDL_Surface* Out, const ZglView& View, const SDL_Rect& Rect) {
  Engine& e = E();
  const SDL_Surface* canvas = e.win.canvas;
  const auto* src = static_cast<const uint32_t*>(canvas->pixels);
  const int srcPitch = canvas->pitch / 4;
  if (SameLayout(Out)) {
    auto* dst = static_cast<uint32_t*>(Out->pixels) + static_cast<long>(Rect.y) * (Out->pitch / 4) + Rect.x;
    zglScaleInto(src, e.win.width, e.win.height, srcPitch, View, Rect, dst, Out->pitch / 4);
    return;
  }
  std::vector<uint32_t>& scaled = e.softWindow.scaled;
  scaled.resize(static_cast<size_t>(Rect.w) * Rect.h);
  zglScaleInto(src, e.win.width, e.win.height, srcPitch, View, Rect, scaled.data(), Rect.w);
  SDL_ConvertPixels(Rect.w, Rect.h, SDL_PIXELFORMAT_RGB888, scaled.data(), Rect.w * 4, Out->format->format,
                    static_cast<uint8_t*>(Out->pixels) + static_cast<long>(Rect.y) * Out->pitch +
                        Rect.x * Out->format->BytesPerPixel,
                    Out->pitch);
}

// Game rectangle R of the canvas into Out shown in View: the window pixels
// it touches, which are added to those to update.
void Put(SDL_Surface* Out, const ZglView& View, bool Unscaled, const SDL_Rect& R) {
  Engine& e = E();
  if (Unscaled) {
    SDL_Rect src = R, dst = R;
    SDL_BlitSurface(e.win.canvas, &src, Out, &dst);
    e.softWindow.updated.push_back(R);
    return;
  }
  const SDL_Rect o = zglViewRectOf(View, e.win.width, e.win.height, R);
  if (o.w <= 0 || o.h <= 0) return;
  ScaleInto(Out, View, o);
  e.softWindow.updated.push_back(o);
}

}  // namespace

bool OpenSoftWindow() {
  Window& w = E().win;
  if (!w.window || !SDL_GetWindowSurface(w.window)) return false;
  w.canvas = SDL_CreateRGBSurfaceWithFormat(0, w.width, w.height, 32, SDL_PIXELFORMAT_RGB888);
  if (w.canvas) {
    // Copied into the window as it is, never blended.
    SDL_SetSurfaceBlendMode(w.canvas, SDL_BLENDMODE_NONE);
    w.renderer = SDL_CreateSoftwareRenderer(w.canvas);
  }
  if (!w.renderer) {
    if (w.canvas) SDL_FreeSurface(w.canvas);
    w.canvas = nullptr;
    return false;
  }
  E().softWindow = SoftWindow{};
  return true;
}

void PresentSoftWindow(const std::vector<SDL_Rect>* Damage) {
  Engine& e = E();
  SoftWindow& s = e.softWindow;
  // Made anew by SDL after the window's size changed.
  SDL_Surface* out = SDL_GetWindowSurface(e.win.window);
  if (!out) return;
  if (out != s.surface || out->w != s.w || out->h != s.h) {
    s.surface = out;
    s.w = out->w;
    s.h = out->h;
    Damage = nullptr;
  }
  const ZglView view = zglFitView(out->w, out->h, e.win.width, e.win.height);
  const bool unscaled = zglViewIsIdentity(view, e.win.width, e.win.height);
  s.updated.clear();
  if (!Damage) {
    // The bars beside the picture, then the picture.
    const SDL_Rect bars[4] = {{0, 0, out->w, view.Y},
                              {0, view.Y + view.H, out->w, out->h - view.Y - view.H},
                              {0, view.Y, view.X, view.H},
                              {view.X + view.W, view.Y, out->w - view.X - view.W, view.H}};
    for (const SDL_Rect& bar : bars)
      if (bar.w > 0 && bar.h > 0) SDL_FillRect(out, &bar, SDL_MapRGB(out->format, 0, 0, 0));
    Put(out, view, unscaled, SDL_Rect{0, 0, e.win.width, e.win.height});
    s.updated.assign(1, SDL_Rect{0, 0, out->w, out->h});
  } else {
    for (const SDL_Rect& r : *Damage) Put(out, view, unscaled, r);
  }
  if (!s.updated.empty())
    SDL_UpdateWindowSurfaceRects(e.win.window, s.updated.data(), static_cast<int>(s.updated.size()));
}

}  // namespace zengl
