#include "zgl_renderer_choice.h"

#include <strings.h>

#include <cctype>
#include <string>

ZglRendererChoice zglRendererChoiceOf(const char* Value) {
  if (!Value) return ZglRendererChoice::Auto;
  if (strcasecmp(Value, "software") == 0) return ZglRendererChoice::Software;
  if (strcasecmp(Value, "gpu") == 0) return ZglRendererChoice::Gpu;
  return ZglRendererChoice::Auto;
}

bool zglIsSoftwareRasteriser(const char* Renderer) {
  if (!Renderer || !*Renderer) return true;
  // Mesa's CPU rasterisers ("llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe",
  // "Software Rasterizer", the old "swrast"), Windows' ("GDI Generic", and
  // WSL's "D3D12 (Microsoft Basic Render Driver)"), Apple's.
  static const char* const kSoftware[] = {"llvmpipe",    "softpipe",     "software rasterizer", "swrast",
                                          "gdi generic", "basic render", "apple software renderer"};
  std::string lower(Renderer);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* name : kSoftware)
    if (lower.find(name) != std::string::npos) return true;
  return false;
}
