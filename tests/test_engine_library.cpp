// The real engine library, bound the way the game binds it. The main loop runs
// headless on SDL's dummy video driver, driven by events the test pushes.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/zgl_probes.h"
#include "fake/FakeEngine.h"
#include "shell/uZenGL.h"

namespace {

// Binds the real library into the game's table for one test, and empties the
// table again afterwards (a FakeEngine's destructor does that).
class EngineLibrary : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(BindEngine("ZenGL.dll", false)); }
  void TearDown() override { FakeEngine unbind; }
};

// The engine's probes, bound from the library BindEngine has loaded.
ZglProbes Probes() {
  ZglProbes probes;
  probes.Bind(EngineLibraryPath("ZenGL.dll"));
  return probes;
}

}  // namespace

TEST_F(EngineLibrary, ExportsEveryOperationOfTheTableAndTheProbes) {
#define ZGL_OP(Ret, Name, Params) EXPECT_NE(reinterpret_cast<void*>(Name), nullptr) << #Name;
#include "engine/zgl_ops.def"
#undef ZGL_OP
  ZglProbes probes;
  EXPECT_TRUE(probes.Bind(EngineLibraryPath("ZenGL.dll")));
}

TEST_F(EngineLibrary, CallsThatNeedNoWindow) {
  zglTRect r{10, 20, 30, 40};
  EXPECT_TRUE(col2d_PointInRect(40, 60, &r));
  EXPECT_FALSE(col2d_PointInRect(40.5f, 60, &r));
  zglTCircle c{0, 0, 5};
  EXPECT_TRUE(col2d_PointInCircle(3, 4, &c));
  EXPECT_FALSE(col2d_PointInCircle(4, 4, &c));
  EXPECT_EQ(timer_Add(nullptr, 15), nullptr);
  EXPECT_EQ(timer_Add([] {}, 0), nullptr);
  // Resources live in the renderer: before the window there is nothing to load into.
  zglPTexture texture = nullptr;
  zglPFont font = nullptr;
  const std::string errors = CaptureStderr([&] {
    texture = tex_LoadFromFile("data\\panel_r.png", TEX_NO_COLORKEY, TEX_DEFAULT_2D);
    font = font_LoadFromFile("data\\font_1.zfi");
  });
  EXPECT_EQ(texture, nullptr);
  EXPECT_EQ(font, nullptr);
  EXPECT_EQ(errors,
            "ZenGL: cannot load the texture \"data\\panel_r.png\": no window is open\n"
            "ZenGL: cannot load the font \"data\\font_1.zfi\": no window is open\n");
  // Drawing with nothing to draw with is harmless.
  csprite2d_Draw(nullptr, 0, 0, 10, 10, 0, nullptr, 255, FX_BLEND);
  text_DrawEx(nullptr, 0, 0, 1, 0, "x", 255, 0, 0x22);
  EXPECT_FALSE(mouse_Down(M_BLEFT));
  EXPECT_FALSE(mouse_Click(7));
  // Before the window, full screen is what the options ask for.
  scr_SetOptions(1024, 768, 0, true, true);
  EXPECT_TRUE(wnd_FullScreen());
  scr_SetOptions(1024, 768, 0, false, true);
  EXPECT_FALSE(wnd_FullScreen());
}

namespace {

// State of the headless run below, shared with its callbacks.
struct HeadlessRun {
  std::string dir;
  int loads = 0, exits = 0, frames = 0, timerCallsBeforeLoad = 0;
  zglPTexture texture = nullptr, missingTexture = nullptr, corruptTexture = nullptr;
  zglPFont font = nullptr, missingFont = nullptr, corruptFont = nullptr;
  // What the loads wrote to standard error.
  std::string loadErrors;
  std::vector<std::string> failures;
} run;

void Check(bool ok, const std::string& what) {
  if (!ok) run.failures.push_back("frame " + std::to_string(run.frames) + ": " + what);
}

void Push(Uint32 type, Uint8 button = SDL_BUTTON_LEFT, int x = 0, int y = 0) {
  SDL_Event ev{};
  ev.type = type;
  if (type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP) {
    ev.button.button = button;
    ev.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    ev.button.x = x;
    ev.button.y = y;
  }
  SDL_PushEvent(&ev);
}

void PushKey(Uint32 type, SDL_Scancode sc) {
  SDL_Event ev{};
  ev.type = type;
  ev.key.keysym.scancode = sc;
  ev.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  SDL_PushEvent(&ev);
}

// A one-glyph font: 'A' as a 4 x 4 block of full coverage, in the .zfi layout.
void WriteFont(const std::string& path) {
  std::vector<uint8_t> b = {'Z', 'F', 'I', '1'};
  auto u16 = [&](int v) {
    b.push_back(static_cast<uint8_t>(v & 0xFF));
    b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
  };
  u16(6), u16(5), u16(4), u16(4);  // line height, ascent, atlas 4 x 4
  u16(1), u16(0);                  // one glyph
  u16('A'), u16(0);                // its codepoint
  u16(0), u16(0), u16(4), u16(4);  // atlas rectangle
  u16(0), u16(-4 & 0xFFFF), u16(5);  // offsets and advance
  b.insert(b.end(), 16, 255);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<long>(b.size()));
}

