// Whether a level's stored solution still solves it: the level's bytes played
// from a fresh load with the solution's presses, as the level runner plays
// them, with no window and no mouse. The editor asks this after an edit.
// Needs the engine table bound (the game's engine, or the null engine). A
// proof writes no trace line: the level it plays is no one's to hear.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class TMap;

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

// The same proof a few ticks at a time, so that a caller with a frame to keep
// can spread it over its updates. Its answer is ProveSolution's, however it
// is sliced.
class TSolutionProver {
 public:
  explicit TSolutionProver(const std::vector<uint8_t>& levelBytes, int32_t maxTicks = kProofTicks);
  ~TSolutionProver();
  TSolutionProver(const TSolutionProver&) = delete;
  TSolutionProver& operator=(const TSolutionProver&) = delete;

  // Plays up to ticks more ticks; true once the answer is known.
  bool Advance(int32_t ticks);
  bool Done() const { return Finished; }
  // The answer once Done.
  const TSolutionProof& Result() const { return Proof; }
  // Ticks played so far.
  int32_t Played() const;

 private:
  std::unique_ptr<TMap> Map;
  int32_t MaxTicks;
  bool Finished = false;
  int32_t PlayedTicks = 0;
  TSolutionProof Proof;
};
