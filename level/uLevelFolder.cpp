#include "level/uLevelFolder.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>

#include "level/uLevelFile.h"
#include "level/uMapFile.h"

const char* const kLevelDir = "data\\level\\";

namespace {

// A name longer than this cannot name a file in a folder (NAME_MAX).
constexpr size_t kMaxNameBytes = NAME_MAX;
// How many taken numbers a new entry steps over before it gives up.
constexpr int kMostNewTries = 1000;

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool MatchesMapPattern(const std::string& name) {
  return name.size() >= 4 && Lower(name.substr(name.size() - 4)) == ".map";
}

// Where each UTF-8 character of s begins; a byte that cannot begin one
// belongs to the character before it.
std::vector<size_t> CharacterStarts(const std::string& s) {
  std::vector<size_t> starts;
  for (size_t i = 0; i < s.size(); ++i)
    if (starts.empty() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) starts.push_back(i);
  return starts;
}

}  // namespace

bool UsableLevelName(const std::string& FileName) {
  return !FileName.empty() && FileName.size() <= kMaxNameBytes &&
         FileName.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

std::string LevelEntryPath(const std::string& FileName) { return std::string(kLevelDir) + FileName; }

std::string NativeLevelEntryPath(const std::string& FileName) { return LevelPath(LevelEntryPath(FileName)); }

bool LevelEntryExists(const std::string& FileName) {
  struct stat st;
  return UsableLevelName(FileName) && ::lstat(NativeLevelEntryPath(FileName).c_str(), &st) == 0;
}

bool ReadLevelEntry(const std::string& FileName, std::vector<uint8_t>* bytes, std::string* error) {
  if (!UsableLevelName(FileName)) {
    *error = "not a name of a file in the level folder";
    return false;
  }
  return ReadWholeFile(NativeLevelEntryPath(FileName), bytes, error);
}

std::string NextLevelName(const std::string& FileName) {
  if (FileName.size() < 5 || FileName.size() > 14 || FileName.compare(FileName.size() - 4, 4, ".map") != 0) return "";
  const std::string digits = FileName.substr(0, FileName.size() - 4);
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return "";
  return std::to_string(std::stoll(digits) + 1) + ".map";
}

bool CreateLevelEntry(const std::vector<uint8_t>& bytes, std::string* FileName, std::string* error) {
  std::string name = *FileName;
  for (int tries = 0; tries < kMostNewTries; ++tries) {
    if (!UsableLevelName(name)) {
      *error = "not a name of a file in the level folder";
      return false;
    }
    if (WriteFileAtomically(NativeLevelEntryPath(name), bytes, error, TWriteMode::CreateNew)) {
      *FileName = name;
      return true;
    }
    if (errno != EEXIST) return false;
    name = NextLevelName(name);
    if (name.empty()) return false;  // *error says the file exists
  }
  return false;
}

std::vector<std::string> ListLevelFiles(const std::string& nativeDir) {
  std::vector<std::string> names;
  DIR* dir = opendir(nativeDir.c_str());
  if (!dir) return names;
  while (dirent* e = readdir(dir)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    if (MatchesMapPattern(name)) names.push_back(name);
  }
  closedir(dir);
  // A Linux folder lists its entries in no particular order; the original
  // platform's search returned them by name, letter case ignored.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    std::string la = Lower(a), lb = Lower(b);
    return la != lb ? la < lb : a < b;
  });
  return names;
}

std::vector<std::string> ListLevelEntries() { return ListLevelFiles(NativePath(kLevelDir)); }

std::string LevelCaption(const std::string& FileName) {
  // Without the first character and the last four (".map"); for an ASCII
  // name these are bytes, for any other the whole characters.
  const std::vector<size_t> starts = CharacterStarts(FileName);
  if (starts.size() <= 5) return std::string();
  const size_t from = starts[1], to = starts[starts.size() - 4];
  return FileName.substr(from, to - from);
}

std::string LevelEntryName(const std::string& FileName) {
  const std::string caption = LevelCaption(FileName);
  return caption.empty() ? FileName : caption;
}