void OnLoad() {
  run.loads++;
  run.loadErrors = CaptureStderr([] {
    // Game-style paths with backslashes into the test's folder.
    auto path = [](const char* name) { return run.dir + "\\" + name; };
    run.texture = tex_LoadFromFile(path("tex.png").c_str(), TEX_NO_COLORKEY, TEX_DEFAULT_2D);
    run.missingTexture = tex_LoadFromFile(path("none.png").c_str(), TEX_NO_COLORKEY, TEX_DEFAULT_2D);
    run.corruptTexture = tex_LoadFromFile(path("bad.png").c_str(), TEX_NO_COLORKEY, TEX_DEFAULT_2D);
    run.font = font_LoadFromFile(path("font.zfi").c_str());
    run.missingFont = font_LoadFromFile(path("none.zfi").c_str());
    run.corruptFont = font_LoadFromFile(path("bad.zfi").c_str());
  });
}

void OnTimer() {
  if (run.loads == 0) run.timerCallsBeforeLoad++;
}

// Events pushed in one frame are polled at the start of the next.
void OnDraw() {
  run.frames++;
  switch (run.frames) {
    case 1:
      Push(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 120, 340);
      break;
    case 2:
      Check(mouse_X() == 120 && mouse_Y() == 340, "mouse position from the press");
      Check(mouse_Down(M_BLEFT) && mouse_Click(M_BLEFT), "a press is held and clicked");
      Check(!mouse_Down(M_BRIGHT) && !mouse_Click(M_BMIDDLE), "other buttons untouched");
      Push(SDL_MOUSEBUTTONUP);
      break;
    case 3:
      Check(!mouse_Down(M_BLEFT), "a release ends the hold");
      Check(mouse_Click(M_BLEFT), "a release keeps the click for the next update");
      mouse_ClearState();
      PushKey(SDL_KEYDOWN, SDL_SCANCODE_RSHIFT);
      PushKey(SDL_KEYDOWN, SDL_SCANCODE_A);
      break;
    case 4:
      Check(!mouse_Click(M_BLEFT), "clearing forgets the click");
      Check(key_Down(K_SHIFT) && !key_Down(K_CTRL), "right Shift is Shift");
      Check(key_Down(SDL_SCANCODE_A), "other keys by scancode");
      key_ClearState();
      Check(key_Down(K_SHIFT), "clearing keeps held keys");
      PushKey(SDL_KEYUP, SDL_SCANCODE_RSHIFT);
      PushKey(SDL_KEYDOWN, SDL_SCANCODE_LCTRL);
      {
        // The window uncovered: the next frame is drawn whole, in one pass,
        // whose render calls are counted below.
        SDL_Event ev{};
        ev.type = SDL_WINDOWEVENT;
        ev.window.event = SDL_WINDOWEVENT_EXPOSED;
        SDL_PushEvent(&ev);
      }
      break;
    case 5: {
      Check(!key_Down(K_SHIFT) && key_Down(K_CTRL), "left Ctrl is Ctrl");
      // Sprites, the editor's grid, sprites again, text. On this software
      // renderer the first three are pictures in the engine's atlas, one
      // texture, so one batch; the text is the second.
      zglTRect cut{0, 0, 4, 4};
      for (int i = 0; i < 50; i++) csprite2d_Draw(run.texture, i, 0, 8, 8, 15, &cut, 255, FX_BLEND);
      for (int i = 0; i < 360; i++) pr2d_Circle(i % 18 * 35.0f, i / 18 * 35.0f, 2, 0xFFFFFF, 255, 16, 0);
      for (int i = 0; i < 50; i++) csprite2d_Draw(run.texture, i, 0, 8, 8, 0, nullptr, 255, FX_BLEND);
      csprite2d_Draw(run.missingTexture, 0, 0, 8, 8, 0, nullptr, 255, FX_BLEND);
      text_DrawEx(run.missingFont, 0, 0, 1, 0, "Меню", 255, 0, 0x22);
      text_DrawEx(run.font, 512, 100, 1, 0, "AAA", 255, 0xFF0000, 0x22);
      // 'A' advances 5; the font has neither 'B' nor a space, which take no room.
      Check(text_GetWidth(run.font, "AAA", 0) == 15.0f, "width of three glyphs");
      Check(text_GetWidth(run.font, "AB A", 2) == 12.0f, "width with a step, lacking glyphs left out");
      Check(text_GetWidth(run.missingFont, "AAA", 0) == 0.0f && text_GetWidth(run.font, nullptr, 0) == 0.0f,
            "no font or no text measures 0");
      Push(SDL_QUIT);
      break;
    }
    default:
      if (run.frames > 200) Push(SDL_QUIT);  // never hang the suite
  }
}

