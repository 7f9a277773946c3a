#include "zgl_pace.h"

#include <algorithm>

void ZglFramePacer::SetRate(int Hz) { periodMs_ = 1000.0 / (Hz > 0 ? Hz : kDefaultHz); }

double ZglFramePacer::Wait(double NowMs) {
  if (!started_) {
    started_ = true;
    nextMs_ = NowMs + periodMs_;
    return 0;
  }
  const double wait = std::max(0.0, nextMs_ - NowMs);
  const double start = NowMs + wait;
  // On time, the frames keep their cadence even when a wait overshoots a
  // little; late by more than a period, the cadence starts again from here.
  nextMs_ = start - nextMs_ > periodMs_ ? start + periodMs_ : nextMs_ + periodMs_;
  return wait;
}
