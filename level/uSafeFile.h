// Files as the game reads and writes them: read only when they are regular
// files, checked before anything can block; written whole through a temporary
// file, so a failed write leaves the old file as it was; created without ever
// replacing a file that appeared meanwhile.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Files above this size are not read at all.
constexpr size_t kMaxLevelFileBytes = 16u << 20;

// Which file a path named when it was read or written: a file replaced since
// (by another program, or another copy of the game) is another file.
struct TFileId {
  dev_t Dev = 0;
  ino_t Ino = 0;
  off_t Size = 0;
  timespec MTime{};
  bool operator==(const TFileId& o) const {
    return Dev == o.Dev && Ino == o.Ino && Size == o.Size && MTime.tv_sec == o.MTime.tv_sec &&
           MTime.tv_nsec == o.MTime.tv_nsec;
  }
  bool operator!=(const TFileId& o) const { return !(*this == o); }
};
TFileId FileIdOf(const struct stat& st);
// Whether path (not followed when it is a link) is still the file id.
bool IsSameFile(const std::string& path, const TFileId& id);

struct TReadOptions {
  // A link as the last part of the path is followed to a regular file; when
  // false a link is refused like any other file that is not a regular one.
  bool FollowLinks = false;
  size_t MaxBytes = kMaxLevelFileBytes;
};

// Reads the whole file. Anything but a regular file (a folder, a FIFO, a
// device, a link unless followed) is refused before it is opened, and the
// opening never blocks. On failure *error holds the reason; *id, when given,
// names the file read.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* bytes, std::string* error,
                   const TReadOptions& options = TReadOptions(), TFileId* id = nullptr);

enum class TWriteMode {
  Replace,    // what was at path is replaced
  CreateNew,  // fails with EEXIST when anything is at path already
};

// Writes bytes to path through a temporary file in the same folder, flushed
// to disk and renamed to path; creates the folder when it is missing. On
// failure path is untouched, the temporary file removed, *error holds the
// system's reason and errno its code. *written, when given, names the file
// written.
bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error,
                         TWriteMode mode = TWriteMode::Replace, TFileId* written = nullptr);

// Renames from to to unless something is at to already (errno EEXIST). Works
// for any kind of file, links and folders included.
int RenameNoReplace(const std::string& from, const std::string& to);

// The system calls the writer goes through, so tests can make a disk fail.
struct TLevelFileOps {
  ssize_t (*Write)(int fd, const void* data, size_t size);
  int (*Fsync)(int fd);
  int (*Rename)(const char* from, const char* to);
};
extern TLevelFileOps LevelFileOps;
// The real calls, for restoring LevelFileOps.
TLevelFileOps SystemLevelFileOps();
