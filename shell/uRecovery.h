// Unsaved work kept on disk, so a crash or a kill loses at most the last few
// seconds of it: the level is written to data/recovery.map a few seconds
// after each change while it has unsaved changes, and opened again at the
// next start. The file lies outside the level folder, so the list never shows it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TEditor;

// The recovery file, as the game names paths.
extern const char* const kRecoveryFile;  // "data\\recovery.map"

class TRecovery {
 public:
  // Ticks from the first change not yet on disk to its writing: 5 s.
  static constexpr long kDelayTicks = 333;

  explicit TRecovery(std::string path = kRecoveryFile);

  // Start-up: when the file exists, opens it as the editor's level with
  // unsaved changes, beyond which undo does not go, and says so on standard
  // output. True when it did.
  bool Restore(TEditor& editor);
  // Every timer tick: while the level has unsaved changes, writes it once the
  // first change not yet written is kDelayTicks old; once it has none, the
  // file goes.
  void Tick(const TEditor& editor);
  // The program ends. When the user ended it (closing, with or without
  // saving) the file goes. Otherwise (a signal, the system) it is written now
  // if there are unsaved changes, and goes if there are none.
  void AtExit(const TEditor& editor, bool endedByUser);

 private:
  bool Write(const std::vector<uint8_t>& level);
  void Remove();

  std::string path_;  // native
  long ticks_ = 0;
  long pendingSince_ = -1;  // the tick of the first change not yet written, or -1
  bool onDisk_ = false;     // the file holds written_
  bool failed_ = false;     // the last write failed (reported once)
  std::vector<uint8_t> written_;
};
