// Whether a level with goals is solved, checked at the end of every play tick.
//
// It reads only what play computes anyway and changes nothing in the level:
// - a bomb has exploded once its explosion has started (TBomb::Exploding):
//   the blast is under way then, and nothing can stop it any more;
// - a rope has burnt through once a beam has burnt one of its segments away
//   (a segment switched off while hotter than the burn point; the parts that
//   fall away with it are switched off cool);
// - an object rests in its area once its body's position has been inside the
//   area (edges included) for kRestTicks ticks in a row. Paused ticks neither
//   count nor break the run: no time passes for the physics in them;
// - an object leaves its area when its body's position is outside it, or when
//   its body is gone (an exploded bomb).
// The level is solved at the first tick in which every "must" goal is met and
// no "must not" goal has been broken. A level whose goals are all "must not"
// asks nothing to be done and is never solved.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "level/uPuzzle.h"

enum class TGoalState : uint8_t {
  Pending,  // a "must" goal not reached yet, or no longer (an object that left its area early)
  Met,      // reached, or for a "must not" goal: holding so far
  Broken,   // a "must not" goal that failed; it stays so for the rest of the play
};

class TSolvedCheck {
 public:
  // One second of 15 ms ticks, rounded up.
  static constexpr int32_t kRestTicks = 67;

  // A new play of puzzle's goals: all pending, nothing solved.
  void Start(const TPuzzle& puzzle);
  // The end of play tick number tick (the play's first step is 1); stepped:
  // whether the physics moved in it. Does nothing more once solved.
  void Tick(const TPuzzle& puzzle, int32_t tick, bool stepped);
  // Forgets the last play (the level was emptied, or its goals changed).
  void Reset();

  // The current or last play.
  bool Solved = false;
  int32_t SolvedTick = 0;
  // A "must not" goal broke before the level was solved: this play cannot solve it.
  bool Failed = false;
  int32_t FailedTick = 0;
  // One entry per goal of the puzzle, in its order; empty before a play.
  std::vector<TGoalState> States;
  // Area goals: ticks in a row the object has been inside; 0 for the others.
  std::vector<int32_t> InsideTicks;
  // Called once, in the tick the level is solved, with that tick.
  std::function<void(int32_t tick)> OnSolved;
};

// Whether the puzzle asks for something to happen: without a "must" goal it
// cannot be solved.
bool HasMustGoal(const TPuzzle& puzzle);
