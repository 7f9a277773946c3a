// The software path of the engine library, taken only when the renderer
// draws on the CPU: sprites and small circles as ready-made pictures in one
// atlas (zengl_soft_atlas), and translucent fills from opaque tiles
// (zengl_soft_shade).
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>

#include "engine/zengl_state.h"

namespace zengl {

// The renderer has just been opened: whether it draws on the CPU, and if so
// the atlas at once, for its white block (the first line may come before any
// picture).
void SoftPathOpened();

// Draws a blended sprite as its picture; false when it is to be drawn from
// its texture instead.
bool DrawSpritePicture(zglTTexture& Texture, float X, float Y, float W, float H, float Angle, const zglTRect* CutRect,
                       uint8_t Alpha);

// Draws a small circle as its picture; false when it is to be drawn as runs
// or triangles instead.
bool DrawCirclePicture(float X, float Y, float Radius, uint32_t Color, uint8_t Alpha, uint16_t Quality, bool Fill);

// A large filled rectangle to the renderer, as the frame is drawn.
void FillLarge(const SDL_FRect& Rect, SDL_Color Color);

// Frees the atlas, forgetting its pictures, and the shade tiles.
void FreeAtlas();
void FreeShadeTiles();

}  // namespace zengl
