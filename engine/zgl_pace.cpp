#include "zgl_pace.h"

#include <algorithm>

void ZglFramePacer::SetRate(int Hz) { periodMs_ = 1000.0 / (Hz > 0 ? Hz : kDefaultHz); }

double ZglFramePacer::Wait(double NowMs) {
  if (!started_) {
    started_ = true;
    nextMs_ = NowMs + periodMs_;
    return 0;
  }
  // Back from quiet, the next frame is a refresh away, not a quiet period.
  if (!Quiet()) nextMs_ = std::min(nextMs_, NowMs + periodMs_);
  const double wait = std::max(0.0, nextMs_ - NowMs);
  const double start = NowMs + wait;
  const double period = Quiet() ? kQuietPeriodMs : periodMs_;
  // On time, the frames keep their cadence even when a wait overshoots a
  // little; late by more than a period, the cadence starts again from here.
  nextMs_ = start - nextMs_ > period ? start + period : nextMs_ + period;
  return wait;
}

void ZglFramePacer::FrameDone(bool Drawn) {
  if (Drawn)
    unchanged_ = 0;
  else if (unchanged_ < kQuietFrames)
    unchanged_++;
}

void ZglFramePacer::Woken() { unchanged_ = 0; }