void OnExit() { run.exits++; }

}  // namespace

TEST_F(EngineLibrary, HeadlessMainLoop) {
  char dirTemplate[] = "/tmp/zgl-run-XXXXXX";
  ASSERT_NE(mkdtemp(dirTemplate), nullptr);
  run.dir = dirTemplate;
  {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, 0xFF00FF00);
    ASSERT_EQ(IMG_SavePNG(s, (run.dir + "/tex.png").c_str()), 0);
    SDL_FreeSurface(s);
    std::ofstream(run.dir + "/bad.zfi") << "ZFI1 not really a font";
    std::ofstream(run.dir + "/bad.png") << "not really a picture";
    WriteFont(run.dir + "/font.zfi");
  }
  setenv("SDL_VIDEODRIVER", "dummy", 1);

  zgl_Reg(SYS_LOAD, OnLoad);
  zgl_Reg(SYS_DRAW, OnDraw);
  zgl_Reg(SYS_EXIT, OnExit);
  zgl_Reg(99, OnExit);  // unknown codes are ignored
  ASSERT_NE(timer_Add(OnTimer, 15), nullptr);
  scr_SetOptions(1024, 768, 0, false, true);
  wnd_ShowCursor(true);
  wnd_SetCaption("Test");
  zgl_Init(0, 0);
  unsetenv("SDL_VIDEODRIVER");

  EXPECT_EQ(run.loads, 1);
  EXPECT_EQ(run.exits, 1);
  EXPECT_EQ(run.frames, 5);
  EXPECT_EQ(run.timerCallsBeforeLoad, 0);
  EXPECT_NE(run.texture, nullptr);
  EXPECT_EQ(run.missingTexture, nullptr);
  EXPECT_NE(run.font, nullptr);
  EXPECT_EQ(run.missingFont, nullptr);
  EXPECT_EQ(run.corruptFont, nullptr);
  EXPECT_EQ(run.corruptTexture, nullptr);
  // Each failed load says so in a line naming the file as the game spelt it;
  // the loads that worked say nothing.
  std::vector<std::string> lines;
  for (size_t at = 0, end; (end = run.loadErrors.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(run.loadErrors.substr(at, end - at));
  const std::string prefix = "ZenGL: cannot load the ";
  const std::vector<std::string> failed = {"texture \"" + run.dir + "\\none.png\"",
                                           "texture \"" + run.dir + "\\bad.png\"",
                                           "font \"" + run.dir + "\\none.zfi\"",
                                           "font \"" + run.dir + "\\bad.zfi\""};
  ASSERT_EQ(lines.size(), failed.size()) << run.loadErrors;
  for (size_t i = 0; i < failed.size(); i++) EXPECT_EQ(lines[i].rfind(prefix + failed[i] + ": ", 0), 0u) << lines[i];
  for (const std::string& f : run.failures) ADD_FAILURE() << f;
  auto calls = Probes().zgl_RenderCallsLastFrame;
  ASSERT_NE(calls, nullptr);
  EXPECT_EQ(calls(), 2);

  for (const char* name : {"/tex.png", "/bad.png", "/bad.zfi", "/font.zfi"}) unlink((run.dir + name).c_str());
  rmdir(run.dir.c_str());
}

namespace {

// The close question and the pressed keys, in a second headless run.
struct CloseRun {
  int frames = 0, questions = 0, exits = 0, framesAfterExit = 0;
  bool exitAsked = false;
  std::vector<std::string> failures;
} closeRun;

void CloseCheck(bool ok, const std::string& what) {
  if (!ok) closeRun.failures.push_back("frame " + std::to_string(closeRun.frames) + ": " + what);
}

void PushWindowClose() {
  SDL_Event ev{};
  ev.type = SDL_WINDOWEVENT;
  ev.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_PushEvent(&ev);
}

void PushKeyRepeat(SDL_Scancode sc) {
  SDL_Event ev{};
  ev.type = SDL_KEYDOWN;
  ev.key.keysym.scancode = sc;
  ev.key.state = SDL_PRESSED;
  ev.key.repeat = 1;
  SDL_PushEvent(&ev);
}

// The first question is declined; the second is answered with zgl_Exit.
void OnCloseQuery() {
  closeRun.questions++;
  if (closeRun.questions == 2) {
    zgl_Exit();
    closeRun.exitAsked = true;
  }
}

void OnCloseDraw() {
  if (closeRun.exitAsked) closeRun.framesAfterExit++;
  closeRun.frames++;
  switch (closeRun.frames) {
    case 1:
      PushKey(SDL_KEYDOWN, SDL_SCANCODE_Z);
      PushKey(SDL_KEYDOWN, SDL_SCANCODE_LCTRL);
      break;
    case 2:
      CloseCheck(key_Press(K_Z) && key_Repeat(K_Z), "a first press is a press and a repeat");
      CloseCheck(key_Press(K_CTRL) && key_Down(K_CTRL), "Ctrl pressed either side");
      CloseCheck(!key_Press(K_Y) && !key_Repeat(K_Y), "other keys untouched");
      key_ClearState();
      CloseCheck(!key_Press(K_Z) && !key_Repeat(K_Z) && key_Down(K_Z), "clearing forgets presses, not holds");
      PushKeyRepeat(SDL_SCANCODE_Z);
      break;
    case 3:
      CloseCheck(!key_Press(K_Z) && key_Repeat(K_Z), "the system's repeat is a repeat only");
      key_ClearState();
      PushWindowClose();
      break;
    case 4:
      CloseCheck(closeRun.questions == 1, "closing the window asks the game once");
      PushWindowClose();
      break;
    default:
      if (closeRun.frames > 200) zgl_Exit();  // never hang the suite
  }
}

void OnCloseExit() { closeRun.exits++; }

}  // namespace

TEST_F(EngineLibrary, CloseQueryLeavesTheEndToTheGameAndKeysTellPressFromRepeat) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  zgl_Reg(SYS_DRAW, OnCloseDraw);
  zgl_Reg(SYS_EXIT, OnCloseExit);
  zgl_Reg(SYS_CLOSE_QUERY, OnCloseQuery);
  scr_SetOptions(1024, 768, 0, false, true);
  zgl_Init(0, 0);
  unsetenv("SDL_VIDEODRIVER");

  for (const std::string& f : closeRun.failures) ADD_FAILURE() << f;
  EXPECT_EQ(closeRun.questions, 2);
  EXPECT_EQ(closeRun.exits, 1);
  EXPECT_TRUE(closeRun.exitAsked);
  // zgl_Exit from the question ends the loop before another frame is drawn.
  EXPECT_EQ(closeRun.framesAfterExit, 0);
  EXPECT_EQ(closeRun.frames, 4);
}

