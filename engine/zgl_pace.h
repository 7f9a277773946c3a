// Frames no faster than the display shows them. Where vertical sync is not
// honoured (a virtual X server, some compositors) presenting returns at once,
// and the loop would draw hundreds of frames a second that nobody sees. The
// pacer gives each frame a start time one refresh period after the last one's
// and tells the loop how long to wait for it; a frame that starts late moves
// the next one no later than a period after its own, so a stall never brings
// a burst of catch-up frames. Timers are not paced: they run on their own clock.
//
// A game that sits still (an idle editor) still draws a frame for every
// refresh, only to find it unchanged. After kQuietFrames such frames in a row
// the pacer goes quiet: frames come kQuietPeriodMs apart, and the loop waits
// for them on the window's events, so that any input or window event ends
// the wait (that frame is drawn at once) and brings back the display's rate,
// as does a frame that changes something.
#pragma once

struct ZglFramePacer {
  static constexpr int kDefaultHz = 60;  // when the display does not say
  static constexpr int kQuietFrames = 30;
  static constexpr double kQuietPeriodMs = 50;

  // The display's refresh rate; 0 or less (unknown) counts as kDefaultHz.
  void SetRate(int Hz);
  double PeriodMs() const { return periodMs_; }

  // NowMs is the time the loop would start a frame at; returns how many ms
  // it must wait first (0: start now). Call once per frame, then start it.
  double Wait(double NowMs);

  // The frame just finished was drawn (it changed something), or kept.
  void FrameDone(bool Drawn);
  // An event arrived: the display's rate again.
  void Woken();
  bool Quiet() const { return unchanged_ >= kQuietFrames; }

 private:
  double periodMs_ = 1000.0 / kDefaultHz;
  double nextMs_ = 0;
  bool started_ = false;
  int unchanged_ = 0;  // frames kept in a row
};
