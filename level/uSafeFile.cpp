/*
 * Reads and writes level files with POSIX calls. A read stats the path before opening it and
 * refuses anything but a regular file. It then checks that the opened descriptor has the same
 * device and inode, and reads in 64 KiB chunks up to MaxBytes. A write creates missing folders and
 * makes a temporary file in the target folder with mkstemp. It then sets the mode, writes, fsyncs,
 * fstats, closes and renames, and finally fsyncs the folder. The write, fsync and rename go
 * through the global LevelFileOps, so tests can swap them. TFileId values come from the stat
 * results.
 */
#include "level/uSafeFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// These wrappers let LevelFileOps hold plain function pointers to the system calls.
ssize_t SysWrite(int fd, const void* data, size_t size) { return ::write(fd, data, size); }
int SysFsync(int fd) { return ::fsync(fd); }
int SysRename(const char* from, const char* to) { return ::rename(from, to); }

std::string Reason(int err) { return std::strerror(err); }

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISLNK(mode)) return "a link";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "something else";
}

std::string NotRegular(mode_t mode) { return std::string("not a regular file but ") + KindOf(mode); }

// Creates dir and any missing parent folders.
bool MakeDirs(const std::string& dir, std::string* error) {
  // An empty dir means the current folder, which needs no creating.
  if (dir.empty()) return true;
  // Each prefix that ends before a '/' or at the end is checked in turn, so "a/b/c" checks "a",
  // "a/b" and then "a/b/c". Starting at 1 keeps a leading '/' from making an empty prefix.
  for (size_t pos = 1; pos <= dir.size(); ++pos) {
    if (pos != dir.size() && dir[pos] != '/') continue;
    const std::string part = dir.substr(0, pos);
    struct stat st;
    if (::stat(part.c_str(), &st) == 0) {
      if (!S_ISDIR(st.st_mode)) {
        *error = part + ": " + Reason(ENOTDIR);
        errno = ENOTDIR;
        return false;
      }
      continue;
    }
    // EEXIST is accepted because the folder can appear between the stat and the mkdir.
    if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) {
      const int err = errno;
      *error = part + ": " + Reason(err);
      errno = err;
      return false;
    }
  }
  return true;
}

}  // namespace

TFileId FileIdOf(const struct stat& st) {
  TFileId id;
  id.Dev = st.st_dev;
  id.Ino = st.st_ino;
  id.Size = st.st_size;
  id.MTime = st.st_mtim;
  return id;
}

bool IsSameFile(const std::string& path, const TFileId& id) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && FileIdOf(st) == id;
}

TLevelFileOps SystemLevelFileOps() { return TLevelFileOps{SysWrite, SysFsync, SysRename}; }
TLevelFileOps LevelFileOps = SystemLevelFileOps();

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* bytes, std::string* error,
                   const TReadOptions& options, TFileId* id) {
  // Looked at before it is opened: opening a FIFO can block, and opening a
  // device can act on it.
  struct stat before;
  if ((options.FollowLinks ? ::stat(path.c_str(), &before) : ::lstat(path.c_str(), &before)) != 0) {
    *error = Reason(errno);
    return false;
  }
  if (!S_ISREG(before.st_mode)) {
    *error = NotRegular(before.st_mode);
    return false;
  }
  // Checked from the stat, so an oversized file is refused before it is opened.
  if (static_cast<uint64_t>(before.st_size) > options.MaxBytes) {
    *error = Reason(EFBIG);
    return false;
  }
  const int fd =
      ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (options.FollowLinks ? 0 : O_NOFOLLOW));
  if (fd < 0) {
    *error = Reason(errno);
    return false;
  }
  auto fail = [&](const std::string& why) {
    *error = why;
    ::close(fd);
    return false;
  };
  // What was opened is what was looked at, not something put there since.
  struct stat st;
  if (::fstat(fd, &st) != 0) return fail(Reason(errno));
  if (!S_ISREG(st.st_mode)) return fail(NotRegular(st.st_mode));
  if (st.st_dev != before.st_dev || st.st_ino != before.st_ino) return fail("replaced while being read");
  std::vector<uint8_t> data;
  uint8_t buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(Reason(errno));
    }
    if (n == 0) break;
    data.insert(data.end(), buf, buf + n);
    // Reading stops as soon as more than MaxBytes have arrived, so a file that grew after the stat
    // is still bounded.
    if (data.size() > options.MaxBytes) return fail(Reason(EFBIG));
  }
  ::close(fd);
  // The id comes from the fstat taken before reading, so a later IsSameFile compares against the
  // file as it was opened.
  if (id) *id = FileIdOf(st);
  *bytes = std::move(data);
  return true;
}

