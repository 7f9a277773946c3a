// Unsaved work kept on disk, so a crash or a kill loses at most the last few
// seconds of it: the level is written to the copy's own recovery file
// (uRecoverySlots) a few seconds after each change while it has unsaved
// changes, and opened again at the next start. The files lie outside the
// level folder, so the list never shows them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "level/uSafeFile.h"
#include "shell/uRecoverySlots.h"

class TEditor;

class TRecovery {
 public:
  // Ticks from the first change not yet on disk to its writing: 5 s.
  static constexpr long kDelayTicks = 333;
  // How long the window says that recovered work could not be read: 9 s.
  static constexpr int32_t kUnreadableNoticeTicks = 600;

  TRecovery() = default;
  TRecovery(const TRecovery&) = delete;
  TRecovery& operator=(const TRecovery&) = delete;

  // Start-up: opens the newest work that a copy which is gone left behind as
  // the editor's level with unsaved changes, beyond which undo does not go,
  // says so on standard output, and from then on keeps the work in that same
  // file. A file that cannot be read is moved aside, never removed, and the
  // window says where it went; the others are kept for later starts. With
  // nothing opened the copy takes a recovery file of its own. True when work
  // was opened.
  bool Restore(TEditor& editor);
  // Every timer tick: while the level has unsaved changes, writes it once the
  // first change not yet written is kDelayTicks old; once it has none, the
  // file goes. A write that fails is said once in the window, until one
  // succeeds again.
  void Tick(const TEditor& editor);
  // The program ends. When the user ended it (closing, with or without
  // saving) the file goes. Otherwise (a signal, the system) it is written now
  // if there are unsaved changes, and goes if there are none. The copy's
  // recovery file is then free for others.
  void AtExit(const TEditor& editor, bool endedByUser);

  // The copy's recovery file, or "" while it has none.
  std::string Path() const { return slot_.Held() ? RecoveryFilePath(slot_.Slot()) : std::string(); }

 private:
  bool Write(const TEditor& editor, const std::vector<uint8_t>& level);
  // Removes the file, but only while it is still the file this copy wrote
  // or opened.
  void Remove();

  TSlotLock slot_;
  long ticks_ = 0;
  long pendingSince_ = -1;  // the tick of the first change not yet written, or -1
  bool onDisk_ = false;     // the file holds written_, and is onDiskId_
  TFileId onDiskId_;
  bool failed_ = false;     // the last write failed (reported once)
  std::vector<uint8_t> written_;
};
