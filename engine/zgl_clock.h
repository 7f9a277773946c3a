// The fixed-interval timer: a leftover-time counter fed with each frame's
// elapsed time, telling how many ticks are due. Large gaps are clamped so a
// stall runs a bounded catch-up instead of a burst.
#pragma once

#include <cstdint>
#include <functional>

struct ZglTickClock {
  double intervalMs = 15.0;
  double leftoverMs = 0.0;
  int maxCatchUp = 8;  // ticks run at most per frame; older time is dropped

  // Adds elapsedMs of real time; returns the number of ticks to run now.
  int Advance(double elapsedMs);
  // Ticks that Advance gave but that were not run: they stay due for the
  // next Advance (which still bounds the catch-up).
  void Defer(int ticks);
  // One frame's round of ticks: Advance, then Tick for each due tick, the
  // first always, the next ones only while the round has taken less than an
  // interval by NowMs; the ticks not run stay due. So ticks slower than their
  // interval run one a round, and the loop reads its events and draws between
  // them. Tick runs one tick and answers true, or answers false, running
  // none, to end the round (the loop is ending). Returns the ticks run.
  int RunRound(double elapsedMs, const std::function<bool()>& Tick, const std::function<double()>& NowMs);
};
