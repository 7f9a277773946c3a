#include "level/uLevelProof.h"

#include "level/uMap.h"
#include "level/uMapFile.h"
#include "shell/uTrace.h"

TSolutionProver::TSolutionProver(const std::vector<uint8_t>& levelBytes, int32_t maxTicks) : MaxTicks(maxTicks) {
  TTraceSilence quiet;
  Map = std::make_unique<TMap>(35);
  Map->TakesMouse = false;
  const TLevelContents level = DecodeLevel(levelBytes);
  // A level beyond the limits is no level: nothing to prove.
  const bool within = WithinLevelLimits({level.Objects.size(), level.Ropes.size()});
  // Straight into the fresh map: no emptying, and no line for a record left out.
  if (within) AddLevelContents(*Map, level);
  Proof.HasSolution = within && !Map->Puzzle.Goals.empty() && !Map->Puzzle.Solution.empty();
  if (!Proof.HasSolution || MaxTicks < 1) {
    Finished = true;
    Map.reset();
    return;
  }
  Map->PlayReplaying(Map->Puzzle.Solution);
}

TSolutionProver::~TSolutionProver() {
  // Freeing the level's ropes would trace their destructors.
  TTraceSilence quiet;
  Map.reset();
}

int32_t TSolutionProver::Played() const { return Map ? Map->PlayTick : PlayedTicks; }

bool TSolutionProver::Advance(int32_t ticks) {
  if (Finished) return true;
  TTraceSilence quiet;
  TMap& map = *Map;
  for (int32_t i = 0; i < ticks; ++i) {
    if (map.SolvedCheck.Solved || map.SolvedCheck.Failed || map.PlayTick >= MaxTicks) break;
    map.Step();
  }
  if (map.SolvedCheck.Solved || map.SolvedCheck.Failed || map.PlayTick >= MaxTicks) {
    Proof.Solved = map.SolvedCheck.Solved;
    Proof.SolvedTick = map.SolvedCheck.SolvedTick;
    PlayedTicks = map.PlayTick;
    Finished = true;
    Map.reset();
  }
  return Finished;
}

TSolutionProof ProveSolution(const std::vector<uint8_t>& levelBytes, int32_t maxTicks) {
  TSolutionProver prover(levelBytes, maxTicks);
  while (!prover.Advance(kProofTicks)) {
  }
  return prover.Result();
}
