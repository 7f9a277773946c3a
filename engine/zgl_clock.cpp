/*
 * Turns each frame's elapsed time into whole ticks of intervalMs, keeping the remainder in
 * leftoverMs; RunRound runs those ticks and hands back through Defer the ones a round outlasting
 * an interval leaves unrun.
 */
#include "zgl_clock.h"

int ZglTickClock::Advance(double elapsedMs) {
  if (elapsedMs > 0) leftoverMs += elapsedMs;
  // With 15 ms ticks, 40 ms gives 2 ticks and leaves 10 ms.
  int ticks = static_cast<int>(leftoverMs / intervalMs);
  if (ticks > maxCatchUp) {
    // A stall (a dragged window, a breakpoint): run a bounded catch-up and drop the rest.
    ticks = maxCatchUp;
    leftoverMs = 0;
    return ticks;
  }
  leftoverMs -= ticks * intervalMs;
  return ticks;
}

void ZglTickClock::Defer(int ticks) {
  if (ticks > 0) leftoverMs += ticks * intervalMs;
}

int ZglTickClock::RunRound(double elapsedMs, const std::function<bool()>& Tick, const std::function<double()>& NowMs) {
  const int due = Advance(elapsedMs);
  const double start = NowMs();
  for (int k = 0; k < due; k++) {
    if (k > 0 && NowMs() - start >= intervalMs) {
      Defer(due - k);
      return k;
    }
    if (!Tick()) return k;
  }
  return due;
}
