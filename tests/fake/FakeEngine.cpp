/*
 * Stands in for the engine: the functions in `recorded` are written into the game's engine table
 * by `Install`, and each reaches the one live `FakeEngine` through `F()` to log set-up calls,
 * record drawing and sounds, or answer input from its scripted state. A `FakeEngine` must exist
 * before the game makes any engine call, since `F()` throws without one. Texture, font and sound
 * handles are separate heap objects that the game only compares. `CaptureStdout` and
 * `CaptureStderr` send a standard stream into a temporary file while a function runs.
 */
#include "FakeEngine.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "shell/uNullEngine.h"

namespace {

// Set by the constructor and cleared by the destructor; `F()` and `Current` throw while it is
// null.
FakeEngine* g_fake = nullptr;

// Distinct non-null handles; the game never looks inside them.
struct FakeHandle {
  int id;
};
// Owned here, so they are freed with the vector at exit rather than reported as leaks.
std::vector<std::unique_ptr<FakeHandle>> g_handles;

// The destructor never clears `g_handles`, so handles given out to an earlier fake stay allocated
// and unequal to any later one.
void* NewHandle() {
  g_handles.push_back(std::make_unique<FakeHandle>(FakeHandle{static_cast<int>(g_handles.size())}));
  return g_handles.back().get();
}

FakeEngine& F() { return FakeEngine::Current(); }

// The file each sound handle was loaded from.
std::vector<std::pair<const void*, std::string>> g_soundFiles;
// The constructor resets this, so each fake's channels count from 0.
int32_t g_nextChannel = 0;

// A linear search over every sound ever loaded; a handle not found gives "".
std::string SoundFile(const void* handle) {
  for (const auto& s : g_soundFiles)
    if (s.first == handle) return s.second;
  return "";
}

// "data\sound\blast.wav" is "blast".
std::string SoundName(const FakeSound& s) {
  // For "data\sound\blast.wav" the last separator is at index 10, so the name is "blast.wav" and
  // then "blast"; with no separator, npos + 1 wraps to 0 and the whole string is kept.
  std::string name = s.file.substr(s.file.find_last_of("/\\") + 1);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

void Log(const std::string& line) { F().setupCalls.push_back(line); }

// The fake's operations, under the names of those of the table they fill.
namespace recorded {

// Only these four event kinds keep their callback; any other is logged and dropped.
void zgl_Reg(uint32_t what, zglCallback proc) {
  Log("zgl_Reg " + std::to_string(what));
  if (what == SYS_LOAD) F().onLoad = proc;
  if (what == SYS_DRAW) F().onDraw = proc;
  if (what == SYS_EXIT) F().onExit = proc;
  if (what == SYS_CLOSE_QUERY) F().onCloseQuery = proc;
}
// A single timer is kept, so a later call replaces it; the fake's own address serves as a non-null
// handle.
void* timer_Add(zglCallback proc, uint32_t interval) {
  Log("timer_Add " + std::to_string(interval));
  F().onTimer = proc;
  F().timerInterval = interval;
  return proc ? &F() : nullptr;
}
void scr_SetOptions(uint16_t w, uint16_t h, uint16_t refresh, bool full, bool vsync) {
  Log("scr_SetOptions " + std::to_string(w) + " " + std::to_string(h) + " " + std::to_string(refresh) + " " +
      std::to_string(full) + " " + std::to_string(vsync));
  // Kept so that `wnd_FullScreen` answers with what was last asked.
  F().fullScreen = full;
}
void wnd_ShowCursor(bool show) { Log("wnd_ShowCursor " + std::to_string(show)); }
bool wnd_FullScreen() { return F().fullScreen; }
void wnd_SetCaption(const char* c) {
  F().caption = c ? c : "";
  Log("wnd_SetCaption " + F().caption);
}
void zgl_Init(uint8_t fsaa, uint8_t stencil) {
  Log("zgl_Init " + std::to_string(fsaa) + " " + std::to_string(stencil));
  F().initCalls++;
}
void zgl_Exit() { F().exitCalls++; }
int32_t mouse_X() { return F().mouseX; }
int32_t mouse_Y() { return F().mouseY; }
// Only buttons 0 to 2 have state; higher ones answer false rather than reading past the arrays.
bool mouse_Down(uint8_t b) { return b < 3 && F().down[b]; }
bool mouse_Click(uint8_t b) { return b < 3 && F().clicked[b]; }
bool key_Down(uint8_t k) { return F().keys[k]; }
bool key_Press(uint8_t k) { return F().pressed[k]; }
bool key_Repeat(uint8_t k) { return F().repeated[k]; }
uint8_t key_Modifiers(uint8_t k) { return F().modifiers[k]; }
// Held keys in `keys` survive, so a key held across a clear still reads as down.
void key_ClearState() {
  F().keyClears++;
  for (bool& p : F().pressed) p = false;
  for (bool& p : F().repeated) p = false;
  for (uint8_t& m : F().modifiers) m = 0;
  F().typed.clear();
}
void key_BeginText() {
  F().textInput = true;
  F().textStarts++;
  F().typed.clear();
}
void key_EndText() {
  F().textInput = false;
  F().textStops++;
  F().typed.clear();
}
const char* key_Text() { return F().typed.c_str(); }
// Only clicks are cleared; a held button stays down.
void mouse_ClearState() {
  F().mouseClears++;
  for (bool& c : F().clicked) c = false;
}
zglPTexture tex_LoadFromFile(const char* file, uint32_t colorKey, uint32_t flags) {
  F().loadedTextures.push_back(file ? file : "");
  F().textureColorKeys.push_back(colorKey);
  F().textureFlags.push_back(flags);
  return static_cast<zglPTexture>(NewHandle());
}
zglPFont font_LoadFromFile(const char* file) {
  F().loadedFonts.push_back(file ? file : "");
  return static_cast<zglPFont>(NewHandle());
}
void csprite2d_Draw(zglPTexture t, float x, float y, float w, float h, float angle, const zglTRect* cut,
                    uint8_t alpha, uint32_t fx) {
  FakeCall c;
  c.kind = FakeCall::Sprite;
  c.texture = t;
  c.X = x, c.Y = y, c.W = w, c.H = h, c.Angle = angle;
  // With no cut the rectangle stays all zero, which `SpritesFrom(0, 0)` then matches.
  if (cut) c.cut = *cut;
  c.alpha = alpha;
  c.fx = fx;
  F().calls.push_back(c);
}
void text_DrawEx(zglPFont font, float x, float y, float scale, float step, const char* text, uint8_t alpha,
                 uint32_t color, uint32_t flags) {
  FakeCall c;
  c.kind = FakeCall::Text;
  c.font = font;
  c.X = x, c.Y = y, c.scale = scale, c.step = step;
  c.text = text ? text : "";
  c.alpha = alpha, c.color = color, c.fx = flags;
  F().calls.push_back(c);
}
// Every code point FakeEngine::kGlyphWidth wide, plus the step between them.
float text_GetWidth(zglPFont font, const char* text, float step) {
  if (!font || !text) return 0;
  size_t n = 0;
  // Counts bytes that are not UTF-8 continuation bytes (10xxxxxx): "é" (0xC3 0xA9) counts once, so
  // "aé" with step 2 is 8·2 + 2·1 = 18.
  for (const char* s = text; *s; ++s) n += (static_cast<unsigned char>(*s) & 0xC0) != 0x80;
  if (n == 0) return 0;
  return FakeEngine::kGlyphWidth * static_cast<float>(n) + step * static_cast<float>(n - 1);
}
void pr2d_Rect(float x, float y, float w, float h, uint32_t color, uint8_t alpha, uint32_t fx) {
  FakeCall c;
  c.kind = FakeCall::Rect;
  c.X = x, c.Y = y, c.W = w, c.H = h, c.color = color, c.alpha = alpha, c.fx = fx;
  F().calls.push_back(c);
}
void pr2d_Circle(float x, float y, float r, uint32_t color, uint8_t alpha, uint16_t quality, uint32_t fx) {
  FakeCall c;
  c.kind = FakeCall::Circle;
  c.X = x, c.Y = y, c.W = r, c.color = color, c.alpha = alpha, c.quality = quality, c.fx = fx;
  F().calls.push_back(c);
}
void pr2d_Line(float x1, float y1, float x2, float y2, uint32_t color, uint8_t alpha, uint32_t fx) {
  FakeCall c;
  c.kind = FakeCall::Line;
  c.X = x1, c.Y = y1, c.W = x2, c.H = y2, c.color = color, c.alpha = alpha, c.fx = fx;
  F().calls.push_back(c);
}
zglPSound snd_LoadFromFile(const char* file) {
  F().loadedSounds.push_back(file ? file : "");
  // The load is still recorded, but no handle or file entry is made.
  if (F().noAudio) return nullptr;
  void* handle = NewHandle();
  g_soundFiles.emplace_back(handle, file ? file : "");
  return static_cast<zglPSound>(handle);
}
int32_t snd_Play(zglPSound sound, float volume, float pan) {
  // A play that fails takes no channel number, so the numbers stay consecutive.
  if (F().noAudio || !sound) return -1;
  FakeSound s;
  s.file = SoundFile(sound);
  s.volume = volume, s.pan = pan;
  s.channel = g_nextChannel++;
  F().sounds.push_back(s);
  return s.channel;
}
void snd_StopChannel(int32_t channel) { F().stoppedChannels.push_back(channel); }
void snd_SetMasterVolume(float volume) { F().masterVolumes.push_back(volume); }
// The same inclusive tests the real engine makes.
bool col2d_PointInRect(float x, float y, const zglTRect* r) { return NullEnginePointInRect(x, y, r); }
bool col2d_PointInCircle(float x, float y, const zglTCircle* c) { return NullEnginePointInCircle(x, y, c); }

}  // namespace recorded

// Every operation of the table, or nullptr for each.
void Install(bool on) {
// Each `ZGL_OP` entry assigns the global pointer of that name, so every operation listed there
// needs a function of the same name in `recorded`.
#define ZGL_OP(Ret, Name, Params) ::Name = on ? recorded::Name : nullptr;
#include "engine/zgl_ops.def"
#undef ZGL_OP
}

}  // namespace

FakeEngine::FakeEngine() {
  // Thrown before `g_fake` is set, so the fake already installed stays in place.
  if (g_fake) throw std::logic_error("only one FakeEngine at a time");
  g_fake = this;
  g_nextChannel = 0;
  Install(true);
}

FakeEngine::~FakeEngine() {
  // The table is emptied first, so no engine call can reach a fake that is going away.
  Install(false);
  g_fake = nullptr;
}

FakeEngine& FakeEngine::Current() {
  if (!g_fake) throw std::logic_error("no FakeEngine installed");
  return *g_fake;
}

size_t FakeEngine::Count(FakeCall::Kind kind) const {
  size_t n = 0;
  for (const FakeCall& c : calls) n += c.kind == kind;
  return n;
}

std::vector<FakeCall> FakeEngine::Of(FakeCall::Kind kind) const {
  std::vector<FakeCall> out;
  for (const FakeCall& c : calls)
    if (c.kind == kind) out.push_back(c);
  return out;
}

// A null `pred` accepts the first call of that kind.
const FakeCall* FakeEngine::Find(FakeCall::Kind kind, const std::function<bool(const FakeCall&)>& pred) const {
  for (const FakeCall& c : calls)
    if (c.kind == kind && (!pred || pred(c))) return &c;
  return nullptr;
}

std::vector<std::string> FakeEngine::Texts() const {
  std::vector<std::string> out;
  for (const FakeCall& c : calls)
    if (c.kind == FakeCall::Text) out.push_back(c.text);
  return out;
}

// Compares floats exactly, so a test must give the cut's origin as the game passed it.
std::vector<FakeCall> FakeEngine::SpritesFrom(float cutX, float cutY) const {
  std::vector<FakeCall> out;
  for (const FakeCall& c : calls)
    if (c.kind == FakeCall::Sprite && c.cut.X == cutX && c.cut.Y == cutY) out.push_back(c);
  return out;
}

std::vector<FakeSound> FakeEngine::SoundsOf(const std::string& name) const {
  std::vector<FakeSound> out;
  for (const FakeSound& s : sounds)
    if (SoundName(s) == name) out.push_back(s);
  return out;
}

std::vector<std::string> FakeEngine::SoundNames() const {
  std::vector<std::string> out;
  for (const FakeSound& s : sounds) out.push_back(SoundName(s));
  return out;
}

void FakeEngine::Press(uint8_t button) {
  down[button] = true;
  clicked[button] = true;
}

// The click is seen by the next update with the button already up, unlike `PressAt`.
void FakeEngine::ClickAt(int32_t x, int32_t y, uint8_t button) {
  MoveMouse(x, y);
  clicked[button] = true;
  down[button] = false;
}

void FakeEngine::PressAt(int32_t x, int32_t y, uint8_t button) {
  MoveMouse(x, y);
  Press(button);
}

// Without a registered timer this does nothing, whatever n is.
void FakeEngine::Tick(int n) {
  for (int i = 0; i < n; i++)
    if (onTimer) onTimer();
}

// The calls are cleared first, so `calls` afterwards holds this frame's drawing only.
void FakeEngine::Frame() {
  ClearCalls();
  if (onDraw) onDraw();
}

bool FakeEngine::RequestClose() {
  if (!onCloseQuery) return false;
  onCloseQuery();
  return true;
}

namespace {

// Everything written to the stream on file descriptor fd while f runs.
std::string Capture(FILE* stream, int fd, const std::function<void()>& f) {
  // Flushing before redirection keeps earlier buffered output out of the capture; the flush after
  // `f` moves its buffered output into the file before the descriptor is restored.
  fflush(stream);
  char name[] = "/tmp/capture-XXXXXX";
  int file = mkstemp(name);
  int saved = dup(fd);
  dup2(file, fd);
  f();
  fflush(stream);
  dup2(saved, fd);
  close(saved);
  std::string out;
  // The file offset stands at the end after the writes, so it is moved back to read from the
  // start.
  lseek(file, 0, SEEK_SET);
  char buf[4096];
  ssize_t n;
  while ((n = read(file, buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
  close(file);
  // The name is unlinked after reading, so no temporary file is left behind.
  unlink(name);
  return out;
}

}  // namespace

std::string CaptureStdout(const std::function<void()>& f) { return Capture(stdout, 1, f); }

std::string CaptureStderr(const std::function<void()>& f) { return Capture(stderr, 2, f); }
