#include <gtest/gtest.h>

#include <cmath>

#include "engine/zgl_clock.h"

namespace {

// Feeds Frames frames of FrameMs each; returns the ticks run and the most run in one frame.
struct ClockRun {
  int ticks = 0, mostInOneFrame = 0;
};
ClockRun Feed(ZglTickClock& clock, double frameMs, int frames) {
  ClockRun r;
  for (int i = 0; i < frames; i++) {
    int n = clock.Advance(frameMs);
    r.ticks += n;
    r.mostInOneFrame = std::max(r.mostInOneFrame, n);
  }
  return r;
}

}  // namespace

// One second is 1000 / 15 = 66.7 intervals of 15 ms, so 66 or 67 ticks
// whatever the frame rate; no frame runs more ticks than its time covers.
TEST(EngineClock, TicksPerSecondDoNotDependOnFrameRate) {
  for (int hz : {30, 60, 144, 1000}) {
    SCOPED_TRACE(hz);
    ZglTickClock clock;
    ClockRun r = Feed(clock, 1000.0 / hz, hz);
    EXPECT_GE(r.ticks, 66);
    EXPECT_LE(r.ticks, 67);
    EXPECT_LE(r.mostInOneFrame, static_cast<int>(std::ceil(1000.0 / hz / 15.0)));
  }
}

// Over ten seconds at 144 Hz the leftover time carries over between frames:
// 10000 / 15 = 666.7 ticks, so no fraction is lost per frame.
TEST(EngineClock, LeftoverTimeCarriesAcrossFrames) {
  ZglTickClock clock;
  ClockRun r = Feed(clock, 1000.0 / 144, 1440);
  EXPECT_GE(r.ticks, 666);
  EXPECT_LE(r.ticks, 667);
}

// Uneven frames (5 ms and 28 ms in turn, 33 ms a pair) still add up: 30 pairs
// are 990 ms, 66 ticks.
TEST(EngineClock, UnevenFramesAddUp) {
  ZglTickClock clock;
  int ticks = 0;
  for (int i = 0; i < 30; i++) ticks += clock.Advance(5) + clock.Advance(28);
  EXPECT_EQ(ticks, 66);
}

// A 2 s stall would owe 133 ticks; the clock runs its bounded catch-up in that
// frame, drops the rest, and the following 60 Hz frames go on at one tick or none.
TEST(EngineClock, StallRunsBoundedCatchUp) {
  ZglTickClock clock;
  Feed(clock, 1000.0 / 60, 60);
  int catchUp = clock.Advance(2000);
  EXPECT_EQ(catchUp, clock.maxCatchUp);
  EXPECT_LT(catchUp, 133);
  ClockRun after = Feed(clock, 1000.0 / 60, 60);
  EXPECT_LE(after.mostInOneFrame, 2);
  EXPECT_GE(after.ticks, 66);
  EXPECT_LE(after.ticks, 67);
}

TEST(EngineClock, NoTimeNoTicks) {
  ZglTickClock clock;
  EXPECT_EQ(clock.Advance(0), 0);
  EXPECT_EQ(clock.Advance(-50), 0);  // a counter going backwards adds nothing
  EXPECT_EQ(clock.Advance(14.9), 0);
  EXPECT_EQ(clock.Advance(0.2), 1);
}

// Ticks given but not run (the loop stopped a round of slow ticks) come due
// again at the next frame, inside the same bound on catching up.
TEST(EngineClock, DeferredTicksComeDueAgain) {
  ZglTickClock clock;
  ASSERT_EQ(clock.Advance(60), 4);
  clock.Defer(3);
  EXPECT_EQ(clock.Advance(0), 3);
  clock.Defer(3);
  EXPECT_EQ(clock.Advance(16), 4);
  clock.Defer(clock.maxCatchUp);
  EXPECT_EQ(clock.Advance(200), clock.maxCatchUp) << "no more than the catch-up bound";
  EXPECT_EQ(clock.Advance(0), 0) << "the rest was dropped";
  clock.Defer(0);
  clock.Defer(-2);
  EXPECT_EQ(clock.Advance(14.9), 0);
}

namespace {

// Rounds of ticks in simulated time: each tick takes TickMs, each frame
// FrameMs(i); returns the ticks run, and the most in one round.
template <class Frame>
ClockRun Rounds(double tickMs, double durationMs, Frame frameMs) {
  ZglTickClock clock;
  ClockRun r;
  double now = 0, last = 0;
  for (int i = 0; now < durationMs; i++) {
    const int n = clock.RunRound(
        now - last,
        [&] {
          now += tickMs;
          return true;
        },
        [&] { return now; });
    last = now - n * tickMs;  // the next round's elapsed time counts from this one's start
    r.ticks += n;
    r.mostInOneFrame = std::max(r.mostInOneFrame, n);
    now += frameMs(i);
  }
  return r;
}

}  // namespace

// Ticks that fit their interval all run, however they bunch up: after a
// 120 ms stall each second, a round stops once it has taken an interval, and
// the ticks it left come in the next rounds, none lost.
TEST(EngineClock, ARoundLeavesTicksForTheNextAndLosesNone) {
  ClockRun r = Rounds(6, 10000, [](int i) { return i % 60 == 59 ? 120.0 : 2.0; });
  EXPECT_LE(r.mostInOneFrame, 3) << "a round of 6 ms ticks stops once it has taken 15 ms";
  EXPECT_NEAR(r.ticks, 10000 / 15, 3);
}

// Ticks slower than their interval run one a round.
TEST(EngineClock, SlowTicksRunOneARound) {
  ClockRun r = Rounds(40, 2000, [](int) { return 5.0; });
  EXPECT_EQ(r.mostInOneFrame, 1);
  EXPECT_GE(r.ticks, 2000 / 45 - 1);
}

// A round ends early when the loop is ending.
TEST(EngineClock, ARoundEndsWhenATickSaysSo) {
  ZglTickClock clock;
  int ran = 0;
  const int n = clock.RunRound(
      100,
      [&] {
        if (ran == 2) return false;
        ++ran;
        return true;
      },
      [] { return 0.0; });
  EXPECT_EQ(n, 2);
  EXPECT_EQ(ran, 2);
}
