// Frames no faster than the display shows them. Where vertical sync is not
// honoured (a virtual X server, some compositors) presenting returns at once,
// and the loop would draw hundreds of frames a second that nobody sees. The
// pacer gives each frame a start time one refresh period after the last one's
// and tells the loop how long to wait for it; a frame that starts late moves
// the next one no later than a period after its own, so a stall never brings
// a burst of catch-up frames. Timers are not paced: they run on their own clock.
#pragma once

struct ZglFramePacer {
  static constexpr int kDefaultHz = 60;  // when the display does not say

  // The display's refresh rate; 0 or less (unknown) counts as kDefaultHz.
  void SetRate(int Hz);
  double PeriodMs() const { return periodMs_; }

  // NowMs is the time the loop would start a frame at; returns how many ms
  // it must wait first (0: start now). Call once per frame, then start it.
  double Wait(double NowMs);

 private:
  double periodMs_ = 1000.0 / kDefaultHz;
  double nextMs_ = 0;
  bool started_ = false;
};
