#include "level/uLevelFolder.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>

#include "level/uLevelFile.h"
#include "level/uMapFile.h"

const char* const kLevelDir = "data\\level\\";

namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool MatchesMapPattern(const std::string& name) {
  return name.size() >= 4 && Lower(name.substr(name.size() - 4)) == ".map";
}

}  // namespace

std::string LevelEntryPath(const std::string& FileName) { return std::string(kLevelDir) + FileName; }

std::string NativeLevelEntryPath(const std::string& FileName) { return LevelPath(LevelEntryPath(FileName)); }

bool LevelEntryExists(const std::string& FileName) {
  struct stat st;
  return ::stat(NativeLevelEntryPath(FileName).c_str(), &st) == 0;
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
  return FileName.size() > 5 ? FileName.substr(1, FileName.size() - 5) : std::string();
}

std::string LevelEntryName(const std::string& FileName) {
  const std::string caption = LevelCaption(FileName);
  return caption.empty() ? FileName : caption;
}
