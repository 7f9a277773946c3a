// Frames paced to the display, in simulated time: the main loop's order of
// work (timers, then a frame, then the pacer's wait) with the engine's own
// tick clock, so no test here depends on how fast the machine is.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/zgl_clock.h"
#include "engine/zgl_pace.h"

namespace {

struct LoopRun {
  int frames = 0, ticks = 0;
  double elapsedMs = 0;
  std::vector<double> starts;  // each frame's start, ms
};

// Runs the loop for DurationMs of simulated time; each frame takes FrameCost(i)
// ms to draw and present (a vertical sync that is honoured shows up here as
// presenting taking until the next refresh).
// A wait is slept for, and the sleep after frame i ends Overshoot(i) ms late.
double NoOvershoot(int) { return 0; }
template <class Cost, class Overshoot = double (*)(int)>
LoopRun Simulate(ZglFramePacer& pacer, double durationMs, Cost frameCost, Overshoot overshoot = NoOvershoot) {
  LoopRun r;
  ZglTickClock clock;
  double now = 0, last = 0;
  while (now < durationMs) {
    r.ticks += clock.Advance(now - last);
    last = now;
    r.starts.push_back(now);
    now += frameCost(r.frames);
    r.frames++;
    const double wait = pacer.Wait(now);
    if (wait > 0) now += wait + overshoot(r.frames);
  }
  r.ticks += clock.Advance(now - last);
  r.elapsedMs = now;
  return r;
}

// The most frames started in any window of WindowMs.
int MostFramesIn(const std::vector<double>& starts, double windowMs) {
  int most = 0;
  for (size_t i = 0; i < starts.size(); i++) {
    size_t j = i;
    while (j < starts.size() && starts[j] < starts[i] + windowMs) j++;
    most = std::max(most, static_cast<int>(j - i));
  }
  return most;
}

}  // namespace

// Where presenting returns at once (no vertical sync), frames come at the
// display's rate, however cheap a frame is; the 15 ms timer keeps its 66 ticks
// a second meanwhile.
TEST(EnginePace, NoMoreFramesThanTheDisplayShows) {
  struct Case {
    int hz, expectHz;
  } cases[] = {{60, 60}, {144, 144}, {75, 75}, {0, 60}, {-1, 60}};
  for (const Case& c : cases) {
    for (double cost : {0.05, 1.0, 4.0}) {
      SCOPED_TRACE(testing::Message() << c.hz << " Hz, frames of " << cost << " ms");
      ZglFramePacer pacer;
      pacer.SetRate(c.hz);
      LoopRun r = Simulate(pacer, 10000, [&](int) { return cost; });
      EXPECT_LE(MostFramesIn(r.starts, 1000), c.expectHz + 1);
      EXPECT_GE(r.frames, c.expectHz * 10 - 2) << "frames are held back more than the rate asks";
      // 1000 / 15 = 66.7 ticks a second of the time that passed.
      EXPECT_NEAR(r.ticks, r.elapsedMs / 15, 1);
    }
  }
}

// Sleeps end late, as they do: most by a little, and on a busy machine one in
// five by more than a refresh period, so that the next frame starts late. The
// frames after it keep the display's cadence (one follows at once), and the
// rate still reaches the display's.
TEST(EnginePace, WaitsThatOvershootStillReachTheDisplaysRate) {
  for (int hz : {60, 144}) {
    SCOPED_TRACE(testing::Message() << hz << " Hz");
    const double period = 1000.0 / hz;
    ZglFramePacer pacer;
    pacer.SetRate(hz);
    LoopRun r = Simulate(
        pacer, 10000, [](int) { return 1.0; }, [period](int i) { return i % 5 == 0 ? 1.2 * period : 0.3; });
    EXPECT_GE(r.frames, hz * 10 - 2);
    EXPECT_LE(MostFramesIn(r.starts, 1000), hz + 1);
  }
}

// Frames slower than a refresh are never made to wait, and the timer catches
// up with several ticks a frame.
TEST(EnginePace, SlowFramesRunFlatOut) {
  ZglFramePacer pacer;
  pacer.SetRate(60);
  LoopRun r = Simulate(pacer, 5000, [](int) { return 40.0; });  // 25 frames a second
  for (size_t i = 1; i < r.starts.size(); i++) ASSERT_DOUBLE_EQ(r.starts[i] - r.starts[i - 1], 40.0) << "frame " << i;
  EXPECT_EQ(r.frames, 125);
  EXPECT_NEAR(r.ticks, r.elapsedMs / 15, 1);
}

