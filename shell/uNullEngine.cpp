/*
 * Fills the engine's operation table with stubs that return a default value, then swaps in the few
 * that headless runs need: a non-null timer handle, the scripted mouse, a sound play that answers
 * -1, no typed text, and the real hit tests. NullEngineMouse sets the state the mouse stubs read,
 * and mouse_ClearState drops the click.
 */
#include "uNullEngine.h"

#include "shell/uZenGL.h"

namespace {

int32_t g_mouseX = 0, g_mouseY = 0;
bool g_clicked = false;

// Any operation that does nothing and returns zero, nullptr or false.
template <class Fn>
struct Nothing;
template <class Ret, class... Args>
struct Nothing<Ret (*)(Args...)> {
  // Ret() gives zero, false or nullptr; for void it simply returns.
  static Ret Call(Args...) { return Ret(); }
};

// A handle that is not nullptr: the game checks that its timer was added.
void* TimerAdd(zglCallback proc, uint32_t) { return reinterpret_cast<void*>(proc); }
int32_t MouseX() { return g_mouseX; }
int32_t MouseY() { return g_mouseY; }
bool MouseClick(uint8_t b) { return b == M_BLEFT && g_clicked; }
void MouseClear() { g_clicked = false; }
int32_t NoChannel(zglPSound, float, float) { return -1; }
const char* NothingTyped() { return ""; }

}  // namespace

void BindNullEngine() {
// Each operation in the table file gets its stub first, so the assignments below replace only
// these.
#define ZGL_OP(Ret, Name, Params) Name = Nothing<decltype(Name)>::Call;
#include "engine/zgl_ops.def"
#undef ZGL_OP
  timer_Add = TimerAdd;
  mouse_X = MouseX;
  mouse_Y = MouseY;
  mouse_Click = MouseClick;
  mouse_ClearState = MouseClear;
  snd_Play = NoChannel;
  key_Text = NothingTyped;
  col2d_PointInRect = NullEnginePointInRect;
  col2d_PointInCircle = NullEnginePointInCircle;
}

void NullEngineMouse(int32_t x, int32_t y, bool leftClicked) {
  g_mouseX = x;
  g_mouseY = y;
  g_clicked = leftClicked;
}

bool NullEnginePointInRect(float X, float Y, const zglTRect* Rect) {
  return Rect && X >= Rect->X && X <= Rect->X + Rect->W && Y >= Rect->Y && Y <= Rect->Y + Rect->H;
}

bool NullEnginePointInCircle(float X, float Y, const zglTCircle* Circle) {
  if (!Circle) return false;
  float dx = X - Circle->cX, dy = Y - Circle->cY;
  return dx * dx + dy * dy <= Circle->Radius * Circle->Radius;
}
