// Files as an attacker or a careless user leaves them where the game reads:
// each kind made at a path, a print of a folder to see that nothing in it
// changed, and a way to read as a user whom permission bits bind.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace hostile {

enum Kind {
  Empty,
  Short,         // less than one record
  Random,        // bytes of no sense
  Huge,          // far over the size limit (sparse)
  OverLimit,     // one record over the size limit, every record a good one
  Fifo,
  Folder,
  LinkLoop,      // a link to itself
  DanglingLink,  // a link to nothing
  DeviceLink,    // a link to /dev/zero, which never ends
  LinkOut,       // a link to a regular file outside the folder
  Unreadable,    // a good file no one may read
};

inline const char* Name(Kind k) {
  static const char* const names[] = {"empty", "short", "random", "huge", "over the limit", "FIFO", "folder",
                                      "link loop", "dangling link", "link to a device", "link out of the folder",
                                      "unreadable"};
  return names[k];
}

// Makes a file of that kind at path; good is what the good kinds hold, and
// outside the regular file a LinkOut leads to.
inline bool Make(Kind k, const std::string& path, const std::vector<uint8_t>& good, const std::string& outside,
                 size_t limit) {
  auto write = [&](const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
  };
  switch (k) {
    case Empty:
      return write({});
    case Short:
      return write(std::vector<uint8_t>(good.begin(), good.begin() + std::min<size_t>(40, good.size())));
    case Random: {
      std::mt19937 rng(22);
      std::vector<uint8_t> bytes(8000);
      for (uint8_t& b : bytes) b = static_cast<uint8_t>(rng());
      return write(bytes);
    }
    case Huge:
      return write({}) && ::truncate(path.c_str(), off_t{1} << 30) == 0;
    case OverLimit: {
      std::vector<uint8_t> bytes;
      while (bytes.size() <= limit) bytes.insert(bytes.end(), good.begin(), good.end());
      return write(bytes);
    }
    case Fifo:
      return ::mkfifo(path.c_str(), 0644) == 0;
    case Folder:
      return ::mkdir(path.c_str(), 0755) == 0;
    case LinkLoop:
      return ::symlink(std::filesystem::path(path).filename().c_str(), path.c_str()) == 0;
    case DanglingLink:
      return ::symlink("nowhere-at-all.map", path.c_str()) == 0;
    case DeviceLink:
      return ::symlink("/dev/zero", path.c_str()) == 0;
    case LinkOut:
      return ::symlink(outside.c_str(), path.c_str()) == 0;
    case Unreadable:
      return write(good) && ::chmod(path.c_str(), 0) == 0;
  }
  return false;
}

// What a folder holds, entry by entry, links not followed: its kind, mode,
// size, content (of files up to 1 MB; the huge ones are sparse, and known by
// their size) or link target. Equal prints, nothing changed.
inline std::map<std::string, std::string> Print(const std::string& root, const std::string& skip = "") {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const std::string path = it->path().string();
    if (!skip.empty() && path.rfind(skip, 0) == 0) {
      if (it->is_directory(ec)) it.disable_recursion_pending();
      continue;
    }
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) continue;
    std::string what = std::to_string(st.st_mode) + " " + std::to_string(st.st_size) + " ";
    if (S_ISLNK(st.st_mode)) {
      what += fs::read_symlink(it->path(), ec).string();
    } else if (S_ISREG(st.st_mode) && st.st_size <= (1 << 20)) {
      std::ifstream in(path, std::ios::binary);
      what += std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    out[path] = what;
  }
  return out;
}

// While it lives, the process acts as the unprivileged user nobody when it
// runs as root, whom permission bits do not bind.
class AsNobody {
 public:
  AsNobody() {
    if (::geteuid() != 0) return;
    was_root_ = ::setegid(65534) == 0 && ::seteuid(65534) == 0;
  }
  ~AsNobody() {
    if (!was_root_) return;
    if (::seteuid(0) != 0 || ::setegid(0) != 0) std::abort();
  }
  AsNobody(const AsNobody&) = delete;
  AsNobody& operator=(const AsNobody&) = delete;

 private:
  bool was_root_ = false;
};

}  // namespace hostile
