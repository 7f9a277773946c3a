/*
 * Keeps the set of solved level file names and mirrors it to a text file. Load reads and parses
 * the whole file into Solved; MarkSolved adds one name and rewrites the full list through
 * ProgressText. Parsing is all or nothing, so one bad line leaves no level solved. An empty path
 * keeps everything in memory only.
 */
#include "level/uProgress.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "level/uLevelFile.h"
#include "level/uMapFile.h"
#include "level/uTextLines.h"
#include "level/uUtf8.h"

const char* const kProgressFile = "data\\progress.txt";

namespace {

constexpr const char* kHeader = "# Laser Puzzle: the levels solved, one file name a line";
constexpr size_t kMaxName = 255;

bool EndsWithMap(const std::string& name) {
  if (name.size() < 4) return false;
  std::string tail = name.substr(name.size() - 4);
  // Lowercases ASCII letters only, so ".MAP" and ".Map" match too; bytes outside A to Z are left
  // as they are.
  for (char& c : tail) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return tail == ".map";
}

// A name the level folder can hold: one line of text, no folder in it.
bool IsLevelFileName(const std::string& name) {
  return name.size() <= kMaxName && EndsWithMap(name) && IsOneLineUtf8(name) &&
         name.find_first_of("/\\") == std::string::npos;
}

}  // namespace

std::string ProgressText(const std::set<std::string>& solved) {
  std::string text = std::string(kHeader) + "\n";
  for (const std::string& name : solved) text += name + "\n";
  return text;
}

bool ParseProgress(const std::string& text, std::set<std::string>* out) {
  std::set<std::string> names;
  for (const std::string& line : ContentLines(text)) {
    // One bad line refuses the whole text, so *out keeps what it held; in Load that is the set it
    // has just cleared.
    if (!IsLevelFileName(line)) return false;
    names.insert(line);
  }
  *out = std::move(names);
  return true;
}

TProgress::TProgress(const std::string& path) : path_(path.empty() ? path : NativePath(path)) {}

void TProgress::Load() {
  Solved.clear();
  if (path_.empty()) return;
  struct stat st;
  // Only a file that does not exist is silently no progress; any other stat failure falls through
  // to the read, which reports it.
  if (::stat(path_.c_str(), &st) != 0 && errno == ENOENT) return;
  std::vector<uint8_t> bytes;
  std::string error;
  if (!ReadWholeFile(path_, &bytes, &error)) {
    std::fprintf(stderr, "Cannot read %s: %s; no level counts as solved\n", path_.c_str(), error.c_str());
    return;
  }
  if (!ParseProgress(std::string(bytes.begin(), bytes.end()), &Solved))
    std::fprintf(stderr, "%s is not a list of levels; no level counts as solved\n", path_.c_str());
}

bool TProgress::MarkSolved(const std::string& FileName) {
  // A name already present returns false before any write, so the file is rewritten only when the
  // set grows.
  if (!IsLevelFileName(FileName) || !Solved.insert(FileName).second) return false;
  if (path_.empty()) return true;
  const std::string text = ProgressText(Solved);
  std::string error;
  if (WriteFileAtomically(path_, std::vector<uint8_t>(text.begin(), text.end()), &error)) return true;
  std::fprintf(stderr, "Cannot write %s: %s\n", path_.c_str(), error.c_str());
  return false;
}
