/*
 * Picks the levels a player is offered in turn. A level counts as a puzzle when any of its decoded
 * goals is a must-goal. PuzzleEntries keeps the folder list's order, and NextUnsolved walks that
 * order round from just after the current entry.
 */
#include "level/uLevelOrder.h"

#include <algorithm>
#include <cstdint>

#include "level/uLevelFolder.h"
#include "level/uMapFile.h"
#include "level/uProgress.h"

bool IsSolvableLevel(const std::vector<uint8_t>& bytes) {
  const TLevelContents level = DecodeLevel(bytes);
  return std::any_of(level.Puzzle.Goals.begin(), level.Puzzle.Goals.end(),
                     [](const TGoalRecord& g) { return IsMustGoal(g.Kind); });
}

std::vector<std::string> PuzzleEntries() {
  std::vector<std::string> puzzles;
  for (const std::string& name : ListLevelEntries()) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (ReadWholeFile(NativeLevelEntryPath(name), &bytes, &error) && IsSolvableLevel(bytes)) puzzles.push_back(name);
  }
  return puzzles;
}

std::string NextUnsolved(const std::vector<std::string>& order, const TProgress& progress,
                         const std::string& current) {
  const auto here = std::find(order.begin(), order.end(), current);
  // Example: with four names and current at index 1, the walk checks indices 2, 3, 0 and 1, and
  // index 1 is passed over because it is current.
  const size_t start = here == order.end() ? 0 : static_cast<size_t>(here - order.begin()) + 1;
  for (size_t k = 0; k < order.size(); ++k) {
    const std::string& name = order[(start + k) % order.size()];
    if (name != current && !progress.IsSolved(name)) return name;
  }
  return "";
}
