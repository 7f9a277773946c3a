// The engine's mixer, without a device: sounds summed at their loudness and
// place, stops and master changes that fade instead of clicking, voices given
// way in order, channels that stay their play's own, and a limiter that turns
// many loud sounds down instead of clipping them. And the WAV loader.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/zgl_mixer.h"

namespace {

constexpr int kRate = 44100;
constexpr int kFade = static_cast<int>(ZglMixer::kFadeSeconds * kRate);

// A sound of n samples all at level (-1..1).
ZglSoundSamples Level(float level, size_t n) {
  ZglSoundSamples s;
  s.samples.assign(n, static_cast<int16_t>(level * 32767.0f));
  return s;
}

ZglSoundSamples Sine(float hz, float level, float seconds) {
  ZglSoundSamples s;
  const size_t n = static_cast<size_t>(seconds * kRate);
  for (size_t i = 0; i < n; i++)
    s.samples.push_back(static_cast<int16_t>(level * 32767.0f * std::sin(2 * M_PI * hz * i / kRate)));
  return s;
}

// Frames of interleaved stereo from the mixer.
std::vector<float> Mix(ZglMixer& m, int frames) {
  std::vector<float> out(2 * static_cast<size_t>(frames), 123.0f);
  m.Mix(out.data(), frames);
  return out;
}

float Peak(const std::vector<float>& out) {
  float p = 0;
  for (float v : out) p = std::max(p, std::fabs(v));
  return p;
}

}  // namespace

