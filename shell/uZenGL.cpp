/*
 * Defines a null function pointer for each line of engine/zgl_ops.def and fills them from a shared
 * library in the executable's directory. EngineLibraryPath maps a Windows-style name onto
 * lib<name>.so; BindEngine opens that file and looks up each operation under its own name.
 */
#include "uZenGL.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "shell/uStartError.h"

#define ZGL_OP(Ret, Name, Params) Ret(*Name) Params = nullptr;
#include "engine/zgl_ops.def"
#undef ZGL_OP

namespace {

std::string ExecutableDir() {
  char buf[4096];
  // readlink does not add a terminator, so one byte is held back for it; on failure the current
  // directory is used.
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  buf[n] = 0;
  std::string s(buf);
  size_t slash = s.rfind('/');
  return slash == std::string::npos ? "." : s.substr(0, slash);
}

template <typename T>
void Bind(void* lib, T& ptr, const char* name) {
  // The library's exports are looked up one by one and not checked, as the
  // engine contract says; a missing one stays nullptr.
  ptr = reinterpret_cast<T>(dlsym(lib, name));
}

}  // namespace

const char* EngineLibraryPath(const char* LibraryName) {
  // Static: the returned pointer stays valid until the next call overwrites it.
  static std::string path;
  std::string name = LibraryName ? LibraryName : "";
  size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name = name.substr(slash + 1);
  size_t dot = name.rfind('.');
  // Only ".dll" is dropped, in any case: "C:\\x\\ZenGL.DLL" gives "<dir>/libZenGL.so", while
  // "ZenGL.so" gives "libZenGL.so.so".
  if (dot != std::string::npos && strcasecmp(name.c_str() + dot, ".dll") == 0) name = name.substr(0, dot);
  path = ExecutableDir() + "/lib" + name + ".so";
  return path.c_str();
}

bool BindEngine(const char* LibraryName, bool ShowError) {
  void* lib = dlopen(EngineLibraryPath(LibraryName), RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    ReportStartError("Error while loading ZenGL", ShowError);
    return false;
  }
#define ZGL_OP(Ret, Name, Params) Bind(lib, Name, #Name);
#include "engine/zgl_ops.def"
#undef ZGL_OP
  return true;
}
