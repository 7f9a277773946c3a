#include "shell/uRecovery.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "editor/uEditHistory.h"
#include "editor/uEditor.h"
#include "level/uMapFile.h"
#include "shell/uTrace.h"

const char* const kRecoveryFile = "data\\recovery.map";

TRecovery::TRecovery(std::string path) : path_(LevelPath(path)) {}

bool TRecovery::Restore(TEditor& editor) {
  struct stat st;
  if (::stat(path_.c_str(), &st) != 0 && errno == ENOENT) return false;
  std::vector<uint8_t> bytes;
  std::string error;
  if (!ReadWholeFile(path_, &bytes, &error)) {
    std::fprintf(stderr, "Cannot read the recovered level %s: %s\n", path_.c_str(), error.c_str());
    return false;
  }
  TLevelCounts counts;
  if (!LoadLevelBytes(*editor.Map, bytes, &counts)) {
    std::fprintf(stderr, "Cannot read the recovered level %s: %s\n", path_.c_str(), LevelLimitsReason(counts).c_str());
    return false;
  }
  // No file and no saved form: unsaved until saved, and undo stops here.
  editor.History->Reset(LevelSnapshot(*editor.Map), TLevelDocument{"", nullptr});
  onDisk_ = true;
  written_ = editor.History->Level();
  pendingSince_ = -1;
  Trace("Recovered the unsaved level from " + path_);
  return true;
}

void TRecovery::Tick(const TEditor& editor) {
  ++ticks_;
  const TEditHistory& history = *editor.History;
  if (!history.Unsaved()) {
    if (onDisk_) Remove();
    pendingSince_ = -1;
    return;
  }
  if (onDisk_ && written_ == history.Level()) {
    pendingSince_ = -1;
    return;
  }
  if (pendingSince_ < 0) pendingSince_ = ticks_;
  if (ticks_ - pendingSince_ < kDelayTicks) return;
  // A failed write is tried again after another delay.
  pendingSince_ = Write(history.Level()) ? -1 : ticks_;
}

void TRecovery::AtExit(const TEditor& editor, bool endedByUser) {
  if (!endedByUser && editor.History->Unsaved())
    Write(editor.History->Level());
  else
    Remove();
}

bool TRecovery::Write(const std::vector<uint8_t>& level) {
  std::string error;
  if (!WriteFileAtomically(path_, level, &error)) {
    if (!failed_) std::fprintf(stderr, "Cannot write the recovered level %s: %s\n", path_.c_str(), error.c_str());
    failed_ = true;
    return false;
  }
  failed_ = false;
  onDisk_ = true;
  written_ = level;
  return true;
}

void TRecovery::Remove() {
  if (::unlink(path_.c_str()) != 0 && errno != ENOENT)
    std::fprintf(stderr, "Cannot remove %s: %s\n", path_.c_str(), std::strerror(errno));
  onDisk_ = false;
  written_.clear();
}
