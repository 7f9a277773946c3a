// The engine's mixer: mono 16-bit sounds played on a fixed number of voices,
// each at its own loudness and place between the left and right speakers,
// summed in floating point and held under full scale by a peak limiter, so
// that many sounds at once are mixed, never queued, and never clip hard. It
// knows no device: the engine's audio callback asks it for frames
// (engine/zengl_audio.cpp); tests and benchmarks call it directly.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A sound as the mixer plays it: mono samples at the mixer's rate.
struct ZglSoundSamples {
  std::vector<int16_t> samples;
};

// Reads a WAV file (any layout SDL reads) into 16-bit mono at Rate, stereo
// mixed down. False, with the reason in Error, when it cannot.
bool zglLoadWav(const std::string& Path, int Rate, ZglSoundSamples& Out, std::string& Error);

class ZglMixer {
 public:
  static constexpr int kVoices = 32;
  // The limiter keeps every output sample within this (-1 dB of full scale).
  static constexpr float kCeiling = 0.891f;
  // A stopped sound and a change of the master volume take this long.
  static constexpr float kFadeSeconds = 0.010f;
  // Once a peak has passed, the limiter gives the gain back at this rate.
  static constexpr float kReleaseDbPerSecond = 40.0f;

  explicit ZglMixer(int Rate);

  // Starts Sound on a free voice, or on the one started longest ago when all
  // are busy. Volume is clamped to 0..1 and Pan to -1 (left) .. 1 (right);
  // the middle plays at Volume on both sides, and each side falls away only
  // as the sound moves to the other. Answers the voice's channel (>= 0), or
  // -1 for nullptr or an empty sound.
  int32_t Play(const ZglSoundSamples* Sound, float Volume, float Pan);
  // Fades out what plays on Channel. A channel that has ended or been given
  // to another sound since is left alone.
  void Stop(int32_t Channel);
  // 0 silent .. 1; gliding there over kFadeSeconds.
  void SetMasterVolume(float Volume);
  // Every voice playing Sound ends at once (it is about to be freed).
  void Forget(const ZglSoundSamples* Sound);
  // Frames of interleaved stereo into Out, replacing what it held.
  void Mix(float* Out, int Frames);
  // Voices playing now.
  int Active() const;

 private:
  struct Voice {
    const ZglSoundSamples* sound = nullptr;
    size_t pos = 0;
    float left = 0, right = 0;
    int fadeLeft = -1;  // frames of the stop's fade still to play; -1 while not stopping
    int32_t channel = -1;
    uint64_t serial = 0;  // order of starting
  };

  void MixVoice(Voice& v, float* out, int frames);

  int rate_;
  int fadeFrames_;
  Voice voices_[kVoices];
  uint64_t started_ = 0;
  float master_ = 1, masterTarget_ = 1, masterStep_;
  float limiter_ = 1, release_;
};
