// The input group of the engine library (zengl_input): mouse and keyboard
// state, fed by SDL's events and read by the table's input operations.
#pragma once

#include <SDL2/SDL.h>

namespace zengl {

// A mouse, key or text event into the held and pressed state and the typed
// text; other events are ignored.
void HandleInputEvent(const SDL_Event& Event);
// Once the window is open: SDL starts its text input with the video, and the
// engine's is off until the game starts it.
void ApplyTextInput();

}  // namespace zengl
