// Large fills as the frame is drawn. A translucent one on a software renderer
// is blitted from an opaque tile of its colour at its alpha: SDL blends such
// a blit more than twice as fast as it blends a fill (the menus' full-window
// shade cost about as much as the rest of the frame), and the result differs
// by at most one level per channel.
#include <algorithm>
#include <cmath>

#include "engine/zengl_soft.h"
#include "engine/zengl_state.h"

namespace zengl {

namespace {

// Small enough to keep a few colours cheaply, large enough that a full-window
// shade is a dozen blits.
constexpr int kShadeTileSide = 256;
constexpr size_t kShadeTiles = 4;

// The tile of Color, made on first use (the oldest of kShadeTiles goes);
// nullptr when it cannot be made.
SDL_Texture* ShadeTileOf(uint32_t Color) {
  Engine& e = E();
  std::vector<ShadeTile>& tiles = e.soft.shadeTiles;
  for (const ShadeTile& t : tiles)
    if (t.color == Color) return t.texture;
  SDL_Texture* t = SDL_CreateTexture(e.win.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC, kShadeTileSide,
                                     kShadeTileSide);
  if (!t) return nullptr;
  const std::vector<uint32_t> texels(size_t{kShadeTileSide} * kShadeTileSide, 0xFF000000u | Color);
  if (SDL_UpdateTexture(t, nullptr, texels.data(), kShadeTileSide * 4) != 0 ||
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND) != 0) {
    SDL_DestroyTexture(t);
    return nullptr;
  }
  if (tiles.size() == kShadeTiles) {
    SDL_DestroyTexture(tiles.front().texture);
    tiles.erase(tiles.begin());
  }
  tiles.push_back({Color, t});
  return t;
}

}  // namespace

void FillLarge(const SDL_FRect& r, SDL_Color c) {
  Engine& e = E();
  SDL_Renderer* renderer = e.win.renderer;
  if (!renderer) return;
  SDL_Texture* tile = c.a < 255 && e.soft.on ? ShadeTileOf((uint32_t{c.r} << 16) | (c.g << 8) | c.b) : nullptr;
  if (tile && SDL_SetTextureAlphaMod(tile, c.a) == 0) {
    // Whole pixels, tile by tile, so no tile is ever scaled.
    const int x0 = static_cast<int>(std::lround(r.x)), x1 = static_cast<int>(std::lround(r.x + r.w));
    const int y0 = static_cast<int>(std::lround(r.y)), y1 = static_cast<int>(std::lround(r.y + r.h));
    for (int y = y0; y < y1; y += kShadeTileSide) {
      for (int x = x0; x < x1; x += kShadeTileSide) {
        const SDL_Rect src{0, 0, std::min(kShadeTileSide, x1 - x), std::min(kShadeTileSide, y1 - y)};
        const SDL_Rect dst{x, y, src.w, src.h};
        SDL_RenderCopy(renderer, tile, &src, &dst);
        e.frame.renderCalls++;
      }
    }
    return;
  }
  SDL_SetRenderDrawBlendMode(renderer, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
  SDL_RenderFillRectF(renderer, &r);
  e.frame.renderCalls++;
}

void FreeShadeTiles() {
  std::vector<ShadeTile>& tiles = E().soft.shadeTiles;
  for (const ShadeTile& t : tiles) SDL_DestroyTexture(t.texture);
  tiles.clear();
}

}  // namespace zengl
