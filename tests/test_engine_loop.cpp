// The real engine library's main loop, headless on SDL's dummy video driver:
// slow ticks that still let the program end, the modifiers of a shortcut typed
// between two updates, and a frame kept or shown when the atlas changed under
// an unchanged drawing.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "engine/zgl_atlas.h"
#include "engine/zgl_probes.h"
#include "fake/FakeEngine.h"
#include "shell/uZenGL.h"

namespace {

// The engine keeps its timers for the life of the process, and other tests
// run loops in it too: one 15 ms timer, added once, calls the running test's tick.
zglCallback g_tick = nullptr;
void OnTimer() {
  if (g_tick) g_tick();
}

class EngineLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(BindEngine("ZenGL.dll", false));
    setenv("SDL_VIDEODRIVER", "dummy", 1);
  }
  void TearDown() override {
    g_tick = nullptr;
    unsetenv("SDL_VIDEODRIVER");
    FakeEngine unbind;  // empties the table again
  }
  // A main loop with these callbacks, until it ends.
  static void RunLoop(zglCallback draw, zglCallback tick, zglCallback closeQuery = nullptr) {
    static bool timerAdded = false;
    if (!timerAdded) timerAdded = timer_Add(OnTimer, 15) != nullptr;
    g_tick = tick;
    zgl_Reg(SYS_LOAD, nullptr);
    zgl_Reg(SYS_EXIT, nullptr);
    zgl_Reg(SYS_DRAW, draw);
    zgl_Reg(SYS_CLOSE_QUERY, closeQuery);
    scr_SetOptions(1024, 768, 0, false, true);
    zgl_Init(0, 0);
    g_tick = nullptr;
  }
};

void PushKey(Uint32 type, SDL_Scancode sc, bool repeat = false) {
  SDL_Event ev{};
  ev.type = type;
  ev.key.keysym.scancode = sc;
  ev.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  ev.key.repeat = repeat ? 1 : 0;
  SDL_PushEvent(&ev);
}

void PushWindowClose() {
  SDL_Event ev{};
  ev.type = SDL_WINDOWEVENT;
  ev.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_PushEvent(&ev);
}

void PushQuit() {
  SDL_Event ev{};
  ev.type = SDL_QUIT;  // what SDL makes of SIGTERM and SIGINT
  SDL_PushEvent(&ev);
}

// ---- slow ticks ---------------------------------------------------------------

// Every tick takes 40 ms, well over the 15 ms it is due every; from the
// twelfth on, each one asks the program to end as Ask does.
struct SlowRun {
  void (*Ask)() = nullptr;
  int ticks = 0, ticksSinceFrame = 0, mostTicksBetweenFrames = 0;
  int askedAtTick = 0, ticksAfterAsking = 0;
} slow;

void OnSlowTick() {
  slow.ticks++;
  slow.ticksSinceFrame++;
  slow.mostTicksBetweenFrames = std::max(slow.mostTicksBetweenFrames, slow.ticksSinceFrame);
  if (slow.askedAtTick > 0) slow.ticksAfterAsking++;
  std::this_thread::sleep_for(std::chrono::milliseconds(40));
  if (slow.ticks >= 12 && slow.askedAtTick == 0) {
    slow.askedAtTick = slow.ticks;
    slow.Ask();
  }
  if (slow.ticks > 100) zgl_Exit();  // never hang the suite
}

void OnSlowFrame() { slow.ticksSinceFrame = 0; }

}  // namespace