namespace {

// The update rate of the real main loop, in two phases of real time: frames as
// fast as the loop draws them, then frames slowed to 20 a second or fewer.
struct RateRun {
  using Clock = std::chrono::steady_clock;
  static constexpr double kPhaseSeconds = 1.2;
  bool started = false;
  int phase = 0;
  Clock::time_point phaseStart;
  int updates[2] = {}, frames[2] = {};
  double seconds[2] = {};
} rateRun;

void OnRateTimer() {
  if (rateRun.started && rateRun.phase < 2) rateRun.updates[rateRun.phase]++;
}

void OnRateDraw() {
  const RateRun::Clock::time_point now = RateRun::Clock::now();
  if (!rateRun.started) {
    rateRun.started = true;
    rateRun.phaseStart = now;
    return;
  }
  rateRun.frames[rateRun.phase]++;
  const double t = std::chrono::duration<double>(now - rateRun.phaseStart).count();
  if (t >= RateRun::kPhaseSeconds) {
    rateRun.seconds[rateRun.phase] = t;
    rateRun.phaseStart = now;
    if (++rateRun.phase == 2) {
      zgl_Exit();
      return;
    }
  }
  if (rateRun.phase == 1) SDL_Delay(50);
}

}  // namespace

// The 15 ms timer runs about 66 times a second of real time, however often
// frames are drawn: many updates a frame when frames are slow, an update only
// every few frames when they are fast. The window is wide: a busy machine
// makes the loop late, never the rate of updates per second far off.
TEST_F(EngineLibrary, MainLoopUpdatesAbout66TimesASecondWhateverTheFrameRate) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  zgl_Reg(SYS_DRAW, OnRateDraw);
  ASSERT_NE(timer_Add(OnRateTimer, 15), nullptr);
  scr_SetOptions(1024, 768, 0, false, true);
  zgl_Init(0, 0);
  unsetenv("SDL_VIDEODRIVER");

  ASSERT_EQ(rateRun.phase, 2);
  for (int p = 0; p < 2; p++) {
    SCOPED_TRACE(p == 0 ? "fast frames" : "slow frames");
    ASSERT_GT(rateRun.seconds[p], 0);
    const double perSecond = rateRun.updates[p] / rateRun.seconds[p];
    EXPECT_GT(perSecond, 45) << rateRun.updates[p] << " updates, " << rateRun.frames[p] << " frames";
    EXPECT_LT(perSecond, 85) << rateRun.updates[p] << " updates, " << rateRun.frames[p] << " frames";
  }
  // The slow phase drew at most 20 frames a second, so it needed several updates a frame.
  EXPECT_LE(rateRun.frames[1], 20 * rateRun.seconds[1] + 1);
}