// With vertical sync honoured, presenting already waits for the refresh: the
// pacer adds next to nothing and costs no frames, even when the display runs
// a little slower than it says (59.94 Hz reported as 60).
TEST(EnginePace, HonouredVerticalSyncIsLeftToSetThePace) {
  for (double displayHz : {60.0, 59.94}) {
    SCOPED_TRACE(displayHz);
    ZglFramePacer pacer;
    pacer.SetRate(60);
    const double refresh = 1000.0 / displayHz;
    double waited = 0;
    LoopRun r;
    double now = 0;
    while (now < 10000) {
      r.starts.push_back(now);
      now += 2;                                              // drawing
      now = (static_cast<long>(now / refresh) + 1) * refresh;  // presenting waits for the next refresh
      r.frames++;
      double w = pacer.Wait(now);
      waited += w;
      now += w;
    }
    EXPECT_GE(r.frames, static_cast<int>(displayHz * 10) - 2);
    EXPECT_LT(waited / r.frames, 0.5) << "ms waited a frame on top of the vertical sync";
  }
}

// After a stall (a dragged window, a slow disk) the frames go on at the
// display's rate: no burst of frames to make up for the ones missed.
TEST(EnginePace, AStallBringsNoBurst) {
  ZglFramePacer pacer;
  pacer.SetRate(60);
  LoopRun r = Simulate(pacer, 3000, [](int i) { return i == 30 ? 700.0 : 1.0; });
  EXPECT_LE(MostFramesIn(r.starts, 100), 7);  // 100 ms hold 6 refreshes, 7 frame starts at most
  EXPECT_LE(MostFramesIn(r.starts, 1000), 61);
  // The first frame after the stall starts at once; the one after it a refresh later.
  auto after = std::find_if(r.starts.begin(), r.starts.end(), [](double t) { return t > 700; });
  ASSERT_TRUE(after != r.starts.end() && after + 1 != r.starts.end());
  EXPECT_GE(*(after + 1) - *after, 1000.0 / 60 - 1e-9);
}

// Frames that change nothing, one after another, make the pacer quiet: a
// frame every kQuietPeriodMs instead of every refresh, the 15 ms timer keeping
// its rate. A frame that changes something, or an event, brings back the
// display's rate at once: the next frame is a refresh away. Only a quiet wait
// is ended by an event (the loop then waits on the window's events); at the
// display's rate a stream of events (a moving mouse) brings no frames unpaced.
TEST(EnginePace, AStillPictureIsAskedForLessOften) {
  ZglFramePacer pacer;
  pacer.SetRate(60);
  ZglTickClock clock;
  const double period = 1000.0 / 60, quiet = ZglFramePacer::kQuietPeriodMs, cost = 0.5;
  double now = 0, last = 0;
  int ticks = 0;
  std::vector<double> starts;
  // One pass of the loop: a frame starting now, drawn or kept, then the wait,
  // into which an event may come at EventAt (polled as the next pass begins).
  auto pass = [&](bool drawn, double eventAt = -1) {
    ticks += clock.Advance(now - last);
    last = now;
    starts.push_back(now);
    now += cost;
    pacer.FrameDone(drawn);
    const bool onEvents = pacer.Quiet();
    const double wait = pacer.Wait(now);
    now = onEvents && eventAt >= 0 && eventAt < now + wait ? std::max(now, eventAt) : now + wait;
    if (eventAt >= 0 && eventAt <= now) pacer.Woken();
  };
  auto gap = [&] { return starts.back() - starts[starts.size() - 2]; };
  for (int i = 0; i < 100; i++) pass(false);
  EXPECT_TRUE(pacer.Quiet());
  EXPECT_NEAR(starts[10] - starts[9], period, 1e-6) << "at first at the display's rate";
  EXPECT_NEAR(starts[99] - starts[98], quiet, 1e-6);
  EXPECT_NEAR(ticks, starts.back() / 15, 1) << "the timer keeps its rate";

  pass(true);  // something changed
  EXPECT_FALSE(pacer.Quiet());
  pass(false);
  EXPECT_NEAR(gap(), cost + period, 1e-6) << "a refresh after the changed frame";
  pass(false);
  EXPECT_NEAR(gap(), period, 1e-6);

  for (int i = 0; i < 40; i++) pass(false);
  ASSERT_TRUE(pacer.Quiet());
  const double eventAt = now + cost + 10;  // 10 ms into the coming quiet wait
  pass(false, eventAt);
  pass(false);
  EXPECT_NEAR(starts.back(), eventAt, 1e-6) << "the frame after the event at once";
  EXPECT_FALSE(pacer.Quiet());
  pass(false);
  EXPECT_NEAR(gap(), cost + period, 1e-6);

  // Events in every wait at the display's rate: frames stay a refresh apart.
  for (int i = 0; i < 20; i++) pass(true, now + 1);
  for (size_t i = starts.size() - 15; i < starts.size(); i++) EXPECT_NEAR(starts[i] - starts[i - 1], period, 1e-6);
}
