// The window group of the engine library: the window's options and opening
// (zengl_window), its events and full screen (zengl_window_events), the
// offscreen target used instead of a window (zengl_window_offscreen), and the
// teardown of either (zengl_window_teardown).
#pragma once

#include <SDL2/SDL.h>

#include "engine/zgl_view.h"

namespace zengl {

// Starts SDL and opens the window and its renderer as the options ask; false,
// having said why on standard error and shut SDL down again, when it cannot.
bool OpenWindow();

// A window or offscreen target that could not be opened: says why on standard
// error, frees what was made of it, and shuts SDL down again.
void AbandonTarget(const char* What);

// Frees what was drawn with, then the renderer and its window or offscreen
// surface, and shuts SDL down: the end of a main loop or of an offscreen target.
void ReleaseTarget();

// One event from SDL's queue: the window's own, or input handed on.
void HandleEvent(const SDL_Event& Event);

// The pacer follows the refresh rate of the display the window is on.
void PaceToDisplay();

// Where the game's picture is in the window, in window coordinates (those of
// mouse events): scaled to fit when frames can be scaled, else at its own
// size in the corner, as frames are then drawn.
ZglView WindowView();

}  // namespace zengl
