// The level folder: where the levels the editor saves and opens live, how an
// entry's file name becomes its path, and how the list names an entry. The
// one place where a level's name becomes a path.
#pragma once

#include <string>
#include <vector>

// The folder, as the game spells paths.
extern const char* const kLevelDir;  // "data\\level\\"

// The path of the entry FileName (e.g. "1003.map") as the map's Save and Load
// take it: "data\level\1003.map".
std::string LevelEntryPath(const std::string& FileName);
// The same path as the platform spells it, for reading and testing the file.
std::string NativeLevelEntryPath(const std::string& FileName);
// Whether the entry's file exists (a file or anything else by that name).
bool LevelEntryExists(const std::string& FileName);

// The names in a folder that match *.map (letter case ignored, as the
// original platform's search does), sorted case-insensitively. A missing
// folder gives an empty list.
std::vector<std::string> ListLevelFiles(const std::string& nativeDir);
// The level folder's entries, as ListLevelFiles gives them.
std::vector<std::string> ListLevelEntries();

// An entry's caption: the file name without its first character and its
// ".map" (1003.map shows as 003); empty for names of five characters or fewer.
std::string LevelCaption(const std::string& FileName);
// How a message names an entry: its caption, or the file name when that is empty.
std::string LevelEntryName(const std::string& FileName);
