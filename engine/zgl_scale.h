// The game's picture scaled into a window of another size, on the CPU: each
// window pixel of the view mixes the four game pixels nearest its centre, as
// a GPU's linear filtering does. Every window pixel is worked out from the
// game's picture alone, so a part of the view scaled again on its own comes
// out exactly as it does when the whole view is scaled: only the parts of
// the picture that changed need scaling. Pure: no renderer is needed here.
#pragma once

#include <SDL2/SDL_rect.h>

#include <cstdint>

#include "engine/zgl_view.h"

// The window pixels of View whose colour may depend on the game pixels in
// Rect (game coordinates), clipped to the view; empty (w or h 0) when none.
SDL_Rect zglViewRectOf(const ZglView& View, int GameW, int GameH, const SDL_Rect& Rect);

// The window pixels in Out (window coordinates; what lies outside View is
// left alone) of the GameW x GameH picture Src shown in View, written into
// Dst. Pixels are 0xXXRRGGBB, in rows of SrcPitch and DstPitch pixels; Dst
// is window pixel (Out.x, Out.y). The written pixels are opaque (0xFF top byte).
void zglScaleInto(const uint32_t* Src, int GameW, int GameH, int SrcPitch, const ZglView& View, const SDL_Rect& Out,
                  uint32_t* Dst, int DstPitch);
