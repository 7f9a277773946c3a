// The sound effects that ship in data/sound/: files the mixer can load, with
// headroom for many blasts at once, no click where they start or end, and
// the shapes the game relies on.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
// Several blasts in one tick are mixed, so no sound may peak above -6 dBFS.
const int kHeadroom = static_cast<int>(std::lround(32767 * std::pow(10.0, -6 / 20.0)));
constexpr int kNearZero = 33;  // -60 dBFS
// A sound starts and ends without a click: its first and last quarter
// millisecond ramps, no step there larger than a tenth of its peak.
constexpr size_t kEdge = kRate / 4000;
constexpr double kEdgeStep = 0.1;
constexpr double kTick = 0.015;

std::string SoundDir() { return std::string(SOURCE_DIR) + "/data/sound/"; }

std::uint32_t Le(const std::string& b, size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

// Reads a 16-bit PCM mono WAV at kRate, walking its chunks as a loader
// does; `error` says what is wrong with it, empty when it is sound.
struct Wav {
  std::vector<std::int16_t> samples;
  std::string error;

  explicit Wav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) error = "cannot be read";
    else if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) error = "not a RIFF WAVE file";
    else if (Le(b, 4, 4) != b.size() - 8) error = "RIFF size " + std::to_string(Le(b, 4, 4)) + " for a file of " + std::to_string(b.size());
    else Chunks(b);
  }

  double Seconds() const { return static_cast<double>(samples.size()) / kRate; }

 private:
  void Chunks(const std::string& b) {
    bool format = false, data = false;
    size_t at = 12;
    while (error.empty() && at < b.size()) {
      if (b.size() - at < 8) return void(error = "a cut chunk header at byte " + std::to_string(at));
      const std::string id = b.substr(at, 4);
      const size_t size = Le(b, at + 4, 4);
      if (size > b.size() - at - 8) return void(error = "chunk '" + id + "' runs past the end of the file");
      const size_t body = at + 8;
      if (id == "fmt ") {
        format = true;
        if (size < 16) return void(error = "fmt chunk too short");
        if (Le(b, body, 2) != 1) error = "not PCM";
        else if (Le(b, body + 2, 2) != 1) error = "not mono";
        else if (Le(b, body + 4, 4) != kRate) error = "rate " + std::to_string(Le(b, body + 4, 4));
        else if (Le(b, body + 8, 4) != kRate * 2 || Le(b, body + 12, 2) != 2) error = "byte rate or frame size wrong";
        else if (Le(b, body + 14, 2) != 16) error = "not 16-bit";
      } else if (id == "data") {
        if (!format) return void(error = "data before fmt");
        if (size % 2) return void(error = "odd data size");
        data = true;
        for (size_t k = 0; k < size; k += 2) samples.push_back(static_cast<std::int16_t>(Le(b, body + k, 2)));
      }
      at = body + size + (size & 1);
    }
    if (error.empty() && !data) error = "no data chunk";
    if (error.empty() && samples.empty()) error = "no samples";
  }
};

// The largest step between neighbouring samples among the first (or last) n.
int EdgeStep(const std::vector<std::int16_t>& s, size_t n, bool at_end) {
  int step = 0;
  for (size_t k = 1; k <= n && k < s.size(); ++k) {
    const size_t i = at_end ? s.size() - k : k;
    step = std::max(step, std::abs(s[i] - s[i - 1]));
  }
  return step;
}

int Peak(const std::vector<std::int16_t>& s) {
  int peak = 0;
  for (std::int16_t x : s) peak = std::max(peak, std::abs(static_cast<int>(x)));
  return peak;
}

// RMS over [from, to) seconds, clipped to the sound.
double Rms(const std::vector<std::int16_t>& s, double from, double to) {
  const size_t a = std::min(s.size(), static_cast<size_t>(from * kRate));
  const size_t b = std::min(s.size(), static_cast<size_t>(to * kRate));
  if (b <= a) return 0;
  double sum = 0;
  for (size_t k = a; k < b; ++k) sum += static_cast<double>(s[k]) * s[k];
  return std::sqrt(sum / static_cast<double>(b - a));
}

// The loudest 50 ms anywhere in the sound: loudness as a listener hears it.
double LoudestWindow(const std::vector<std::int16_t>& s) {
  double best = 0;
  for (double t = 0; t < static_cast<double>(s.size()) / kRate; t += 0.01) best = std::max(best, Rms(s, t, t + 0.05));
  return best;
}

