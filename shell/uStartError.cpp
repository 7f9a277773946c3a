/*
 * Writes the text to standard error, flushed at once; the SDL box appears only when asked for and
 * DISPLAY or WAYLAND_DISPLAY is set and non-empty.
 */
#include "shell/uStartError.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>

void ReportStartError(const std::string& text, bool showBox) {
  std::fprintf(stderr, "%s\n", text.c_str());
  std::fflush(stderr);
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (showBox && ((display && *display) || (wayland && *wayland)))
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", text.c_str(), nullptr);
}
