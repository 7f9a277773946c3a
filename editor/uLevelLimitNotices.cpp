/*
 * Checks the level's object and rope counts against kMostObjects and kMostRopes before one more is
 * added, and words the notice shown when a count is at its limit or when a file's counts were over
 * it.
 */
#include "editor/uLevelLimitNotices.h"

#include "editor/uEditor.h"
#include "level/uLevelFolder.h"
#include "level/uLevelLimits.h"
#include "level/uMap.h"
#include "scenes/uNotice.h"

namespace {

std::string Objects() { return std::to_string(kMostObjects) + " объектов"; }
std::string Ropes() { return std::to_string(kMostRopes) + " веревок"; }

}  // namespace

bool RoomForObject(TEditor& e) {
  // Strictly below: at exactly kMostObjects there is no room.
  if (e.Map->Obj.size() < kMostObjects) return true;
  e.Notice->Show("Не больше " + Objects());
  return false;
}

bool RoomForRope(TEditor& e) {
  if (e.Map->Ropes.size() < kMostRopes) return true;
  e.Notice->Show("Не больше " + Ropes());
  return false;
}

void ShowLevelTooLarge(TEditor& e, const std::string& FileName, const TLevelCounts& counts) {
  // Objects are named only when they are over the limit; otherwise the ropes are taken to be what
  // was over.
  const std::string what = counts.Objects > kMostObjects ? Objects() : Ropes();
  e.Notice->Show("Больше " + what + ": " + LevelEntryName(FileName));
}
