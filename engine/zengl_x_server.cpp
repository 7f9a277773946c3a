// What the X server says before GL is asked anything. GL on a GPU renders
// directly, which an X server offers through its DRI3 or DRI2 extension, or
// NVIDIA's through its own (NV-GLX); a server with none of them (Xvfb, a VNC
// server, a desktop without GPU acceleration) can give only a rasteriser on
// the CPU, so GL need not be asked at all. Looked up in the child that would
// ask GL, with a connection of its own, which it keeps until it ends; libX11
// is loaded by name, as SDL loads it.
#include <dlfcn.h>

#include "engine/zengl_window.h"

namespace zengl {

namespace {

struct Display;
using OpenDisplay = Display* (*)(const char*);
using QueryExtension = int (*)(Display*, const char*, int*, int*, int*);

}  // namespace

bool XServerMayRenderOnGpu() {
  void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
  if (!x11) return true;
  auto open = reinterpret_cast<OpenDisplay>(dlsym(x11, "XOpenDisplay"));
  auto query = reinterpret_cast<QueryExtension>(dlsym(x11, "XQueryExtension"));
  bool may = true;
  if (Display* display = open && query ? open(nullptr) : nullptr) {
    int opcode, event, error;
    may = false;
    for (const char* name : {"DRI3", "DRI2", "NV-GLX"}) may = may || query(display, name, &opcode, &event, &error);
  }
  return may;
}

}  // namespace zengl
