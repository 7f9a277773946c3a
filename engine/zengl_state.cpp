/*
 * Gives every unit the one shared Engine, made on first call, and a millisecond clock.
 */
#include "engine/zengl_state.h"

namespace zengl {

Engine& E() {
  static Engine engine;
  return engine;
}

double NowMs() {
  // The counter's ticks per second, read once on the first call.
  static const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  return static_cast<double>(SDL_GetPerformanceCounter()) * 1000.0 / freq;
}

}  // namespace zengl
