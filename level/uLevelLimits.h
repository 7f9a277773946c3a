// How much one level may hold. A play tick costs more with every body in the
// physics world and with every pair of bodies that touch, so a level file
// could ask for more than any machine steps in a tick: the loader refuses a
// level beyond these numbers and leaves the open one as it was, the editor
// places nothing beyond them, and the level runner refuses such a file too.
// They were chosen by measuring the play tick (bench/bench_limits.cpp; the
// figures are in the README). A rope's own number of segments is bounded too
// (kMostRopeSegments, objects/uRope.h).
#pragma once

#include <cstddef>
#include <string>

constexpr size_t kMostObjects = 200;
constexpr size_t kMostRopes = 50;

// What a level holds, or would hold once loaded.
struct TLevelCounts {
  size_t Objects = 0, Ropes = 0;
};

bool WithinLevelLimits(const TLevelCounts& counts);
// Why a level of these counts is refused, for a message on standard error.
std::string LevelLimitsReason(const TLevelCounts& counts);
