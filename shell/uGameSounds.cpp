/*
 * Holds the run's sound bank and play sounds in one object that each start replaces, and wires
 * form clicks to a click effect. StartGameSounds makes the fresh set, loads the bank and sets
 * WidgetClicked. UpdateGameSounds toggles muting on M and feeds the map to the play sounds.
 * EndGameSounds clears WidgetClicked, whose handler holds a reference to the bank.
 */
#include "shell/uGameSounds.h"

#include <memory>

#include "editor/uEditor.h"
#include "level/uMap.h"
#include "scenes/uGameForm.h"
#include "scenes/uNotice.h"
#include "shell/uZenGL.h"
#include "sound/uPlaySounds.h"
#include "sound/uSoundBank.h"
#include "toolkit/uMeForm.h"

const char* const kSoundOffNotice = "Звук выключен (M)";
const char* const kSoundOnNotice = "Звук включен (M)";

namespace {

// A button's click leans a little towards its side of the window.
constexpr float kClickPanWidth = 0.3f;

struct TGameSounds {
  TSoundBank Bank;
  // Play is built from Bank, so Bank is declared first and is constructed before it.
  TPlaySounds Play{Bank};
};

// Made afresh by every start: a run's sounds are its own.
TGameSounds& Sounds(bool fresh = false) {
  static std::unique_ptr<TGameSounds> sounds;
  if (fresh || !sounds) sounds = std::make_unique<TGameSounds>();
  return *sounds;
}

}  // namespace

TSoundBank& GameSoundBank() { return Sounds().Bank; }

void StartGameSounds(TEditor& Editor) {
  TSoundBank& bank = Sounds(true).Bank;
  bank.Load();
  const TMeForm* turnButtons = Editor.Map->GameForm;
  WidgetClicked = [&bank, turnButtons](const TMeFormObject& widget) {
    if (widget.Form == turnButtons) return;
    const float x = static_cast<float>((widget.Form ? widget.Form->X : 0) + widget.X);
    // The pan follows the button's x: at 512 it is 0, at 0 it is -0.3, and at 1024 it is +0.3.
    bank.Play(TSfx::Click, 1.0f, (x - 512.0f) / 512.0f * kClickPanWidth);
  };
}

void UpdateGameSounds(TEditor& Editor) {
  TGameSounds& sounds = Sounds();
  const bool menuOpen = Editor.Overlay != nullptr && Editor.Overlay->Visible;
  if (!menuOpen && key_Press(K_M)) {
    sounds.Bank.SetMuted(!sounds.Bank.Muted());
    if (sounds.Bank.Muted()) sounds.Play.Silence();
    Editor.Notice->Show(sounds.Bank.Muted() ? kSoundOffNotice : kSoundOnNotice);
  }
  sounds.Play.Update(*Editor.Map);
}

void EndGameSounds() { WidgetClicked = nullptr; }
