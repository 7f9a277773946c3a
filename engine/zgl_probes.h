// The engine library's probes (engine/zgl_probes.def) as a table of their
// own, for tests and benchmarks that bind the real engine.
#pragma once

#include <dlfcn.h>

#include <cstdint>

struct ZglProbes {
#define ZGL_PROBE(Ret, Name, Params) Ret(*Name) Params = nullptr;
#include "engine/zgl_probes.def"
#undef ZGL_PROBE

  // Fills every pointer from the engine library at Path, which must be loaded
  // already (BindEngine loads it); false when it is not, or a probe is missing.
  bool Bind(const char* Path) {
    void* lib = dlopen(Path, RTLD_NOW | RTLD_NOLOAD);
    if (!lib) return false;
    bool all = true;
#define ZGL_PROBE(Ret, Name, Params) \
  Name = reinterpret_cast<decltype(Name)>(dlsym(lib, #Name)); \
  all = all && Name;
#include "engine/zgl_probes.def"
#undef ZGL_PROBE
    dlclose(lib);  // still loaded: its binder holds it
    return all;
  }
};