// Sign changes a second over [from, to): twice the pitch of a clean tone.
double Crossings(const std::vector<std::int16_t>& s, double from, double to) {
  const size_t a = static_cast<size_t>(from * kRate), b = std::min(s.size(), static_cast<size_t>(to * kRate));
  int count = 0;
  for (size_t k = a + 1; k < b; ++k) count += (s[k - 1] < 0) != (s[k] < 0);
  return count / (to - from);
}

std::vector<std::string> ShippedWavs() {
  std::vector<std::string> names;
  if (DIR* dir = opendir(SoundDir().c_str())) {
    while (dirent* e = readdir(dir)) {
      const std::string n = e->d_name;
      if (n.size() > 4 && n.compare(n.size() - 4, 4, ".wav") == 0) names.push_back(n);
    }
    closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TEST(SoundFiles, EveryFileIsValidPcmWithHeadroomAndSilentEnds) {
  const std::vector<std::string> names = ShippedWavs();
  ASSERT_FALSE(names.empty()) << "no WAV in " << SoundDir();
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const Wav wav(SoundDir() + name);
    ASSERT_EQ(wav.error, "");
    const int peak = Peak(wav.samples);
    EXPECT_LE(peak, kHeadroom);
    EXPECT_LE(std::abs(wav.samples.front()), kNearZero);
    EXPECT_LE(std::abs(wav.samples.back()), kNearZero);
    EXPECT_LE(EdgeStep(wav.samples, kEdge, false), kEdgeStep * peak);
    EXPECT_LE(EdgeStep(wav.samples, kEdge, true), kEdgeStep * peak);
  }
}

TEST(SoundFiles, TheGameFindsEachOfItsSoundsAtAFittingLength) {
  const struct {
    const char* name;
    double least, most;  // seconds
  } cases[] = {
      {"blast", 0.7, 1.5},
      // Under one beam a bomb's first blast pulse comes 130 ticks after the
      // heating starts: the whine must still sound then.
      {"heat", 130 * kTick, 3.0},
      {"burn", 0.1, 0.6},
      {"laser", 0.1, 0.6},
      {"turn", 0.05, 0.4},
      {"click", 0.01, 0.1},
      {"chime", 0.5, 2.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Wav wav(SoundDir() + c.name + ".wav");
    ASSERT_EQ(wav.error, "");
    EXPECT_GE(wav.Seconds(), c.least);
    EXPECT_LE(wav.Seconds(), c.most);
  }
}

TEST(SoundFiles, TheBlastIsTheLoudestAndABurst) {
  const Wav blast(SoundDir() + "blast.wav");
  ASSERT_EQ(blast.error, "");
  const int blast_peak = Peak(blast.samples);
  const double blast_loudness = LoudestWindow(blast.samples);
  for (const std::string& name : ShippedWavs()) {
    if (name == "blast.wav") continue;
    SCOPED_TRACE(name);
    const Wav other(SoundDir() + name);
    ASSERT_EQ(other.error, "");
    EXPECT_LT(Peak(other.samples), blast_peak);
    EXPECT_LT(LoudestWindow(other.samples), blast_loudness);
  }
  // Loudest at once, and died away to a whisper (-40 dB) by its last tenth of a second.
  EXPECT_GE(Rms(blast.samples, 0, 0.1), 0.7 * blast_loudness);
  EXPECT_LT(Rms(blast.samples, blast.Seconds() - 0.1, blast.Seconds()), 0.01 * blast_loudness);
}

TEST(SoundFiles, TheHeatRisesAndKeepsSoundingUntilTheBombGoesOff) {
  const Wav heat(SoundDir() + "heat.wav");
  ASSERT_EQ(heat.error, "");
  const double loudness = LoudestWindow(heat.samples);
  const double end = 130 * kTick;  // the first blast pulse under one beam
  double previous = 0;
  for (double t = 0; t + 0.25 <= end; t += 0.25) {
    SCOPED_TRACE(t);
    const double pitch = Crossings(heat.samples, t, t + 0.25);
    EXPECT_GT(pitch, previous * 1.05);
    previous = pitch;
  }
  // Faded less than 6 dB anywhere until then, so it never drops out early.
  for (double t = 0.02; t + 0.05 <= end; t += 0.05) {
    SCOPED_TRACE(t);
    EXPECT_GT(Rms(heat.samples, t, t + 0.05), 0.5 * loudness);
  }
}
