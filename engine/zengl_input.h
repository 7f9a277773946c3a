// The input group of the engine library (zengl_input): mouse and keyboard
// state, fed by SDL's events and read by the table's input operations.
#pragma once

#include <SDL2/SDL.h>

namespace zengl {

// A mouse or key event into the held and pressed state; other events are ignored.
void HandleInputEvent(const SDL_Event& Event);

}  // namespace zengl
