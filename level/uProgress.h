// Which levels the player has solved, kept across runs in a small text file
// beside the level folder: a comment line, then one level file name a line
// ("1001.map"). A file that is missing, cannot be read, or is not such a list
// counts as no progress.
#pragma once

#include <set>
#include <string>

// The progress file, as the game spells paths.
extern const char* const kProgressFile;  // "data\\progress.txt"

// The file's text for these names, and back; false (out untouched) when the
// text is not a list of level file names.
std::string ProgressText(const std::set<std::string>& solved);
bool ParseProgress(const std::string& text, std::set<std::string>* out);

class TProgress {
 public:
  // Path as the game spells it; empty: kept in memory only (nothing is read
  // or written), as for an editor no player runs.
  explicit TProgress(const std::string& path = "");

  // Reads the file. Missing, it is no progress; unreadable or not a list,
  // also none, with a line on standard error.
  void Load();
  bool IsSolved(const std::string& FileName) const { return Solved.count(FileName) > 0; }
  // Counts the level as solved; when that is new, writes the file at once
  // (atomically: a failed write leaves the old one). False when it was
  // already solved, or is no level file's name, or the write failed (said on
  // standard error; it still counts as solved for this run).
  bool MarkSolved(const std::string& FileName);

  std::set<std::string> Solved;

 private:
  std::string path_;  // native; empty: not kept on disk
};
