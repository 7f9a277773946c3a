#include "shell/uRecoverySlots.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "level/uSafeFile.h"

namespace {

constexpr const char* kFolder = "data/";
// How many names with -2, -3, ... a file moved aside tries.
constexpr int kMostAsideNames = 100;

std::string SlotName(int slot, const char* extension) {
  return std::string(kFolder) + "recovery" + (slot == 1 ? "" : "-" + std::to_string(slot)) + extension;
}

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

std::string RecoveryFilePath(int slot) { return SlotName(slot, ".map"); }

std::string RecoveryLockPath(int slot) { return SlotName(slot, ".lock"); }

TSlotLock::TSlotLock(TSlotLock&& other) noexcept
    : slot_(std::exchange(other.slot_, 0)), fd_(std::exchange(other.fd_, -1)) {}

TSlotLock& TSlotLock::operator=(TSlotLock&& other) noexcept {
  if (this != &other) {
    Release();
    slot_ = std::exchange(other.slot_, 0);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

bool TSlotLock::Claim(int slot) {
  Release();
  const std::string path = RecoveryLockPath(slot);
  // A lock file removed and made anew between our opening and our locking
  // is another file: then the lock is taken again on the new one.
  for (int tries = 0; tries < 3; ++tries) {
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      ::close(fd);
      return false;
    }
    struct stat held;
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::lstat(path.c_str(), &st) == 0 &&
        st.st_dev == held.st_dev && st.st_ino == held.st_ino) {
      slot_ = slot;
      fd_ = fd;
      return true;
    }
    ::close(fd);
  }
  return false;
}

void TSlotLock::Release() {
  if (fd_ < 0) return;
  // Removed while still held, so no other copy can hold a lock on this file
  // meanwhile and take it for the slot's.
  ::unlink(RecoveryLockPath(slot_).c_str());
  ::close(fd_);
  fd_ = -1;
  slot_ = 0;
}

std::vector<TLeftWork> FindLeftWork() {
  std::vector<TLeftWork> left;
  for (int slot = 1; slot <= kRecoverySlots; ++slot) {
    const std::string path = RecoveryFilePath(slot);
    if (!Exists(path)) continue;
    TLeftWork work;
    if (!work.Lock.Claim(slot)) continue;  // a copy that runs
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) continue;  // gone meanwhile
    work.Slot = slot;
    work.Path = path;
    work.MTime = st.st_mtim;
    left.push_back(std::move(work));
  }
  std::stable_sort(left.begin(), left.end(), [](const TLeftWork& a, const TLeftWork& b) {
    if (a.MTime.tv_sec != b.MTime.tv_sec) return a.MTime.tv_sec > b.MTime.tv_sec;
    return a.MTime.tv_nsec > b.MTime.tv_nsec;
  });
  return left;
}

TSlotLock ClaimFreeSlot() {
  for (int slot = 1; slot <= kRecoverySlots; ++slot) {
    if (Exists(RecoveryFilePath(slot))) continue;
    TSlotLock lock;
    if (!lock.Claim(slot)) continue;
    // Left behind just before the lock was taken: kept for a later start.
    if (Exists(RecoveryFilePath(slot))) continue;
    return lock;
  }
  return TSlotLock();
}

bool MoveAside(const std::string& path, std::string* aside, std::string* error) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  char stamp[32] = "";
  if (localtime_r(&now, &local)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = std::string(kFolder) + "recovery-unreadable-" + stamp;
  for (int n = 1; n <= kMostAsideNames; ++n) {
    const std::string to = base + (n == 1 ? "" : "-" + std::to_string(n)) + ".map";
    if (RenameNoReplace(path, to) == 0) {
      *aside = to;
      return true;
    }
    if (errno != EEXIST) {
      *error = std::strerror(errno);
      return false;
    }
  }
  *error = std::strerror(EEXIST);
  return false;
}
