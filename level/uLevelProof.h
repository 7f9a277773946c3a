// Whether a level's stored solution still solves it: the level's bytes played
// from a fresh load with the solution's presses, as the level runner plays
// them, with no window and no mouse. The editor asks this after an edit.
// Needs the engine table bound (the game's engine, or the null engine).
#pragma once

#include <cstdint>
#include <vector>

// A minute of play.
constexpr int32_t kProofTicks = 4000;

struct TSolutionProof {
  bool HasSolution = false;  // the level has goals and stored presses
  bool Solved = false;
  int32_t SolvedTick = 0;
};

// Plays at most maxTicks ticks; stops early once solved, or once a goal that
// must hold has broken.
TSolutionProof ProveSolution(const std::vector<uint8_t>& levelBytes, int32_t maxTicks = kProofTicks);
