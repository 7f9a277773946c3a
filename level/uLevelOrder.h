// The order in which a player meets the levels: the level list's order, and
// of its entries only the puzzles, the levels that can be solved (a goal
// asks for something to happen). A sandbox saved into the folder is never
// offered as the next level.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TProgress;

// Whether the level file's bytes hold a puzzle that can be solved.
bool IsSolvableLevel(const std::vector<uint8_t>& bytes);
// The level folder's puzzles, in the list's order; an unreadable file is none.
std::vector<std::string> PuzzleEntries();

// The first puzzle of order after current that progress does not count as
// solved, going round to the start; never current itself. With current empty
// or not in order, the first unsolved one. "" when every other one is solved.
std::string NextUnsolved(const std::vector<std::string>& order, const TProgress& progress,
                         const std::string& current);
