// The frame group of the engine library. A frame is recorded as the game
// draws it (zengl_frame_record), drawn to the renderer from the record
// (zengl_frame_replay), scaled into the window when the window is not the
// game's size (zengl_frame_scale), and presented, unless it looks as the
// frame on screen does (zengl_frame_present).
#pragma once

#include "engine/zgl_view.h"

namespace zengl {

// Runs the draw callback into a new record of the frame.
void RecordFrame();

// What the frame has recorded so far to the renderer, the frame begun first
// (its target set, cleared) if it has not been.
void ReplayFrame();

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
// With MayKeep, a frame that records exactly what the one on screen did,
// with nothing else changed, is not drawn: the window keeps its picture.
void RenderFrame(bool MayKeep);

// Frees the frame target and forgets the records, which name textures that
// are gone; the next frame is drawn whatever it records.
void FreeFrame();

}  // namespace zengl
