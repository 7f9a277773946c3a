/*
 * Keeps one engine sound handle per TSfx, indexed by the enum's value, so kFiles must follow the
 * enum's order. -1 means no channel for both Play and Stop; muting acts through the engine's
 * master volume.
 */
#include "sound/uSoundBank.h"

const char* SfxFile(TSfx Sfx) {
  static const char* const kFiles[kSfxCount] = {"data\\sound\\blast.wav", "data\\sound\\heat.wav",
                                                "data\\sound\\burn.wav",  "data\\sound\\laser.wav",
                                                "data\\sound\\turn.wav",  "data\\sound\\click.wav",
                                                "data\\sound\\chime.wav"};
  return kFiles[static_cast<int>(Sfx)];
}

void TSoundBank::Load() {
  for (int i = 0; i < kSfxCount; i++) Sounds[i] = snd_LoadFromFile(SfxFile(static_cast<TSfx>(i)));
}

int32_t TSoundBank::Play(TSfx Sfx, float Volume, float Pan) {
  const zglPSound sound = Sounds[static_cast<int>(Sfx)];
  // A null handle, for example from a load that gave none, makes the effect silent.
  if (IsMuted || sound == nullptr) return -1;
  return snd_Play(sound, Volume, Pan);
}

void TSoundBank::Stop(int32_t Channel) {
  if (Channel >= 0) snd_StopChannel(Channel);
}

void TSoundBank::SetMuted(bool Muted) {
  // Only a real change reaches the engine.
  if (Muted == IsMuted) return;
  IsMuted = Muted;
  snd_SetMasterVolume(Muted ? 0.0f : 1.0f);
}
