// The game's sound effects: loaded once with the GUI resources, played through
// the engine at a loudness and a place between the speakers, and silent while
// muted.
#pragma once

#include <cstdint>

#include "shell/uZenGL.h"

enum class TSfx : uint8_t { Blast, Heat, Burn, Laser, Turn, Click, Chime };
constexpr int kSfxCount = 7;

// The file an effect is kept in, as the game spells it ("data\sound\blast.wav").
const char* SfxFile(TSfx Sfx);

class TSoundBank {
 public:
  // Loads every effect's file; one that does not load stays silent.
  void Load();
  // Starts Sfx at Volume 0..1 and Pan -1 (left) .. 1 (right); answers its
  // channel, or -1 when muted or the effect is not loaded.
  int32_t Play(TSfx Sfx, float Volume, float Pan);
  // Stops a channel Play answered; nothing for -1.
  void Stop(int32_t Channel);
  // Muted, the engine's master volume is 0, so what plays falls silent, and
  // nothing new starts; unmuted, it is 1 again. The engine hears of a change
  // only: setting what already holds does nothing.
  void SetMuted(bool Muted);
  bool Muted() const { return IsMuted; }

 private:
  zglPSound Sounds[kSfxCount] = {};
  bool IsMuted = false;
};
