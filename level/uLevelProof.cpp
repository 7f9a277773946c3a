#include "level/uLevelProof.h"

#include "level/uMap.h"
#include "level/uMapFile.h"

TSolutionProof ProveSolution(const std::vector<uint8_t>& levelBytes, int32_t maxTicks) {
  TSolutionProof proof;
  TMap map(35);
  map.TakesMouse = false;
  const TLevelContents level = DecodeLevel(levelBytes);
  if (!WithinLevelLimits({level.Objects.size(), level.Ropes.size()})) return proof;
  // Straight into the fresh map: no emptying and none of its trace lines.
  AddLevelContents(map, level);
  proof.HasSolution = !map.Puzzle.Goals.empty() && !map.Puzzle.Solution.empty();
  if (!proof.HasSolution || maxTicks < 1) return proof;
  map.PlayReplaying(map.Puzzle.Solution);
  while (!map.SolvedCheck.Solved && !map.SolvedCheck.Failed && map.PlayTick < maxTicks) map.Step();
  proof.Solved = map.SolvedCheck.Solved;
  proof.SolvedTick = map.SolvedCheck.SolvedTick;
  return proof;
}
