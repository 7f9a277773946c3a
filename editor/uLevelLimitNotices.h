// The level's limits (level/uLevelLimits) as the editor keeps them: a copy or
// a rope beyond them is not placed, and a level file beyond them is not
// opened; a notice says why in either case.
#pragma once

#include <string>

class TEditor;
struct TLevelCounts;

// Whether the level has room for one more object, or one more rope; when it
// has none, the notice says so ("Не больше 200 объектов").
bool RoomForObject(TEditor& editor);
bool RoomForRope(TEditor& editor);
// The entry FileName was not opened because its level holds counts.
void ShowLevelTooLarge(TEditor& editor, const std::string& FileName, const TLevelCounts& counts);
