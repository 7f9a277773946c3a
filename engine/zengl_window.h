// The window group of the engine library: the window's options and opening
// (zengl_window), the question which way to draw into it (zengl_x_server,
// zengl_gl_probe),
// the software window (zengl_soft_window), its events and full screen
// (zengl_window_events), the offscreen target used instead of a window
// (zengl_window_offscreen), and the teardown of either
// (zengl_window_teardown).
#pragma once

#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "engine/zgl_view.h"

namespace zengl {

// Starts SDL and opens the window and its renderer as the options ask; false,
// having said why on standard error and shut SDL down again, when it cannot.
bool OpenWindow();

// False when the X server named by DISPLAY offers no direct rendering (no
// DRI3, DRI2 or NV-GLX): GL there draws on the CPU. True when it does, or
// when it cannot be asked. The connection it opens stays open until the
// process ends (it is asked in the child that would ask GL).
bool XServerMayRenderOnGpu();

// Asks, in a child process, which renderer GL has, so that this process
// never maps a GL library for the asking; call before SDL starts here (the
// child starts SDL of its own). On X11, an X server without direct rendering
// is taken at its word first (XServerMayRenderOnGpu), and GL is not asked.
// False when it cannot be asked.
bool StartGlProbe(bool OnX11);
// The child's answer: the renderer's name, "" when GL has none or the child
// gave no answer in time (it is then ended). The child is gone afterwards.
std::string AwaitGlProbe();

// The window drawn by SDL's software renderer into a canvas of the game's
// size, shown in the window's own surface; false, with nothing made, when
// the window has no surface to show it in.
bool OpenSoftWindow();
// The canvas into the window's surface and onto the screen: the rectangles
// of Damage (game pixels), scaled into the window's view of the picture if
// it must be, or the whole picture with black bars beside it when Damage is
// nullptr or the window's surface is new.
void PresentSoftWindow(const std::vector<SDL_Rect>* Damage);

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
