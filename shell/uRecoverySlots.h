// Recovery files, one for each running copy of the game, so that two copies
// in one folder never write over or remove each other's unsaved work.
//
// Slot 1 is data/recovery.map, the file of a copy running alone (and of
// earlier versions); slot n is data/recovery-n.map. A copy owns its slot while
// it holds an advisory lock (flock) on the slot's lock file, data/recovery.lock
// or data/recovery-n.lock. The system lets the lock go with the process,
// however it ends, so the file of a slot that nobody holds is work a copy
// that is gone left behind, and the file of a held slot is never touched.
#pragma once

#include <ctime>
#include <string>
#include <vector>

constexpr int kRecoverySlots = 64;

// The slot's recovery file and lock file, as the platform spells paths.
std::string RecoveryFilePath(int slot);
std::string RecoveryLockPath(int slot);

// The lock of one slot, held for as long as this lives.
class TSlotLock {
 public:
  TSlotLock() = default;
  ~TSlotLock() { Release(); }
  TSlotLock(TSlotLock&& other) noexcept;
  TSlotLock& operator=(TSlotLock&& other) noexcept;
  TSlotLock(const TSlotLock&) = delete;
  TSlotLock& operator=(const TSlotLock&) = delete;

  // Takes the slot's lock unless another copy holds it. False then, and when
  // the lock file cannot be made or is not a regular file.
  bool Claim(int slot);
  // Lets the slot go; its lock file goes too.
  void Release();
  bool Held() const { return fd_ >= 0; }
  int Slot() const { return slot_; }

 private:
  int slot_ = 0;
  int fd_ = -1;
};

// Work left behind: a recovery file whose copy is gone, its slot claimed.
struct TLeftWork {
  int Slot = 0;
  std::string Path;
  timespec MTime{};
  TSlotLock Lock;
};

// Every recovery file that no running copy holds, newest first.
std::vector<TLeftWork> FindLeftWork();

// The lowest slot that no running copy holds and that keeps no work left
// behind; not held when there is none to be had.
TSlotLock ClaimFreeSlot();

// Moves a recovery file that cannot be read out of the way, never replacing
// anything: to data/recovery-unreadable-YYYYMMDD-HHMMSS.map, the time it was
// moved, with -2, -3, ... added when that name is taken. *aside is where it
// went; on failure *error says why and the file stays.
bool MoveAside(const std::string& path, std::string* aside, std::string* error);