namespace {

// Frames that draw what is on screen already, in a third headless run.
struct KeepRun {
  uint64_t (*shown)() = nullptr;
  int frames = 0;
  uint64_t shownAfter[12] = {};  // frames shown once frame K had been drawn
} keepRun;

void PushWindowEvent(Uint8 what) {
  SDL_Event ev{};
  ev.type = SDL_WINDOWEVENT;
  ev.window.event = what;
  SDL_PushEvent(&ev);
}

// One rectangle, moved in frame 7; the window is uncovered after frame 9.
void OnKeepDraw() {
  if (keepRun.frames > 0 && keepRun.frames < 12) keepRun.shownAfter[keepRun.frames] = keepRun.shown();
  keepRun.frames++;
  pr2d_Rect(keepRun.frames >= 7 ? 110.0f : 100.0f, 100, 50, 50, 0xFF0000, 255, PR2D_FILL);
  if (keepRun.frames == 9) PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
  if (keepRun.frames >= 11) zgl_Exit();
}

}  // namespace

// A frame that draws exactly what the window shows already is not drawn
// again; a change, or a window that needs its picture again, is drawn at once.
TEST_F(EngineLibrary, UnchangedFramesAreKeptOnScreen) {
  keepRun.shown = Probes().zgl_FramesShown;
  ASSERT_NE(keepRun.shown, nullptr);
  const uint64_t before = keepRun.shown();
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  zgl_Reg(SYS_DRAW, OnKeepDraw);
  scr_SetOptions(1024, 768, 0, false, true);
  zgl_Init(0, 0);
  unsetenv("SDL_VIDEODRIVER");

  ASSERT_EQ(keepRun.frames, 11);
  const uint64_t* s = keepRun.shownAfter;
  EXPECT_EQ(s[1], before + 1) << "the first frame is shown";
  // Frames 2 to 6 are kept (one may be drawn anyway if the machine stalled
  // past the engine's periodic redraw).
  EXPECT_LE(s[6] - s[1], 1u);
  EXPECT_EQ(s[7] - s[6], 1u) << "the moved rectangle is shown at once";
  EXPECT_LE(s[9] - s[7], 1u);
  EXPECT_EQ(s[10] - s[9], 1u) << "an uncovered window is drawn again";
}

