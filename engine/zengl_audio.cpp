// The engine's sound: the audio device, the loaded sounds and the operations
// of the table, over the engine's own mixer (engine/zgl_mixer). The device
// runs SDL's audio callback on a thread of its own, which asks the mixer for
// frames; every change to the mixer from the game's thread holds the device's
// lock.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/zengl_audio.h"
#include "engine/zengl_state.h"
#include "engine/zgl_mixer.h"
#include "engine/zgl_path.h"

struct zglTSound {
  ZglSoundSamples data;
};

namespace {

constexpr int kRate = 44100;
constexpr int kFramesPerCallback = 512;  // 11.6 ms at 44100 Hz

enum class AudioState { NotTried, Open, Off };

struct Audio {
  Audio() = default;
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;
  // Audio opened outside a main loop is still open when the process ends:
  // its thread must stop before the mixer goes.
  ~Audio() {
    if (state == AudioState::Open) SDL_CloseAudioDevice(device);
  }

  AudioState state = AudioState::NotTried;
  SDL_AudioDeviceID device = 0;
  std::unique_ptr<ZglMixer> mixer;
  std::vector<std::unique_ptr<zglTSound>> sounds;
};

Audio& A() {
  static Audio audio;
  return audio;
}

void Fill(void*, Uint8* Stream, int Length) {
  A().mixer->Mix(reinterpret_cast<float*>(Stream), Length / static_cast<int>(2 * sizeof(float)));
}

// Holds the device's lock for as long as it lives.
class Locked {
 public:
  Locked() { SDL_LockAudioDevice(A().device); }
  ~Locked() { SDL_UnlockAudioDevice(A().device); }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;
};

void AudioOff(const char* Why) {
  fprintf(stderr, "ZenGL: no sound: %s\n", Why);
  A().state = AudioState::Off;
}

// True when audio is open, trying the device first if it has not been tried.
bool AudioOpen() {
  Audio& a = A();
  if (a.state != AudioState::NotTried) return a.state == AudioState::Open;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    AudioOff(SDL_GetError());
    return false;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = kRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = kFramesPerCallback;
  want.callback = Fill;
  // No changes allowed: SDL converts the mixer's output to whatever the device takes.
  a.mixer = std::make_unique<ZglMixer>(kRate);
  a.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (a.device == 0) {
    const std::string why = std::string("cannot open the audio device: ") + SDL_GetError();
    a.mixer.reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    AudioOff(why.c_str());
    return false;
  }
  a.state = AudioState::Open;
  SDL_PauseAudioDevice(a.device, 0);
  return true;
}

bool Loaded(const zglTSound* Sound) {
  for (const auto& s : A().sounds)
    if (s.get() == Sound) return true;
  return false;
}

}  // namespace

namespace zengl {

void CloseAudio() {
  Audio& a = A();
  if (a.state == AudioState::Open) {
    SDL_CloseAudioDevice(a.device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  a.device = 0;
  a.mixer.reset();
  a.sounds.clear();
  a.state = AudioState::NotTried;
}

}  // namespace zengl

ZGL_API zglPSound snd_LoadFromFile(const char* FileName) {
  if (!AudioOpen()) return nullptr;
  auto sound = std::make_unique<zglTSound>();
  std::string why;
  if (!zglLoadWav(zglMapPath(FileName), kRate, sound->data, why)) {
    fprintf(stderr, "ZenGL: cannot load the sound \"%s\": %s\n", FileName ? FileName : "", why.c_str());
    return nullptr;
  }
  A().sounds.push_back(std::move(sound));
  return A().sounds.back().get();
}

ZGL_API int32_t snd_Play(zglPSound Sound, float Volume, float Pan) {
  Audio& a = A();
  if (a.state != AudioState::Open || Sound == nullptr || !Loaded(Sound)) return -1;
  Locked lock;
  return a.mixer->Play(&Sound->data, Volume, Pan);
}

ZGL_API void snd_StopChannel(int32_t Channel) {
  Audio& a = A();
  if (a.state != AudioState::Open) return;
  Locked lock;
  a.mixer->Stop(Channel);
}

ZGL_API void snd_SetMasterVolume(float Volume) {
  Audio& a = A();
  if (a.state != AudioState::Open) return;
  Locked lock;
  a.mixer->SetMasterVolume(Volume);
}
