// The engine's records and constants, shared by the engine library and the
// game. Names no function: the game reaches the engine only through its table
// of operations (engine/zgl_ops.def, shell/uZenGL.h).
#pragma once

#include <cstdint>

struct zglTRect {
  float X, Y, W, H;
};

struct zglTCircle {
  float cX, cY, Radius;
};

// Opaque handles owned by the engine. A failed load returns nullptr, and every
// drawing operation accepts nullptr and then draws nothing; snd_Play plays nothing.
struct zglTTexture;
struct zglTFont;
struct zglTSound;
typedef zglTTexture* zglPTexture;
typedef zglTFont* zglPFont;
typedef zglTSound* zglPSound;

typedef void (*zglCallback)();

// zgl_Reg event codes.
constexpr uint32_t SYS_LOAD = 3;  // once, after the window exists, before any draw or timer
constexpr uint32_t SYS_DRAW = 4;  // once per frame, between clearing and presenting
constexpr uint32_t SYS_EXIT = 6;  // once, when the main loop ends
// The user asked to close the window (its close button, or the window manager).
// With this registered the engine keeps running and the game decides: it ends
// the loop with zgl_Exit. Without it the window closes at once. A request to end
// from outside (SIGTERM, SIGINT, SIGHUP) never asks: the loop ends and SYS_EXIT runs.
constexpr uint32_t SYS_CLOSE_QUERY = 7;

// Mouse buttons and the two modifier keys (either side of the keyboard).
constexpr uint8_t M_BLEFT = 0;
constexpr uint8_t M_BMIDDLE = 1;
constexpr uint8_t M_BRIGHT = 2;
constexpr uint8_t K_SHIFT = 252;
constexpr uint8_t K_CTRL = 254;
// key_Modifiers' answer: which of the two modifier keys were held.
constexpr uint8_t KEY_MOD_SHIFT = 1;
constexpr uint8_t KEY_MOD_CTRL = 2;
// Other keys are the keyboard's scan codes (SDL's numbering): a key is named by
// where it sits on a US keyboard, whatever the layout, so shortcuts stay put
// under a Russian layout too.
constexpr uint8_t K_B = 5;
constexpr uint8_t K_C = 6;
constexpr uint8_t K_G = 10;
constexpr uint8_t K_H = 11;
constexpr uint8_t K_K = 14;
constexpr uint8_t K_M = 16;
constexpr uint8_t K_N = 17;
constexpr uint8_t K_O = 18;
constexpr uint8_t K_S = 22;
constexpr uint8_t K_Y = 28;
constexpr uint8_t K_Z = 29;
constexpr uint8_t K_ESCAPE = 41;
constexpr uint8_t K_F1 = 58;
constexpr uint8_t K_F11 = 68;
constexpr uint8_t K_HOME = 74;
constexpr uint8_t K_PAGEUP = 75;
constexpr uint8_t K_DELETE = 76;
constexpr uint8_t K_END = 77;
constexpr uint8_t K_PAGEDOWN = 78;
// Editing a line of text, and T.
constexpr uint8_t K_T = 23;
constexpr uint8_t K_RETURN = 40;
constexpr uint8_t K_BACKSPACE = 42;
constexpr uint8_t K_TAB = 43;
constexpr uint8_t K_RIGHT = 79;
constexpr uint8_t K_LEFT = 80;
constexpr uint8_t K_KP_ENTER = 88;

// Effect flags.
constexpr uint32_t FX_BLEND = 0x100000;     // csprite2d_Draw: alpha blending
constexpr uint32_t PR2D_FILL = 0x10000;     // primitives: filled instead of outline
constexpr uint32_t PR2D_SMOOTH = 0x20000;   // primitives: smoothed edges
constexpr uint32_t TEXT_HALIGN_CENTER = 0x02;
constexpr uint32_t TEXT_VALIGN_CENTER = 0x20;
constexpr uint32_t TEX_DEFAULT_2D = 0x432;
// tex_LoadFromFile's colour key: any value with a bit of this mask set means none.
constexpr uint32_t TEX_NO_COLORKEY = 0xFF000000;
