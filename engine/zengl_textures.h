// The texture group of the engine library: loading textures and fonts
// (zengl_tex_load), and the faded and smoothed copies sprites are drawn from
// (zengl_tex_copies).
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>

#include "engine/zengl_state.h"

namespace zengl {

// Makes Out an alpha-blended texture of Surface (any format), keeping its
// texels as ARGB8888; false when there is no renderer or SDL fails. Unless
// Eager, the texture in the renderer waits for TextureOf.
bool MakeTexture(SDL_Surface* Surface, zglTTexture& Out, bool Eager = true);

// Texture's texture in the renderer, made from its texels on first use;
// nullptr when it cannot be made.
SDL_Texture* TextureOf(zglTTexture& Texture);

// The texture to draw Texture with at Alpha, blended: a copy already faded to
// Alpha when there is one, so the renderer need not modulate. Alpha is then
// 255. Otherwise the texture itself, Alpha unchanged.
SDL_Texture* FadedTexture(zglTTexture& Texture, uint8_t& Alpha);

// Texture's copy for linear filtering, nullptr when none can be made. Texels
// that are wholly transparent take the colour of their neighbours first, or
// filtering would mix the black they hold into every edge.
SDL_Texture* SmoothTexture(zglTTexture& Texture);

// Frees every texture and font, and their copies.
void FreeTextures();

}  // namespace zengl