int RenameNoReplace(const std::string& from, const std::string& to) {
  // RENAME_NOREPLACE checks and renames in one step. EINVAL or ENOSYS mean the flag is not
  // supported; any other error is final.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
  // A file system without the flag: a hard link cannot replace anything.
  struct stat st;
  if (::lstat(from.c_str(), &st) != 0) return -1;
  if (S_ISREG(st.st_mode)) {
    // link fails with EEXIST when to exists. On success from's name is removed, leaving the file
    // under to only.
    if (::link(from.c_str(), to.c_str()) != 0) return -1;
    ::unlink(from.c_str());
    return 0;
  }
  // Other kinds take a plain rename, so whether to exists is checked first.
  if (::lstat(to.c_str(), &st) == 0) {
    errno = EEXIST;
    return -1;
  }
  return ::rename(from.c_str(), to.c_str());
}

bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error,
                         TWriteMode mode, TFileId* written) {
  const size_t slash = path.rfind('/');
  // For "lvl/a.lvl" dir is "lvl", for "/a.lvl" it is "/", and for "a.lvl" it is ".".
  const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  // A path ending in '/' names a folder. With no slash, slash + 1 wraps to 0, which equals the
  // size only of an empty path.
  if (path.empty() || slash + 1 == path.size()) {
    *error = Reason(EISDIR);
    errno = EISDIR;
    return false;
  }
  // With no slash no folder is made; the current one is used.
  if (!MakeDirs(slash == std::string::npos ? "" : dir, error)) return false;

  // The temporary file sits in the target's folder, so the rename stays within one file system.
  std::string tmp = dir + "/.level-save.XXXXXX";
  const int fd = ::mkstemp(&tmp[0]);
  if (fd < 0) {
    const int err = errno;
    *error = Reason(err);
    errno = err;
    return false;
  }
  // Each failure after mkstemp removes the temporary file. open says whether fd still needs
  // closing; it is false once close has already been tried.
  auto fail = [&](int err, bool open) {
    *error = Reason(err);
    if (open) ::close(fd);
    ::unlink(tmp.c_str());
    errno = err;
    return false;
  };
  // mkstemp makes the file private; a level keeps the mode of the regular
  // file it replaces, or gets the usual one.
  struct stat old;
  mode_t fileMode = 0644;
  // Only a regular file passes on its mode. A link or anything else at path leaves 0644.
  if (::lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) fileMode = old.st_mode & 07777;
  if (::fchmod(fd, fileMode) != 0) return fail(errno, true);

  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = LevelFileOps.Write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errno, true);
    }
    // A write that makes no progress counts as a full disk, so the loop cannot spin.
    if (n == 0) return fail(ENOSPC, true);
    done += static_cast<size_t>(n);
  }
  // The data reaches the disk before the rename, so path never names a half-written file.
  if (LevelFileOps.Fsync(fd) != 0) return fail(errno, true);
  struct stat st;
  // The stat is taken from the descriptor before closing, so *written names exactly the file that
  // is renamed.
  if (::fstat(fd, &st) != 0) return fail(errno, true);
  if (::close(fd) != 0) return fail(errno, false);
  const int renamed =
      mode == TWriteMode::Replace ? LevelFileOps.Rename(tmp.c_str(), path.c_str()) : RenameNoReplace(tmp, path);
  if (renamed != 0) return fail(errno, false);
  // Make the rename itself durable; the data is already safe if this fails.
  const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  // Reported only after the rename has succeeded.
  if (written) *written = FileIdOf(st);
  return true;
}
