#include "engine/zgl_mixer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Channels name a voice and the play on it: the voice's slot plus kVoices
// times the play's serial, so a channel stays the play's own after the voice
// is given to another sound.
constexpr uint64_t kSerials = INT32_MAX / ZglMixer::kVoices;

float Clamp(float v, float lo, float hi) {
  if (!(v == v)) return 0.0f;  // NaN: nothing
  return std::min(hi, std::max(lo, v));
}

}  // namespace

bool zglLoadWav(const std::string& Path, int Rate, ZglSoundSamples& Out, std::string& Error) {
  SDL_AudioSpec wav;
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(Path.c_str(), &wav, &data, &length)) {
    Error = SDL_GetError();
    return false;
  }
  SDL_AudioCVT cvt;
  const int built = SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_S16SYS, 1, Rate);
  if (built < 0) {
    Error = SDL_GetError();
    SDL_FreeWAV(data);
    return false;
  }
  std::vector<Uint8> buffer(static_cast<size_t>(length) * static_cast<size_t>(std::max(1, cvt.len_mult)));
  if (length > 0) memcpy(buffer.data(), data, length);
  SDL_FreeWAV(data);
  size_t bytes = length;
  if (built > 0) {
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&cvt) != 0) {
      Error = SDL_GetError();
      return false;
    }
    bytes = static_cast<size_t>(cvt.len_cvt);
  }
  Out.samples.resize(bytes / sizeof(int16_t));
  if (!Out.samples.empty()) memcpy(Out.samples.data(), buffer.data(), Out.samples.size() * sizeof(int16_t));
  Out.samples.shrink_to_fit();
  return true;
}

ZglMixer::ZglMixer(int Rate)
    : rate_(std::max(1, Rate)),
      fadeFrames_(std::max(1, static_cast<int>(kFadeSeconds * static_cast<float>(rate_)))),
      masterStep_(1.0f / static_cast<float>(fadeFrames_)),
      release_(std::pow(10.0f, kReleaseDbPerSecond / 20.0f / static_cast<float>(rate_))) {}

int32_t ZglMixer::Play(const ZglSoundSamples* Sound, float Volume, float Pan) {
  if (Sound == nullptr || Sound->samples.empty()) return -1;
  int slot = -1;
  for (int i = 0; i < kVoices && slot < 0; i++)
    if (voices_[i].sound == nullptr) slot = i;
  if (slot < 0) {
    slot = 0;
    for (int i = 1; i < kVoices; i++)
      if (voices_[i].serial < voices_[slot].serial) slot = i;
  }
  const float volume = Clamp(Volume, 0.0f, 1.0f), pan = Clamp(Pan, -1.0f, 1.0f);
  Voice& v = voices_[slot];
  v.sound = Sound;
  v.pos = 0;
  v.left = volume * std::min(1.0f, 1.0f - pan);
  v.right = volume * std::min(1.0f, 1.0f + pan);
  v.fadeLeft = -1;
  v.serial = started_++;
  v.channel = static_cast<int32_t>(static_cast<uint64_t>(slot) + kVoices * (v.serial % kSerials));
  return v.channel;
}

void ZglMixer::Stop(int32_t Channel) {
  if (Channel < 0) return;
  Voice& v = voices_[Channel % kVoices];
  if (v.sound != nullptr && v.channel == Channel && v.fadeLeft < 0) v.fadeLeft = fadeFrames_;
}

void ZglMixer::SetMasterVolume(float Volume) { masterTarget_ = Clamp(Volume, 0.0f, 1.0f); }

void ZglMixer::Forget(const ZglSoundSamples* Sound) {
  for (Voice& v : voices_)
    if (v.sound == Sound) v = Voice();
}

int ZglMixer::Active() const {
  int n = 0;
  for (const Voice& v : voices_) n += v.sound != nullptr;
  return n;
}

void ZglMixer::MixVoice(Voice& v, float* out, int frames) {
  const std::vector<int16_t>& s = v.sound->samples;
  const float scale = 1.0f / 32768.0f;
  for (int f = 0; f < frames; f++) {
    if (v.pos >= s.size() || v.fadeLeft == 0) {
      v = Voice();
      return;
    }
    float x = static_cast<float>(s[v.pos++]) * scale;
    if (v.fadeLeft > 0) x *= static_cast<float>(v.fadeLeft--) / static_cast<float>(fadeFrames_);
    out[2 * f] += x * v.left;
    out[2 * f + 1] += x * v.right;
  }
  if (v.pos >= s.size() || v.fadeLeft == 0) v = Voice();
}

void ZglMixer::Mix(float* Out, int Frames) {
  if (Out == nullptr || Frames <= 0) return;
  std::fill(Out, Out + 2 * static_cast<size_t>(Frames), 0.0f);
  if (Active() == 0) {
    // Silence: nothing to limit, and no glide anyone could hear.
    master_ = masterTarget_;
    limiter_ = 1.0f;
    return;
  }
  for (Voice& v : voices_)
    if (v.sound != nullptr) MixVoice(v, Out, Frames);

  for (int f = 0; f < Frames; f++) {
    if (master_ < masterTarget_) master_ = std::min(masterTarget_, master_ + masterStep_);
    if (master_ > masterTarget_) master_ = std::max(masterTarget_, master_ - masterStep_);
    float& l = Out[2 * f];
    float& r = Out[2 * f + 1];
    l *= master_;
    r *= master_;
    // The gain drops at once to what keeps this frame under the ceiling, and
    // comes back slowly, by the same share each frame: the next peaks find it
    // nearly where it was, so the wave is turned down as a whole, not cut flat.
    const float peak = std::max(std::fabs(l), std::fabs(r));
    float gain = std::min(1.0f, limiter_ * release_);
    if (peak * gain > kCeiling) gain = kCeiling / peak;
    limiter_ = gain;
    l *= gain;
    r *= gain;
  }
}
