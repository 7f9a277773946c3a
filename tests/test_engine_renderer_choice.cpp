// Which way the engine draws into a window: what the variable asks for, and
// which GL renderers draw on the CPU (the software path) or on a GPU.
#include <gtest/gtest.h>

#include "engine/zgl_renderer_choice.h"

TEST(EngineRendererChoice, TheVariableForcesEitherWay) {
  struct Case {
    const char* value;
    ZglRendererChoice choice;
  } cases[] = {
      {nullptr, ZglRendererChoice::Auto},       {"", ZglRendererChoice::Auto},
      {"software", ZglRendererChoice::Software}, {"SOFTWARE", ZglRendererChoice::Software},
      {"gpu", ZglRendererChoice::Gpu},           {"Gpu", ZglRendererChoice::Gpu},
      {"opengl", ZglRendererChoice::Auto},      {"software ", ZglRendererChoice::Auto},
  };
  for (const Case& c : cases) EXPECT_EQ(zglRendererChoiceOf(c.value), c.choice) << (c.value ? c.value : "(unset)");
}

TEST(EngineRendererChoice, RasterisersOnTheCpuAreToldFromGpus) {
  struct Case {
    const char* renderer;
    bool software;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer", true},
      {"Mesa X11 swrast", true},
      {"zink (llvmpipe (LLVM 15.0.6, 256 bits))", true},
      {"D3D12 (Microsoft Basic Render Driver)", true},
      {"GDI Generic", true},
      {"Apple Software Renderer", true},
      {"", true},       // no GL at all
      {nullptr, true},  // no answer
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
      {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
      {"virgl (Intel(R) UHD Graphics 620)", false},
      {"SVGA3D; build: RELEASE;  LLVM;", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(zglIsSoftwareRasteriser(c.renderer), c.software) << (c.renderer ? c.renderer : "(none)");
}
