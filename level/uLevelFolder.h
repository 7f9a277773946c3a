// The level folder: where the levels the editor saves and opens live, how an
// entry's file name becomes its path, and how the list names an entry. The
// one place where a level's name becomes a path: a name is only ever a name
// in this folder, never a way out of it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The folder, as the game spells paths.
extern const char* const kLevelDir;  // "data\\level\\"

// Whether FileName can name a file of the folder: not empty, no longer than a
// name may be, and without a path separator (either slash) or a NUL. Any
// other name is listed only to show that it cannot be used, and is never
// opened or written.
bool UsableLevelName(const std::string& FileName);

// The path of the entry FileName (e.g. "1003.map") as the map's Save and Load
// take it: "data\level\1003.map".
std::string LevelEntryPath(const std::string& FileName);
// The same path as the platform spells it, for reading and testing the file.
std::string NativeLevelEntryPath(const std::string& FileName);
// Whether anything is in the folder by that usable name (a link too, even one
// that leads nowhere).
bool LevelEntryExists(const std::string& FileName);
// Reads the entry's file: only a regular file, never through a link.
bool ReadLevelEntry(const std::string& FileName, std::vector<uint8_t>* bytes, std::string* error);

// Writes a new entry, never replacing a file: *FileName is tried first, and
// while a file of that name exists (another copy of the game may have saved
// it a moment ago) the next number is taken, "1004.map" after "1003.map". On
// success *FileName is the entry written; on failure *error says why.
bool CreateLevelEntry(const std::vector<uint8_t>& bytes, std::string* FileName, std::string* error);
// The name after FileName in the numbering of new entries ("1004.map" after
// "1003.map"); empty when FileName is not a number followed by ".map".
std::string NextLevelName(const std::string& FileName);

// The names in a folder that match *.map (letter case ignored, as the
// original platform's search does), sorted case-insensitively. A missing
// folder gives an empty list.
std::vector<std::string> ListLevelFiles(const std::string& nativeDir);
// The level folder's entries, as ListLevelFiles gives them.
std::vector<std::string> ListLevelEntries();

// An entry's caption: the file name without its first character and its
// ".map" (1003.map shows as 003), cut by whole UTF-8 characters; empty for
// names of five characters or fewer.
std::string LevelCaption(const std::string& FileName);
// How a message names an entry: its caption, or the file name when that is empty.
std::string LevelEntryName(const std::string& FileName);
