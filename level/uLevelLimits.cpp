/*
 * Checks a level's object and rope counts against both fixed limits, where a count equal to its
 * limit passes, and words the refusal.
 */
#include "level/uLevelLimits.h"

bool WithinLevelLimits(const TLevelCounts& c) { return c.Objects <= kMostObjects && c.Ropes <= kMostRopes; }

std::string LevelLimitsReason(const TLevelCounts& c) {
  return "it holds " + std::to_string(c.Objects) + " objects and " + std::to_string(c.Ropes) +
         " ropes; a level holds at most " + std::to_string(kMostObjects) + " objects and " +
         std::to_string(kMostRopes) + " ropes";
}
