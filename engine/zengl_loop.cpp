// The main loop: the game's callbacks and timers, and how the loop ends.
#include <chrono>
#include <cmath>
#include <csignal>
#include <thread>

#include "engine/zengl_audio.h"
#include "engine/zengl_frame.h"
#include "engine/zengl_state.h"
#include "engine/zengl_window.h"

using zengl::E;

namespace {

// SIGHUP, which SDL leaves alone, ends the loop as SIGTERM and SIGINT do.
volatile sig_atomic_t g_hangup = 0;
struct sigaction g_oldHangup;
bool g_hangupInstalled = false;

void OnHangup(int) { g_hangup = 1; }

void InstallHangup() {
  g_hangup = 0;
  struct sigaction old;
  if (sigaction(SIGHUP, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) return;  // ignored or taken: leave it
  struct sigaction sa {};
  sa.sa_handler = OnHangup;
  sigemptyset(&sa.sa_mask);
  g_hangupInstalled = sigaction(SIGHUP, &sa, &g_oldHangup) == 0;
}

void RemoveHangup() {
  if (g_hangupInstalled) sigaction(SIGHUP, &g_oldHangup, nullptr);
  g_hangupInstalled = false;
}

// Each timer's ticks due after ElapsedMs more of real time, in rounds that
// leave ticks slower than their interval for the next frame (ZglTickClock::
// RunRound): between rounds the loop reads its events (a close, a signal) and
// draws, so a slow tick never keeps the program from ending.
void RunTimers(double ElapsedMs) {
  zengl::App& app = E().app;
  for (size_t i = 0; i < app.timers.size(); i++) {
    // By index: a callback may add a timer.
    zengl::Timer& timer = *app.timers[i];
    timer.clock.RunRound(
        ElapsedMs,
        [&] {
          if (!app.running) return false;
          timer.proc();
          return true;
        },
        zengl::NowMs);
  }
}

}  // namespace

ZGL_API void zgl_Reg(uint32_t What, zglCallback Proc) {
  zengl::App& app = E().app;
  if (What == SYS_LOAD) app.onLoad = Proc;
  if (What == SYS_DRAW) app.onDraw = Proc;
  if (What == SYS_EXIT) app.onExit = Proc;
  if (What == SYS_CLOSE_QUERY) app.onCloseQuery = Proc;
}

ZGL_API void* timer_Add(zglCallback Proc, uint32_t Interval) {
  if (!Proc || Interval == 0) return nullptr;
  auto t = std::make_unique<zengl::Timer>();
  t->proc = Proc;
  t->clock.intervalMs = Interval;
  E().app.timers.push_back(std::move(t));
  return E().app.timers.back().get();
}

ZGL_API void zgl_Init(uint8_t FSAA, uint8_t StencilBits) {
  zengl::Engine& e = E();
  zengl::App& app = e.app;
  // One main loop at a time, and not over an offscreen target.
  if (app.running || e.win.window || e.win.renderer) return;
  if (!zengl::OpenWindow()) return;

  app.running = true;
  InstallHangup();
  if (app.onLoad) app.onLoad();

  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  while (app.running) {
    SDL_Event ev;
    bool woken = false;
    while (SDL_PollEvent(&ev)) {
      zengl::HandleEvent(ev);
      woken = true;
    }
    if (woken) app.pacer.Woken();
    if (g_hangup) app.running = false;
    if (!app.running) break;

    Uint64 now = SDL_GetPerformanceCounter();
    double elapsedMs = static_cast<double>(now - last) * 1000.0 / freq;
    last = now;
    RunTimers(elapsedMs);
    if (!app.running) break;  // zgl_Exit from a timer

    app.pacer.FrameDone(zengl::RenderFrame(true));

    const double waitMs = app.pacer.Wait(zengl::NowMs());
    if (waitMs <= 0) continue;
    if (app.pacer.Quiet())
      SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(waitMs)));  // an event ends the wait
    else
      std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(waitMs));
  }
  app.running = false;
  RemoveHangup();
  if (app.onExit) app.onExit();

  zengl::CloseAudio();
  zengl::ReleaseTarget();
}

ZGL_API void zgl_Exit() { E().app.running = false; }
