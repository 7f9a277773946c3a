// Which way the engine draws into a window. Where GL is a real GPU, through
// SDL's GL renderer; where GL is itself a rasteriser on the CPU (Mesa's
// llvmpipe under a virtual X server, in a virtual machine or a remote
// session), with SDL's software renderer straight into the window's own
// surface: it draws and presents only what changed, and the process never
// maps a GL library (on llvmpipe that is most of its memory). Pure pieces
// here: what the environment asks for, and what a GL renderer's name says.
#pragma once

// The variable that forces either way.
constexpr const char* kZglRendererVariable = "ZENGL_RENDERER";

enum class ZglRendererChoice {
  Auto,      // ask GL which renderer it has (engine/zengl_gl_probe)
  Software,  // "software"
  Gpu,       // "gpu"
};

// The choice the variable's Value names (nullptr: unset); anything else is Auto.
ZglRendererChoice zglRendererChoiceOf(const char* Value);

// True when GL_RENDERER names a renderer that draws on the CPU, or names
// none (no GL to be had); false for a GPU.
bool zglIsSoftwareRasteriser(const char* Renderer);
