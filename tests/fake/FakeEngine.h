// A recording stand-in for the engine, installed into the game's engine table.
//
// Construct one FakeEngine per test (the fixture does it); it fills every
// engine pointer, records each drawing call with its arguments, serves the
// scripted mouse and keyboard state, and keeps the registered callbacks so a
// test can drive the timer and the draw callback by hand. The destructor puts
// nullptr back into the table.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "shell/uZenGL.h"

struct FakeCall {
  enum Kind { Sprite, Text, Rect, Circle, Line };
  Kind kind = Sprite;
  // Sprite: X, Y, W, H, Angle. Rect: X, Y, W, H. Circle: X, Y and W = radius.
  // Line: X, Y to W, H (the second point). Text: X, Y.
  float X = 0, Y = 0, W = 0, H = 0, Angle = 0;
  zglPTexture texture = nullptr;
  zglPFont font = nullptr;
  zglTRect cut{0, 0, 0, 0};
  uint8_t alpha = 0;
  uint32_t color = 0;
  uint32_t fx = 0;
  uint16_t quality = 0;
  float scale = 0, step = 0;
  std::string text;

  float Radius() const { return W; }
  float X2() const { return W; }
  float Y2() const { return H; }
};

// One sound started through snd_Play.
struct FakeSound {
  std::string file;  // as loaded; "" for a handle the fake never gave out
  float volume = 0, pan = 0;
  int32_t channel = -1;
};

class FakeEngine {
 public:
  FakeEngine();
  ~FakeEngine();
  FakeEngine(const FakeEngine&) = delete;
  FakeEngine& operator=(const FakeEngine&) = delete;

  // The installed fake; only valid while one exists.
  static FakeEngine& Current();

  // --- recorded drawing ---
  std::vector<FakeCall> calls;
  void ClearCalls() { calls.clear(); }
  size_t Count(FakeCall::Kind kind) const;
  std::vector<FakeCall> Of(FakeCall::Kind kind) const;
  // The first recorded call of that kind for which pred holds, or nullptr.
  const FakeCall* Find(FakeCall::Kind kind, const std::function<bool(const FakeCall&)>& pred = nullptr) const;
  // Texts drawn, in order.
  std::vector<std::string> Texts() const;
  // Sprites whose source rectangle starts at (cutX, cutY).
  std::vector<FakeCall> SpritesFrom(float cutX, float cutY) const;

  // --- scripted input ---
  int32_t mouseX = 0, mouseY = 0;
  bool down[3] = {false, false, false};
  bool clicked[3] = {false, false, false};
  bool keys[256] = {};
  // Keys that went down since the last key_ClearState (key_Press), and those
  // plus the system's repeats of held keys (key_Repeat).
  bool pressed[256] = {}, repeated[256] = {};
  // The modifiers held when each key last went down (key_Modifiers).
  uint8_t modifiers[256] = {};
  void MoveMouse(int32_t x, int32_t y) { mouseX = x; mouseY = y; }
  // Button goes down (a press the next update sees as a click) and stays down.
  void Press(uint8_t button = M_BLEFT);
  void Release(uint8_t button = M_BLEFT) { down[button] = false; }
  // Move there, press and release before the next update.
  void ClickAt(int32_t x, int32_t y, uint8_t button = M_BLEFT);
  // Move there and press, the button staying down (for dragging).
  void PressAt(int32_t x, int32_t y, uint8_t button = M_BLEFT);
  void HoldKey(uint8_t key, bool held = true) { keys[key] = held; }
  // A press of the key before the next update, with the modifiers held now;
  // it is not left held.
  void PressKey(uint8_t key) {
    pressed[key] = repeated[key] = true;
    modifiers[key] = HeldModifiers();
  }
  // The system repeating a held key before the next update.
  void RepeatKey(uint8_t key) {
    repeated[key] = true;
    modifiers[key] = HeldModifiers();
  }
  uint8_t HeldModifiers() const {
    return static_cast<uint8_t>((keys[K_SHIFT] ? KEY_MOD_SHIFT : 0) | (keys[K_CTRL] ? KEY_MOD_CTRL : 0));
  }
  // The system's text input: whether it is on, and how often it was started
  // and stopped. Text typed while it is off is lost, as the system's would be.
  bool textInput = false;
  int textStarts = 0, textStops = 0;
  std::string typed;  // what key_Text gives until the next key_ClearState
  // The user types UTF-8 text before the next update.
  void Type(const std::string& utf8) {
    if (textInput) typed += utf8;
  }

  // --- callbacks and driving ---
  zglCallback onLoad = nullptr, onDraw = nullptr, onExit = nullptr, onTimer = nullptr, onCloseQuery = nullptr;
  uint32_t timerInterval = 0;
  std::string caption;
  // Full screen: as scr_SetOptions asked, or as a test sets it (the user's F11).
  bool fullScreen = false;
  int initCalls = 0;
  // How often the game asked the main loop to end (zgl_Exit).
  int exitCalls = 0;
  // The set-up calls (zgl_Reg, timer_Add, scr_SetOptions, wnd_ShowCursor,
  // wnd_SetCaption, zgl_Init) in the order made, with their arguments, e.g.
  // "zgl_Reg 3", "timer_Add 15", "scr_SetOptions 1024 768 0 0 1".
  std::vector<std::string> setupCalls;
  // How often the input state was cleared.
  int keyClears = 0, mouseClears = 0;
  // Runs the registered timer callback n times.
  void Tick(int n = 1);
  // Runs the registered draw callback once, recording afresh.
  void Frame();
  // The user asks to close the window: runs the SYS_CLOSE_QUERY callback.
  // False when none is registered (a real engine would then close at once).
  bool RequestClose();

  // text_GetWidth gives every code point this width.
  static constexpr float kGlyphWidth = 8.0f;

  // --- resources ---
  std::vector<std::string> loadedTextures, loadedFonts;
  // The colour key and the flags of each texture load, in the same order.
  std::vector<uint32_t> textureColorKeys, textureFlags;

  // --- sound ---
  // Files loaded, sounds started (channels count up from 0), channels stopped
  // and master volumes set, in order.
  std::vector<std::string> loadedSounds;
  std::vector<FakeSound> sounds;
  std::vector<int32_t> stoppedChannels;
  std::vector<float> masterVolumes;
  // As an engine with no audio device: loads answer nullptr, plays -1.
  bool noAudio = false;
  void ClearSounds() {
    sounds.clear();
    stoppedChannels.clear();
    masterVolumes.clear();
  }
  // The sounds started from that file (its name without folder and ".wav", e.g. "blast").
  std::vector<FakeSound> SoundsOf(const std::string& name) const;
  // The names of the sounds started, in order.
  std::vector<std::string> SoundNames() const;
};

// Clears everything a map or editor writes to standard output while f runs,
// and returns it.
std::string CaptureStdout(const std::function<void()>& f);
// The same for standard error.
std::string CaptureStderr(const std::function<void()>& f);