TEST(EngineMixer, EachSoundPlaysAtItsVolumeAndPlaceAndSoundsAdd) {
  const ZglSoundSamples quarter = Level(0.25f, 100);
  const float q = static_cast<float>(quarter.samples[0]) / 32768.0f;
  struct Case {
    const char* name;
    float volume, pan, left, right;
  } cases[] = {
      {"middle", 0.8f, 0, 0.8f, 0.8f},
      {"all left", 1, -1, 1, 0},
      {"half right", 1, 0.5f, 0.5f, 1},
      {"all right", 0.5f, 1, 0, 0.5f},
      {"pan beyond the right: clamped", 1, 3, 0, 1},
      {"volume beyond 1: clamped", 2, 0, 1, 1},
      {"negative volume: silent", -1, 0, 0, 0},
      {"NaN volume: silent", NAN, 0, 0, 0},
      {"NaN pan: the middle", 1, NAN, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZglMixer m(kRate);
    EXPECT_GE(m.Play(&quarter, c.volume, c.pan), 0);
    const std::vector<float> out = Mix(m, 10);
    EXPECT_FLOAT_EQ(out[0], q * c.left);
    EXPECT_FLOAT_EQ(out[1], q * c.right);
  }

  // Two at once: their sum, frame by frame; the longer one goes on alone.
  ZglMixer m(kRate);
  const ZglSoundSamples shortOne = Level(-0.125f, 4);
  m.Play(&quarter, 1, 0);
  m.Play(&shortOne, 1, -1);
  EXPECT_EQ(m.Active(), 2);
  const std::vector<float> out = Mix(m, 8);
  const float s = static_cast<float>(shortOne.samples[0]) / 32768.0f;
  EXPECT_FLOAT_EQ(out[0], q + s);
  EXPECT_FLOAT_EQ(out[1], q);
  EXPECT_FLOAT_EQ(out[8], q);
  EXPECT_EQ(m.Active(), 1);
}

TEST(EngineMixer, SoundsEndWithTheirSamplesAndNothingIsNoChannel) {
  ZglMixer m(kRate);
  const ZglSoundSamples empty, three = Level(0.5f, 3);
  EXPECT_EQ(m.Play(nullptr, 1, 0), -1);
  EXPECT_EQ(m.Play(&empty, 1, 0), -1);
  EXPECT_GE(m.Play(&three, 1, 0), 0);
  std::vector<float> out = Mix(m, 5);
  EXPECT_GT(out[4], 0.0f);  // the third frame
  EXPECT_EQ(out[6], 0.0f);
  EXPECT_EQ(out[8], 0.0f);
  EXPECT_EQ(m.Active(), 0);
  // With nothing playing the output is silence, not what the buffer held.
  out = Mix(m, 4);
  EXPECT_EQ(Peak(out), 0.0f);
}

// A stop fades the sound out in kFadeSeconds, in steps no larger than an even
// ramp's: a cut with no click. Other channels play on untouched.
TEST(EngineMixer, StopFadesOutItsOwnChannelOnly) {
  ZglMixer m(kRate);
  const ZglSoundSamples half = Level(0.5f, 10 * kFade), other = Level(0.25f, 10 * kFade);
  const int32_t a = m.Play(&half, 1, -1);
  const int32_t b = m.Play(&other, 1, 1);
  ASSERT_NE(a, b);
  Mix(m, 10);
  m.Stop(a);
  const std::vector<float> out = Mix(m, 2 * kFade);
  const float level = static_cast<float>(half.samples[0]) / 32768.0f;
  float last = level;
  for (int f = 0; f < 2 * kFade; f++) {
    const float left = out[2 * f];
    EXPECT_LE(left, last + 1e-6f) << f;
    EXPECT_LE(last - left, level / static_cast<float>(kFade) + 1e-6f) << f;
    last = left;
    EXPECT_FLOAT_EQ(out[2 * f + 1], static_cast<float>(other.samples[0]) / 32768.0f) << f;
  }
  EXPECT_EQ(out[2 * kFade], 0.0f);
  EXPECT_EQ(m.Active(), 1);
}

// Beyond kVoices the sound started longest ago gives way. Its channel stays
// its own: stopping it leaves the sound that took its voice alone, and so
// does stopping a channel that never was.
TEST(EngineMixer, AFullMixerGivesWayInOrderAndChannelsStayTheirPlays) {
  ZglMixer m(kRate);
  const ZglSoundSamples tone = Level(0.01f, 100000);
  std::vector<int32_t> channels;
  for (int i = 0; i < ZglMixer::kVoices + 2; i++) channels.push_back(m.Play(&tone, 1, 0));
  EXPECT_EQ(m.Active(), ZglMixer::kVoices);
  for (size_t i = 0; i < channels.size(); i++)
    for (size_t j = i + 1; j < channels.size(); j++) EXPECT_NE(channels[i], channels[j]);
  m.Stop(channels[0]);
  m.Stop(channels[1]);
  m.Stop(-1);
  m.Stop(channels.back() + ZglMixer::kVoices * 7);
  Mix(m, kFade + 1);
  EXPECT_EQ(m.Active(), ZglMixer::kVoices);
  // The third play was the oldest left: the next one takes its voice.
  m.Play(&tone, 1, 0);
  m.Stop(channels[2]);
  Mix(m, kFade + 1);
  EXPECT_EQ(m.Active(), ZglMixer::kVoices);
  m.Stop(channels[3]);
  Mix(m, kFade + 1);
  EXPECT_EQ(m.Active(), ZglMixer::kVoices - 1);
}

// Every voice at full scale in phase: 32 times over full scale. The output
// never passes the ceiling, and the wave keeps its shape (turned down as a
// whole, not cut flat): after the first peak the gain moves by little within
// a cycle, and only a few samples of each cycle sit near the ceiling.
TEST(EngineMixer, TheLimiterTurnsManySoundsDownWithoutClipping) {
  ZglMixer m(kRate);
  const ZglSoundSamples loud = Sine(441.0f, 1.0f, 0.5f);  // 100 samples a cycle
  for (int i = 0; i < ZglMixer::kVoices; i++) m.Play(&loud, 1, 0);
  const std::vector<float> out = Mix(m, kRate / 4);
  EXPECT_LE(Peak(out), ZglMixer::kCeiling + 1e-6f);
  EXPECT_GT(Peak(out), 0.8f * ZglMixer::kCeiling);

  int nearCeiling = 0;
  float lowGain = 1e9f, highGain = 0;
  for (int f = 2000; f < 2000 + 100; f++) {
    const float in = ZglMixer::kVoices * static_cast<float>(loud.samples[static_cast<size_t>(f)]) / 32768.0f;
    if (std::fabs(in) < 1.0f) continue;
    const float gain = out[2 * f] / in;
    lowGain = std::min(lowGain, gain);
    highGain = std::max(highGain, gain);
    nearCeiling += std::fabs(out[2 * f]) > 0.99f * ZglMixer::kCeiling;
  }
  EXPECT_LT(highGain / lowGain, 1.03f);
  // A clipper would hold most of each half cycle at the ceiling.
  EXPECT_LE(nearCeiling, 10);
}

// A sound below the ceiling, alone, comes out exactly as it went in.
TEST(EngineMixer, SoundsBelowTheCeilingPassUntouched) {
  ZglMixer m(kRate);
  const ZglSoundSamples tone = Sine(300.0f, 0.5f, 0.1f);
  m.Play(&tone, 1, 0);
  const std::vector<float> out = Mix(m, 4000);
  for (int f = 0; f < 4000; f++) ASSERT_FLOAT_EQ(out[2 * f], tone.samples[static_cast<size_t>(f)] / 32768.0f) << f;
}

// The master volume glides: to silence over kFadeSeconds in even steps, and
// back the same way.
TEST(EngineMixer, MasterVolumeGlidesBothWays) {
  ZglMixer m(kRate);
  const ZglSoundSamples half = Level(0.5f, 10 * kFade);
  const float level = static_cast<float>(half.samples[0]) / 32768.0f;
  m.Play(&half, 1, 0);
  Mix(m, 5);
  m.SetMasterVolume(0);
  std::vector<float> out = Mix(m, kFade + 5);
  for (int f = 1; f < kFade + 5; f++) EXPECT_LE(std::fabs(out[2 * f] - out[2 * f - 2]), level / kFade + 1e-6f) << f;
  EXPECT_GT(out[0], 0.9f * level);
  EXPECT_EQ(out[2 * (kFade + 4)], 0.0f);
  m.SetMasterVolume(2);  // clamped to 1
  out = Mix(m, kFade + 5);
  EXPECT_LT(out[0], 0.1f * level);
  EXPECT_FLOAT_EQ(out[2 * (kFade + 4)], level);
}

TEST(EngineMixer, AForgottenSoundStopsAtOnce) {
  ZglMixer m(kRate);
  const ZglSoundSamples a = Level(0.5f, 1000), b = Level(0.25f, 1000);
  m.Play(&a, 1, 0);
  m.Play(&a, 1, 0);
  m.Play(&b, 1, 0);
  m.Forget(&a);
  EXPECT_EQ(m.Active(), 1);
  EXPECT_FLOAT_EQ(Mix(m, 1)[0], static_cast<float>(b.samples[0]) / 32768.0f);
}

namespace {

// A PCM WAV file of the given layout holding frames of the given channel values.
void WriteWav(const std::string& path, int rate, int channels, int bits, const std::vector<int>& values) {
  std::string data;
  for (int v : values) {
    if (bits == 8) {
      data.push_back(static_cast<char>(v));
    } else {
      data.push_back(static_cast<char>(v & 0xFF));
      data.push_back(static_cast<char>((v >> 8) & 0xFF));
    }
  }
  auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  const int block = channels * bits / 8;
  std::string wav = "RIFF" + u32(static_cast<uint32_t>(36 + data.size())) + "WAVEfmt " + u32(16) + u16(1) +
                    u16(static_cast<uint16_t>(channels)) + u32(static_cast<uint32_t>(rate)) +
                    u32(static_cast<uint32_t>(rate * block)) + u16(static_cast<uint16_t>(block)) +
                    u16(static_cast<uint16_t>(bits)) + "data" + u32(static_cast<uint32_t>(data.size())) + data;
  std::ofstream(path, std::ios::binary) << wav;
}

}  // namespace

TEST(EngineMixer, WavFilesLoadAs16BitMonoAtTheMixersRate) {
  ZglSoundSamples s;
  std::string error;
  // A shipped sound: 16-bit mono at 44100 Hz already, kept as it is.
  ASSERT_TRUE(zglLoadWav(std::string(SOURCE_DIR) + "/data/sound/blast.wav", kRate, s, error)) << error;
  std::ifstream file(std::string(SOURCE_DIR) + "/data/sound/blast.wav", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const size_t data = bytes.find("data");
  ASSERT_NE(data, std::string::npos);
  ASSERT_EQ(s.samples.size() * 2, bytes.size() - data - 8);
  EXPECT_EQ(memcmp(s.samples.data(), bytes.data() + data + 8, s.samples.size() * 2), 0);

  // Other layouts are converted: stereo mixed down, 8-bit widened, 22050 Hz doubled.
  const std::string path = "/tmp/zgl-mixer-test.wav";
  std::vector<int> stereo;
  for (int i = 0; i < 1000; i++) stereo.insert(stereo.end(), {4000, 12000});
  WriteWav(path, 22050, 2, 16, stereo);
  ASSERT_TRUE(zglLoadWav(path, kRate, s, error)) << error;
  EXPECT_NEAR(static_cast<double>(s.samples.size()), 2000.0, 8.0);
  EXPECT_NEAR(s.samples[1000], 8000, 40);
  WriteWav(path, kRate, 1, 8, std::vector<int>(100, 0x80 + 64));
  ASSERT_TRUE(zglLoadWav(path, kRate, s, error)) << error;
  ASSERT_EQ(s.samples.size(), 100u);
  EXPECT_EQ(s.samples[50], 64 * 256);

  // What is not a WAV does not load, and says why.
  std::ofstream(path) << "not really a sound";
  error.clear();
  EXPECT_FALSE(zglLoadWav(path, kRate, s, error));
  EXPECT_FALSE(error.empty());
  error.clear();
  EXPECT_FALSE(zglLoadWav("/tmp/zgl-mixer-no-such.wav", kRate, s, error));
  EXPECT_FALSE(error.empty());
  std::remove(path.c_str());
}