namespace {

// F11 in a fourth headless run: a press toggles full screen, the system's
// repeat of a held F11 does not, and the game learns each state.
struct FullRun {
  int frames = 0;
  std::vector<bool> full;  // the window's full-screen state at each frame
  std::vector<bool> told;  // what wnd_FullScreen answered then
} fullRun;

bool WindowIsFullScreen() {
  for (Uint32 id = 1; id < 1000; id++)
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN) != 0;
  return false;
}

void OnFullDraw() {
  fullRun.full.push_back(WindowIsFullScreen());
  fullRun.told.push_back(wnd_FullScreen());
  fullRun.frames++;
  switch (fullRun.frames) {
    case 1: PushKey(SDL_KEYDOWN, SDL_SCANCODE_F11); break;     // on
    case 2: PushKeyRepeat(SDL_SCANCODE_F11); break;            // held: stays on
    case 3: PushKey(SDL_KEYUP, SDL_SCANCODE_F11); break;
    case 4: PushKey(SDL_KEYDOWN, SDL_SCANCODE_F11); break;     // off
    case 5: PushKey(SDL_KEYUP, SDL_SCANCODE_F11); break;
    case 6: PushKey(SDL_KEYDOWN, SDL_SCANCODE_F11); break;     // on again
    default: zgl_Exit();
  }
}

}  // namespace

TEST_F(EngineLibrary, F11PressTogglesFullScreenAndItsRepeatDoesNot) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  zgl_Reg(SYS_DRAW, OnFullDraw);
  scr_SetOptions(1024, 768, 0, false, true);
  zgl_Init(0, 0);
  unsetenv("SDL_VIDEODRIVER");
  EXPECT_EQ(fullRun.full, (std::vector<bool>{false, true, true, true, false, false, true}));
  EXPECT_EQ(fullRun.told, fullRun.full);
  EXPECT_TRUE(wnd_FullScreen()) << "the window's last state outlives it";
  scr_SetOptions(1024, 768, 0, false, true);
}

namespace {

// A resized window in a fifth headless run: presses map to the game pixels
// under them, and a press on a bar beside the picture is none.
struct ScaleRun {
  int frames = 0;
  std::vector<std::string> failures;
} scaleRun;

void ScaleCheck(bool ok, const std::string& what) {
  if (!ok) scaleRun.failures.push_back("frame " + std::to_string(scaleRun.frames) + ": " + what);
}

SDL_Window* TheWindow() {
  for (Uint32 id = 1; id < 1000; id++)
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
  return nullptr;
}

void OnScaleDraw() {
  scaleRun.frames++;
  switch (scaleRun.frames) {
    case 1:
      SDL_SetWindowSize(TheWindow(), 2048, 1536);  // twice the game's size
      break;
    case 2:
      Push(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 360);
      break;
    case 3:
      ScaleCheck(mouse_X() == 50 && mouse_Y() == 180, "twice the size: (100, 360) is game (50, 180), got (" +
                                                          std::to_string(mouse_X()) + ", " + std::to_string(mouse_Y()) + ")");
      ScaleCheck(mouse_Click(M_BLEFT) && mouse_Down(M_BLEFT), "the press is a click");
      Push(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 360);
      mouse_ClearState();
      SDL_SetWindowSize(TheWindow(), 1920, 1080);  // the picture 1440 wide, bars of 240 each side
      break;
    case 4:
      Push(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 540);
      break;
    case 5:
      ScaleCheck(mouse_X() < 0, "the left bar is left of the picture");
      ScaleCheck(!mouse_Click(M_BLEFT) && !mouse_Down(M_BLEFT), "a press on a bar is no click");
      Push(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 540);
      Push(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1679, 1079);
      break;
    case 6:
      ScaleCheck(mouse_X() == 1023 && mouse_Y() == 767, "the picture's last pixel is the game's last");
      ScaleCheck(mouse_Click(M_BLEFT), "a press on the picture is a click");
      zgl_Exit();
      break;
    default:
      zgl_Exit();
  }
}

}  // namespace

TEST_F(EngineLibrary, PressesInAResizedWindowLandOnTheGamePixelsUnderThem) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  zgl_Reg(SYS_DRAW, OnScaleDraw);
  scr_SetOptions(1024, 768, 0, false, true);
  zgl_Init(0, 0);
  unsetenv("SDL_VIDEODRIVER");
  EXPECT_EQ(scaleRun.frames, 6);
  for (const std::string& f : scaleRun.failures) ADD_FAILURE() << f;
}
