// The window's start-up: from zgl_Init to the first frame, through the real
// engine library in a real window. On the software path this takes in the
// question which renderer GL has (asked in a child process); forced to a
// path (ZENGL_RENDERER) it does not. Also says whether this process mapped
// a GL library, which the software path never does.
//
//   startup_bench      prints window_ms=T gl_mapped=0|1, once
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "shell/uZenGL.h"

namespace {

using Clock = std::chrono::steady_clock;
Clock::time_point started, firstFrame;
bool drawn = false;

void OnDraw() {
  if (drawn) return;
  drawn = true;
  firstFrame = Clock::now();
  zgl_Exit();
}

// A GL library, or Mesa's drivers, among this process's mappings.
bool GlMapped() {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);)
    for (const char* name : {"/libGL", "/libEGL", "/libGLX", "_dri.so", "libLLVM"})
      if (line.find(name) != std::string::npos) return true;
  return false;
}

bool glMapped = false;
void OnExit() { glMapped = GlMapped(); }

}  // namespace

int main() {
  if (!BindEngine("ZenGL.dll", false)) return 1;
  zgl_Reg(SYS_DRAW, OnDraw);
  zgl_Reg(SYS_EXIT, OnExit);
  scr_SetOptions(1024, 768, 0, false, true);
  wnd_SetCaption("Test");
  started = Clock::now();
  zgl_Init(0, 0);
  if (!drawn) return 1;
  printf("window_ms=%.1f gl_mapped=%d\n", std::chrono::duration<double, std::milli>(firstFrame - started).count(),
         glMapped ? 1 : 0);
  return 0;
}
