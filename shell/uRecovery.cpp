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
#include "scenes/uNotice.h"
#include "shell/uTrace.h"

bool TRecovery::Restore(TEditor& editor) {
  // Newest first; what is not opened stays for later starts.
  std::vector<TLeftWork> left = FindLeftWork();
  for (TLeftWork& work : left) {
    std::vector<uint8_t> bytes;
    std::string error;
    TFileId id;
    if (!ReadWholeFile(work.Path, &bytes, &error, TReadOptions(), &id)) {
      std::fprintf(stderr, "Cannot read the recovered level %s: %s\n", work.Path.c_str(), error.c_str());
      std::string aside, why;
      if (MoveAside(work.Path, &aside, &why)) {
        std::fprintf(stderr, "The recovered level %s is kept as %s\n", work.Path.c_str(), aside.c_str());
        editor.Notice->Show("Файл восстановления не читается, он сохранен как " + aside, kUnreadableNoticeTicks);
      } else {
        std::fprintf(stderr, "Cannot move %s aside: %s\n", work.Path.c_str(), why.c_str());
        editor.Notice->Show("Файл восстановления не читается: " + work.Path, kUnreadableNoticeTicks);
      }
      continue;
    }
    TLevelCounts counts;
    if (!LoadLevelBytes(*editor.Map, bytes, &counts)) {
      std::fprintf(stderr, "Cannot open the recovered level %s: %s\n", work.Path.c_str(),
                   LevelLimitsReason(counts).c_str());
      continue;
    }
    slot_ = std::move(work.Lock);
    // No file and no saved form: unsaved until saved, and undo stops here.
    editor.History->Reset(LevelSnapshot(*editor.Map), TLevelDocument{"", nullptr});
    onDisk_ = true;
    onDiskId_ = id;
    written_ = editor.History->Level();
    pendingSince_ = -1;
    Trace("Recovered the unsaved level from " + work.Path);
    return true;
  }
  // The slots looked at are let go first: a slot whose file was moved aside
  // is free again.
  left.clear();
  slot_ = ClaimFreeSlot();
  return false;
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
  pendingSince_ = Write(editor, history.Level()) ? -1 : ticks_;
}

void TRecovery::AtExit(const TEditor& editor, bool endedByUser) {
  if (!endedByUser && editor.History->Unsaved())
    Write(editor, editor.History->Level());
  else
    Remove();
  slot_.Release();
}

bool TRecovery::Write(const TEditor& editor, const std::vector<uint8_t>& level) {
  // A copy that found no file of its own at start-up (a folder it could not
  // write, say) looks again.
  if (!slot_.Held()) slot_ = ClaimFreeSlot();
  std::string error = "every recovery file is in use, or none can be made";
  TFileId id;
  const std::string path = Path();
  if (!slot_.Held() || !WriteFileAtomically(path, level, &error, TWriteMode::Replace, &id)) {
    if (!failed_) {
      std::fprintf(stderr, "Cannot write the recovered level %s: %s\n", path.empty() ? "in data/" : path.c_str(),
                   error.c_str());
      editor.Notice->Show("Автосохранение не удалось");
    }
    failed_ = true;
    return false;
  }
  failed_ = false;
  onDisk_ = true;
  onDiskId_ = id;
  written_ = level;
  return true;
}

void TRecovery::Remove() {
  if (onDisk_ && slot_.Held()) {
    const std::string path = Path();
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) {
      // Nothing left to remove.
    } else if (FileIdOf(st) != onDiskId_) {
      std::fprintf(stderr, "%s is no longer what this copy wrote; it is left alone\n", path.c_str());
    } else if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
      std::fprintf(stderr, "Cannot remove %s: %s\n", path.c_str(), std::strerror(errno));
    }
  }
  onDisk_ = false;
  written_.clear();
}
