// The real engine library's text input, headless on SDL's dummy video driver
// and driven by events the test pushes: off unless the game starts it, the
// typed text queued in order until the next key_ClearState, and nothing kept
// once it stops.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fake/FakeEngine.h"
#include "shell/uZenGL.h"

namespace {

struct TextRun {
  int frames = 0;
  std::vector<std::string> failures;
} textRun;

void TextCheck(bool ok, const std::string& what) {
  if (!ok) textRun.failures.push_back("frame " + std::to_string(textRun.frames) + ": " + what);
}

void PushText(const char* utf8) {
  SDL_Event ev{};
  ev.type = SDL_TEXTINPUT;
  std::strncpy(ev.text.text, utf8, sizeof ev.text.text - 1);
  SDL_PushEvent(&ev);
}

// Events pushed in one frame are polled at the start of the next.
void OnTextDraw() {
  textRun.frames++;
  const std::string typed = key_Text() ? key_Text() : "<nullptr>";
  switch (textRun.frames) {
    case 1:
      // SDL starts its own text input with the video; the engine's is off.
      TextCheck(!SDL_IsTextInputActive(), "off once the window is open");
      PushText("x");
      break;
    case 2:
      TextCheck(typed.empty(), "text while off is dropped, and none is \"\"");
      key_BeginText();
      TextCheck(SDL_IsTextInputActive(), "started");
      PushText("Мо");
      PushText("ст");
      break;
    case 3:
      TextCheck(typed == "Мост", "queued in order: " + typed);
      TextCheck(std::string(key_Text()) == "Мост", "read again within the update, the same");
      key_ClearState();
      TextCheck(std::string(key_Text()).empty(), "clearing forgets it");
      PushText("ы");
      break;
    case 4:
      TextCheck(typed == "ы", "the next update's text: " + typed);
      key_EndText();
      TextCheck(!SDL_IsTextInputActive(), "stopped");
      TextCheck(std::string(key_Text()).empty(), "stopping drops what was typed");
      PushText("z");
      break;
    case 5:
      TextCheck(typed.empty(), "nothing after stopping: " + typed);
      zgl_Exit();
      break;
    default:
      if (textRun.frames > 200) zgl_Exit();  // never hang the suite
  }
}

}  // namespace

TEST(EngineTextInput, OffUnlessStartedAndQueuedUntilCleared) {
  ASSERT_TRUE(BindEngine("ZenGL.dll", false));
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  zgl_Reg(SYS_DRAW, OnTextDraw);
  scr_SetOptions(1024, 768, 0, false, true);
  zgl_Init(0, 0);
  unsetenv("SDL_VIDEODRIVER");
  for (const std::string& f : textRun.failures) ADD_FAILURE() << f;
  EXPECT_EQ(textRun.frames, 5);
  FakeEngine unbind;  // leaves the table empty for the next test
}
