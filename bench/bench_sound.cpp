// The engine's mixer: the cost of one audio callback's worth of frames with
// nothing playing and with 1 to 32 sounds at once, as time and as a share of
// the callback's own span of real time; and the memory the game's sounds take
// once loaded. Ends with one summary line for `make bench`.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/zgl_mixer.h"

namespace {

constexpr int kRate = 44100;
constexpr int kFrames = 512;  // the engine's callback
constexpr double kCallbackUs = 1e6 * kFrames / kRate;
const char* const kSounds[] = {"blast", "heat", "burn", "laser", "turn", "click", "chime"};

std::string SoundPath(const char* name) { return std::string(SOURCE_DIR) + "/data/sound/" + name + ".wav"; }

ZglSoundSamples& Blast() {
  static ZglSoundSamples blast = [] {
    ZglSoundSamples s;
    std::string error;
    if (!zglLoadWav(SoundPath("blast"), kRate, s, error)) fprintf(stderr, "sound_bench: %s\n", error.c_str());
    return s;
  }();
  return blast;
}

// N blasts at once, started again as they end, so N voices always play.
void BM_Mix(benchmark::State& state) {
  const int voices = static_cast<int>(state.range(0));
  ZglMixer mixer(kRate);
  std::vector<float> out(2 * kFrames);
  for (auto _ : state) {
    while (mixer.Active() < voices) mixer.Play(&Blast(), 1.0f, 0.0f);
    mixer.Mix(out.data(), kFrames);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_Mix)->Arg(0)->Arg(1)->Arg(4)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

// CPU time of mixing for `seconds` of sound with `voices` always playing, as
// a share of that time, in per cent.
double MixShare(int voices, double seconds) {
  ZglMixer mixer(kRate);
  std::vector<float> out(2 * kFrames);
  const int callbacks = static_cast<int>(seconds * 1e6 / kCallbackUs);
  timespec t0, t1;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t0);
  for (int i = 0; i < callbacks; i++) {
    while (mixer.Active() < voices) mixer.Play(&Blast(), 1.0f, 0.0f);
    mixer.Mix(out.data(), kFrames);
    benchmark::DoNotOptimize(out.data());
  }
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t1);
  const double cpu = static_cast<double>(t1.tv_sec - t0.tv_sec) + 1e-9 * static_cast<double>(t1.tv_nsec - t0.tv_nsec);
  return 100.0 * cpu / (callbacks * kCallbackUs * 1e-6);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  size_t bytes = 0;
  double seconds = 0;
  for (const char* name : kSounds) {
    ZglSoundSamples s;
    std::string error;
    if (!zglLoadWav(SoundPath(name), kRate, s, error)) {
      fprintf(stderr, "sound_bench: %s: %s\n", name, error.c_str());
      return 1;
    }
    bytes += s.samples.capacity() * sizeof(int16_t);
    seconds += static_cast<double>(s.samples.size()) / kRate;
  }
  printf("sound_bytes=%zu sound_seconds=%.2f (7 sounds, 16-bit mono at %d Hz)\n", bytes, seconds, kRate);
  printf("mix_cpu_pct_of_realtime: silence=%.4f 1_voice=%.3f 8_voices=%.3f 32_voices=%.3f\n", MixShare(0, 60),
         MixShare(1, 20), MixShare(8, 20), MixShare(32, 20));
  return 0;
}
