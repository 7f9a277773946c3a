// The frame group of the engine library. A frame is recorded as the game
// draws it (zengl_frame_record), drawn to the renderer from the record, whole
// or only where it differs from the frame on screen (zengl_frame_replay),
// scaled into a GPU-drawn window when the window is not the game's size
// (zengl_frame_scale), and presented (zengl_frame_present); a frame that
// differs nowhere is not drawn at all.
#pragma once

#include <SDL2/SDL_rect.h>

#include <vector>

#include "engine/zgl_view.h"

namespace zengl {

// Runs the draw callback into a new record of the frame.
void RecordFrame();

// What the frame has recorded so far to the renderer, the frame begun first
// (its target set, cleared) if it has not been.
void ReplayFrame();

// The whole recorded frame to the renderer once for each of Rects (game
// pixels), clipped to it, on black: the picture there is then what a full
// redraw would make.
void ReplayWithin(const std::vector<SDL_Rect>& Rects);

// Everything queued so far drawn now, before the atlas is written over; the
// frame will be shown whatever else it draws.
void DrawQueuedNow();

// The view of the game's picture in the window's output when it must be
// scaled there, with drawing sent to the frame target; false when the frame
// is drawn straight to the output (it is the game's size, or cannot be scaled).
bool BeginScaledFrame(ZglView& View);

// The frame target into its view of the window, black bars around it.
void ShowScaledFrame(const ZglView& View);

// One frame: the draw callback records it, then it is drawn (cleared, the
// recording, the picture scaled into the window if it must be) and presented.
// With OnlyChanges, as the main loop draws: where the picture stays between
// frames only the damage is drawn and presented, and a frame that differs
// nowhere from the one on screen is not drawn at all; still the frame is
// drawn whole after anything else changed (the window, the atlas) and every
// few seconds, in case something outside the engine's sight spoiled it.
// True when the frame was drawn and changed the picture; false when the
// screen kept its picture, or it was drawn whole again only because that was due.
bool RenderFrame(bool OnlyChanges);

// Frees the frame target and forgets the records, which name textures that
// are gone; the next frame is drawn whatever it records.
void FreeFrame();

}  // namespace zengl
