// The copies of a texture that sprites are drawn from instead of it: faded to
// an alpha, or made for linear filtering.
#include "engine/zengl_state.h"
#include "engine/zengl_textures.h"
#include "engine/zgl_smooth.h"

namespace zengl {

// A slot reported as new gets its copy appended to faded, so faded is indexed by the slot Find
// returns; an existing slot reuses the copy made before.
SDL_Texture* FadedTexture(zglTTexture& Texture, uint8_t& Alpha) {
  if (Alpha == 255 || Texture.texels.empty()) return TextureOf(Texture);
  bool created = false;
  int slot = Texture.fadeSlots.Find(Alpha, created);
  // With no slot to be had, the texture itself is returned and Alpha is left for the renderer to
  // modulate.
  if (slot < 0) return TextureOf(Texture);
  if (created) {
    SDL_Texture* t = SDL_CreateTexture(E().win.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                       Texture.width, Texture.height);
    if (t) {
      std::vector<uint32_t> texels = zglFadeTexels(Texture.texels, Alpha);
      SDL_UpdateTexture(t, nullptr, texels.data(), Texture.width * 4);
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    }
    // A failed copy is still pushed so the slot keeps its place; every later draw at this Alpha
    // then falls back to the texture itself without trying again.
    Texture.faded.push_back(t);
  }
  SDL_Texture* copy = Texture.faded[static_cast<size_t>(slot)];
  if (!copy) return TextureOf(Texture);
  // The copy already carries the fade, so the caller must not apply Alpha a second time.
  Alpha = 255;
  return copy;
}

SDL_Texture* SmoothTexture(zglTTexture& Texture) {
  // Marked first, so a copy that cannot be made is tried once and later calls just return nullptr.
  if (!Texture.smoothTried) {
    Texture.smoothTried = true;
    if (!Texture.texels.empty()) {
      SDL_Texture* t = SDL_CreateTexture(E().win.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                         Texture.width, Texture.height);
      std::vector<uint32_t> texels = zglBleedTexels(Texture.texels, Texture.width, Texture.height);
      // A copy that cannot be uploaded or set to linear scaling is destroyed rather than kept.
      if (t && SDL_UpdateTexture(t, nullptr, texels.data(), Texture.width * 4) == 0 &&
          SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear) == 0) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        Texture.smooth = t;
      } else if (t) {
        SDL_DestroyTexture(t);
      }
    }
  }
  return Texture.smooth;
}

}  // namespace zengl
