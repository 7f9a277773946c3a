// The engine library's state, shared by its units: one Engine, made on first
// use, in parts by purpose (the window, the input, the loaded textures and
// fonts, the software renderer's path, the frame).
//
// The library exports every operation of the game's table under its own name
// with C linkage, declared here from the one list; a definition that strays
// from its line there does not compile. No unit includes shell/uZenGL.h, whose
// function pointers carry the same names.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/zgl_atlas.h"
#include "engine/zgl_batch.h"
#include "engine/zgl_circles.h"
#include "engine/zgl_clock.h"
#include "engine/zgl_damage.h"
#include "engine/zgl_fade.h"
#include "engine/zgl_font.h"
#include "engine/zgl_frame.h"
#include "engine/zgl_pace.h"
#include "engine/zgl_types.h"
#include "engine/zgl_view.h"

#define ZGL_API extern "C" __attribute__((visibility("default")))

#define ZGL_OP(Ret, Name, Params) ZGL_API Ret Name Params;
#include "engine/zgl_ops.def"
#undef ZGL_OP
#define ZGL_PROBE(Ret, Name, Params) ZGL_API Ret Name Params;
#include "engine/zgl_probes.def"
#undef ZGL_PROBE

// The handles the game holds. Opaque to it; it only passes them back.
struct zglTTexture {
  SDL_Texture* texture = nullptr;  // made when first drawn from, on the software path
  bool textureTried = false;
  int width = 0, height = 0;
  // The texels as ARGB8888, to make faded copies from, and those copies.
  std::vector<uint32_t> texels;
  ZglFadeSlots fadeSlots;
  std::vector<SDL_Texture*> faded;  // by slot; nullptr where a copy could not be made
  // A copy sampled with linear filtering, for turned and scaled sprites on a
  // renderer that filters; made on first use.
  SDL_Texture* smooth = nullptr;
  bool smoothTried = false;
};

struct zglTFont {
  ZglFontData data;
  zglTTexture atlas;
};

namespace zengl {

struct Timer {
  zglCallback proc = nullptr;
  ZglTickClock clock;
};

// The game's callbacks and timers, and whether the main loop runs.
struct App {
  zglCallback onLoad = nullptr, onDraw = nullptr, onExit = nullptr, onCloseQuery = nullptr;
  std::vector<std::unique_ptr<Timer>> timers;
  bool running = false;
  // No more frames than the display shows.
  ZglFramePacer pacer;
};

// The options set before zgl_Init, and what is drawn into: a window, or the
// offscreen target (zgl_OpenOffscreen) instead.
struct Window {
  int width = 1024, height = 768;
  bool fullScreen = false, vsync = true, showCursor = true;
  std::string caption = "ZenGL";
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  // The picture of the game's size that SDL's software renderer draws into:
  // the offscreen target's, or the software window's, which is shown in the
  // window's own surface (zengl_soft_window). nullptr when the renderer
  // draws into the window (the GPU path).
  SDL_Surface* canvas = nullptr;
};

// The software window's side of presenting: the window's surface as last
// shown into, and scratch for what is handed to it.
struct SoftWindow {
  SDL_Surface* surface = nullptr;
  int w = 0, h = 0;
  std::vector<SDL_Rect> updated;
  std::vector<uint32_t> scaled;  // for a window surface of another pixel layout
};

// Held now, and pressed since the last clear.
struct Input {
  int32_t mouseX = 0, mouseY = 0;
  bool mouseDown[3] = {}, mouseClick[3] = {};
  // keyRepeat also counts the system's repeat of a held key.
  bool keyDown[SDL_NUM_SCANCODES] = {}, keyPress[SDL_NUM_SCANCODES] = {}, keyRepeat[SDL_NUM_SCANCODES] = {};
  // The modifiers held when each key last went down (KEY_MOD_*), since the last clear.
  uint8_t keyMods[SDL_NUM_SCANCODES] = {};
  // The system's text input, and what was typed since the last clear.
  bool textOn = false;
  std::string text;
};

struct Resources {
  std::vector<std::unique_ptr<zglTTexture>> textures;
  std::vector<std::unique_ptr<zglTFont>> fonts;
};

// An opaque tile of one colour, for translucent fills on a software renderer.
struct ShadeTile {
  uint32_t color;  // 0xRRGGBB
  SDL_Texture* texture;
};

// Sprites and small circles made once into pictures in one atlas: only for
// a software renderer, which is slow at anything but blits (a GPU turns,
// scales and fills for free). Lines, rectangles and the other circles are
// drawn through the atlas's white block there, so that all of them batch
// together whatever order the game draws them in.
struct SoftPath {
  bool on = false;  // the renderer draws on the CPU
  SDL_Texture* atlas = nullptr;
  bool atlasFailed = false;
  ZglPictureCache pictures;
  std::vector<uint32_t> pictureScratch;
  // The colours of recent translucent fills, newest last.
  std::vector<ShadeTile> shadeTiles;
  // The frame in which the atlas was last started again.
  uint64_t atlasResetFrame = UINT64_MAX;
  // The frame in which places in the atlas were last handed out anew (started
  // again, or forgotten after a failed write): the next frame may draw a new
  // picture from a place that held another in the frame on screen, by the
  // very same record, so it cannot be told from that frame by its record.
  uint64_t atlasRestartedFrame = UINT64_MAX;
};

// The frame: what the game draws goes through the batcher into this frame's
// record, which is drawn to the renderer (replayed) and presented: where the
// picture stays between frames (a canvas), only where it differs from the
// frame on screen; in a window drawn by the GPU, whole, unless it does not
// differ at all.
struct Frame {
  Frame();
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;

  // Small circles' runs of pixels, shared by every frame.
  ZglCircleCache circles;
  ZglBatcher batch;
  // This frame's drawing, and that of the frame on screen.
  ZglFrameRecord record, shown;
  // Where this frame differs from the one on screen, and what a clipped
  // replay gathers.
  ZglDamage damage;
  ZglFrameRecord::Scratch clipped;
  // The damage's pixels before it was drawn again.
  std::vector<uint32_t> before;
  // Frames recorded so far, this one included.
  uint64_t count = 0;
  // The frame has begun on the renderer (cleared, the target set).
  bool begun = false;
  bool scaled = false;
  ZglView view;
  // A window of another size than the game's shows its frame scaled: the
  // frame is drawn into this picture of the game's size, then copied into
  // the window's view of it, filtered. Without one it goes straight to the
  // window, unscaled.
  SDL_Texture* target = nullptr;
  bool targetFailed = false;
  // Something besides the recorded drawing changed (the window, the atlas
  // started again): the next frame is drawn whole whatever it records.
  bool redraw = true;
  // When the last frame was drawn whole.
  double wholeAtMs = 0;
  uint64_t framesShown = 0;
  int renderCalls = 0, renderCallsLastFrame = 0;
  int64_t redrawnLastFrame = 0;  // pixels of the game's picture
};

struct Engine {
  App app;
  Window win;
  SoftWindow softWindow;
  Input input;
  Resources res;
  SoftPath soft;
  Frame frame;
};

Engine& E();

// Milliseconds on the performance counter.
double NowMs();

}  // namespace zengl