// A tick slower than its interval is not followed by more in a row: the loop
// reads its events and draws between slow ticks, so a close request or a
// signal that comes during one ends the program before another tick runs.
TEST_F(EngineLoop, SlowTicksLetACloseOrASignalEndTheProgramAtOnce) {
  struct Case {
    const char* name;
    void (*ask)();
    zglCallback closeQuery;  // the game's answer to a close request
  } cases[] = {
      {"SIGTERM (SDL_QUIT)", PushQuit, nullptr},
      {"the window's close button, the game agreeing", PushWindowClose, [] { zgl_Exit(); }},
      {"the window's close button, no question registered", PushWindowClose, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    slow = SlowRun{};
    slow.Ask = c.ask;
    RunLoop(OnSlowFrame, OnSlowTick, c.closeQuery);
    EXPECT_EQ(slow.askedAtTick, 12);
    EXPECT_EQ(slow.ticksAfterAsking, 0) << "ticks run after the request";
    EXPECT_EQ(slow.mostTicksBetweenFrames, 1) << "slow ticks in a row without a frame or a look at the events";
  }
}

// ---- modifiers ----------------------------------------------------------------

namespace {

struct KeysRun {
  int frames = 0;
  std::vector<std::string> failures;
} keys;

void KeyCheck(bool ok, const std::string& what) {
  if (!ok) keys.failures.push_back("frame " + std::to_string(keys.frames) + ": " + what);
}

// Events pushed in one frame are read before the next; the updates here are
// the frames themselves, each ending with key_ClearState as the game's does.
void OnKeysFrame() {
  keys.frames++;
  switch (keys.frames) {
    case 1:
      // Ctrl+Z typed whole between two updates, as xdotool sends it.
      PushKey(SDL_KEYDOWN, SDL_SCANCODE_LCTRL);
      PushKey(SDL_KEYDOWN, SDL_SCANCODE_Z);
      PushKey(SDL_KEYUP, SDL_SCANCODE_Z);
      PushKey(SDL_KEYUP, SDL_SCANCODE_LCTRL);
      // Y alone, and S before Ctrl went down (let go after it).
      PushKey(SDL_KEYDOWN, SDL_SCANCODE_Y);
      PushKey(SDL_KEYUP, SDL_SCANCODE_Y);
      PushKey(SDL_KEYDOWN, SDL_SCANCODE_S);
      PushKey(SDL_KEYDOWN, SDL_SCANCODE_RCTRL);
      PushKey(SDL_KEYUP, SDL_SCANCODE_S);
      break;
    case 2:
      KeyCheck(key_Press(K_Z) && !key_Down(K_Z) && !key_Down(SDL_SCANCODE_LCTRL), "Z was pressed and let go, Ctrl too");
      KeyCheck(key_Modifiers(K_Z) == KEY_MOD_CTRL, "Z went down with Ctrl");
      KeyCheck(key_Press(K_Y) && key_Modifiers(K_Y) == 0, "Y went down alone");
      KeyCheck(key_Down(K_CTRL) && key_Modifiers(K_S) == 0, "S went down before Ctrl did");
      KeyCheck(key_Modifiers(K_O) == 0, "O did not go down");
      key_ClearState();
      KeyCheck(key_Modifiers(K_Z) == 0, "clearing forgets the modifiers with the presses");
      // Right Shift and right Ctrl with Z, then the system repeats the held Z.
      PushKey(SDL_KEYDOWN, SDL_SCANCODE_RSHIFT);
      PushKey(SDL_KEYDOWN, SDL_SCANCODE_Z);
      PushKey(SDL_KEYUP, SDL_SCANCODE_RSHIFT);
      PushKey(SDL_KEYUP, SDL_SCANCODE_RCTRL);
      break;
    case 3:
      KeyCheck(key_Modifiers(K_Z) == (KEY_MOD_SHIFT | KEY_MOD_CTRL), "either side counts");
      key_ClearState();
      PushKey(SDL_KEYDOWN, SDL_SCANCODE_LCTRL);
      PushKey(SDL_KEYDOWN, SDL_SCANCODE_Z, true);
      break;
    case 4:
      KeyCheck(!key_Press(K_Z) && key_Repeat(K_Z), "a held key's repeat");
      KeyCheck(key_Modifiers(K_Z) == KEY_MOD_CTRL, "a repeat takes the modifiers held at the repeat");
      KeyCheck(key_Modifiers(K_CTRL) == 0, "a modifier's own press holds no modifier");
      key_ClearState();
      // Z twice between two updates: with Ctrl, then alone.
      PushKey(SDL_KEYUP, SDL_SCANCODE_Z);
      PushKey(SDL_KEYDOWN, SDL_SCANCODE_Z);
      PushKey(SDL_KEYUP, SDL_SCANCODE_Z);
      PushKey(SDL_KEYUP, SDL_SCANCODE_LCTRL);
      PushKey(SDL_KEYDOWN, SDL_SCANCODE_Z);
      break;
    case 5:
      KeyCheck(key_Modifiers(K_Z) == 0, "the last time the key went down counts");
      key_ClearState();
      break;
    default:
      zgl_Exit();
  }
}

}  // namespace

TEST_F(EngineLoop, AShortcutsModifiersAreThoseHeldWhenItsKeyWentDown) {
  RunLoop(OnKeysFrame, nullptr);
  for (const std::string& f : keys.failures) ADD_FAILURE() << f;
  EXPECT_EQ(keys.frames, 6);
}

// ---- frames kept, and drawn again now and then ------------------------------

namespace {

// The same rectangle in every frame for 2.3 s after the first.
struct RedrawRun {
  uint64_t (*shown)() = nullptr;
  std::chrono::steady_clock::time_point start;
  int frames = 0;
  uint64_t shownAfterFirst = 0, shownAtEnd = 0;
} redraw;

void OnRedrawFrame() {
  redraw.frames++;
  pr2d_Rect(100, 100, 50, 50, 0xFF0000, 255, PR2D_FILL);
  if (redraw.frames == 2) {
    redraw.shownAfterFirst = redraw.shown();
    redraw.start = std::chrono::steady_clock::now();
  }
  if (redraw.frames > 2 && std::chrono::steady_clock::now() - redraw.start > std::chrono::milliseconds(2300)) {
    redraw.shownAtEnd = redraw.shown();
    zgl_Exit();
  }
}

}  // namespace

// Frames that look as the one on screen are kept, but the window is drawn
// again at least every two seconds all the same, in case something the
// engine cannot see spoiled it.
TEST_F(EngineLoop, AnUnchangedWindowIsStillDrawnNowAndThen) {
  ZglProbes probes;
  ASSERT_TRUE(probes.Bind(EngineLibraryPath("ZenGL.dll")));
  redraw.shown = probes.zgl_FramesShown;
  RunLoop(OnRedrawFrame, nullptr);
  const uint64_t drawn = redraw.shownAtEnd - redraw.shownAfterFirst;
  EXPECT_GE(drawn, 1u) << "in 2.3 s of unchanged frames";
  EXPECT_LT(drawn, static_cast<uint64_t>(redraw.frames / 2)) << "of " << redraw.frames << " frames";
}

// ---- frames kept under a changed atlas ----------------------------------------

namespace {

constexpr float kSide = ZglPictureCache::kMaxSide;

// How many kSide x kSide pictures the atlas holds, by its own packing.
int PicturesTheAtlasHolds() {
  ZglPictureCache cache;
  int n = 0;
  while (cache.Add(ZglSpriteKey{nullptr, {0, 0, 1, 1}, kSide, kSide, 0, static_cast<uint8_t>(255 - n)},
                   static_cast<int>(kSide), static_cast<int>(kSide)))
    n++;
  return n;
}

// Frame 1 draws pictures 1 to C, which fill the atlas, a plain sprite, then
// picture C+1, which finds no room: the atlas starts again and C+1 takes the
// first place, where picture 1 was. Frame 2 draws picture C+1 where picture 1
// was drawn, then 2 to C again, which go back to their old places, then the
// same plain sprite and C+1: the very same record as frame 1's, but over
// pictures placed anew, and with C+1 where 1 was on screen.
struct AtlasRun {
  std::string png;
  zglPTexture texture = nullptr;
  int capacity = 0, frames = 0;
  uint64_t (*shown)() = nullptr;
  uint64_t shownAfter[3] = {};
} atlas;

void Picture(int i, int at) {
  csprite2d_Draw(atlas.texture, static_cast<float>(at * 16), 0, kSide, kSide, 0, nullptr, static_cast<uint8_t>(255 - i),
                 FX_BLEND);
}

void OnAtlasFrame() {
  if (atlas.frames > 0 && atlas.frames < 3) atlas.shownAfter[atlas.frames] = atlas.shown();
  atlas.frames++;
  if (!atlas.texture) atlas.texture = tex_LoadFromFile(atlas.png.c_str(), TEX_NO_COLORKEY, TEX_DEFAULT_2D);
  const int c = atlas.capacity;
  if (atlas.frames > 2) {
    zgl_Exit();
    return;
  }
  Picture(atlas.frames == 1 ? 1 : c + 1, 1);
  for (int i = 2; i <= c; i++) Picture(i, i);
  csprite2d_Draw(atlas.texture, 0, 600, 8, 4, 0, nullptr, 255, 0);
  Picture(c + 1, c + 1);
}

}  // namespace

TEST_F(EngineLoop, AFrameOverPicturesJustPlacedIsShownEvenWhenItRecordsTheSame) {
  char dir[] = "/tmp/zgl-atlas-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  atlas.png = std::string(dir) + "/tex.png";
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(s, nullptr);
  SDL_FillRect(s, nullptr, 0xFF3080F0);
  ASSERT_EQ(IMG_SavePNG(s, atlas.png.c_str()), 0);
  SDL_FreeSurface(s);
  ZglProbes probes;
  ASSERT_TRUE(probes.Bind(EngineLibraryPath("ZenGL.dll")));
  atlas.shown = probes.zgl_FramesShown;
  atlas.capacity = PicturesTheAtlasHolds();
  ASSERT_GT(atlas.capacity, 2);

  RunLoop(OnAtlasFrame, nullptr);
  unlink(atlas.png.c_str());
  rmdir(dir);

  ASSERT_NE(atlas.texture, nullptr);
  ASSERT_EQ(atlas.frames, 3);
  EXPECT_EQ(atlas.shownAfter[2] - atlas.shownAfter[1], 1u) << "frame 2 shows picture C+1 where 1 was";
}
