/*
 * Turns a Sound into 16-bit samples by mixing its voices into a double buffer and scaling the
 * result to the sound's peak. RenderSound sizes the buffer to the latest voice end. It gives each
 * voice a VoiceRenderer seeded from the sound's seed and the voice's index, and the renderer adds
 * its samples in place. For each sample, a VoiceRenderer makes the source, runs it through the
 * filters in order, applies tremolo, then applies the attack, hold and decay envelope.
 */
#include "sfx_render.h"

#include <algorithm>
#include <cmath>

namespace sfx {
namespace {

constexpr double kPi = 3.14159265358979323846;

// SplitMix64: small, fast, and the same sequence on every platform.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }  // [0, 1)
  double Signed() { return Unit() * 2 - 1; }                                                // [-1, 1)

 private:
  std::uint64_t state_;
};

// Interpolates in equal ratios, so 100..400 Hz at progress 0.5 gives 200 Hz; the equality test
// also keeps an unset 0..0 sweep from dividing zero by zero.
double At(const Sweep& s, double progress) {
  if (s.from == s.to) return s.from;
  return s.from * std::pow(s.to / s.from, progress);  // even steps in octaves
}

double Decibels(double db) { return std::pow(10.0, db / 20.0); }

// Smooths the jump of a naive saw or square so high tones do not alias.
double PolyBlep(double phase, double step) {
  // The correction is nonzero only within one sample step either side of the phase wrap; elsewhere
  // the naive wave is left as it is.
  if (phase < step) {
    const double t = phase / step;
    return t + t - t * t - 1;
  }
  if (phase > 1 - step) {
    const double t = (phase - 1) / step;
    return t * t + t + t + 1;
  }
  return 0;
}

double Wrap(double phase) { return phase - std::floor(phase); }

// State-variable filter in trapezoidal form, which stays stable while its
// cutoff moves every sample.
class Svf {
 public:
  double Step(FilterKind kind, double in, double cutoff, double q) {
    // Coefficients are recomputed on every call, so a sweeping cutoff takes effect at once; q is
    // never 0 here, so k stays finite.
    const double g = std::tan(kPi * cutoff / kSampleRate);
    const double k = 1 / q;
    const double a1 = 1 / (1 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = in - ic2_;
    const double v1 = a1 * ic1_ + a2 * v3;
    const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
    ic1_ = 2 * v1 - ic1_;
    ic2_ = 2 * v2 - ic2_;
    switch (kind) {
      case FilterKind::Lowpass: return v2;
      case FilterKind::Highpass: return in - k * v1 - v2;
      case FilterKind::Bandpass: return k * v1;  // unity gain at the centre
    }
    return v2;
  }

 private:
  // The two integrator states; each filter entry has its own Svf, so each keeps its own history.
  double ic1_ = 0, ic2_ = 0;
};

class VoiceRenderer {
 public:
  // Creates one Svf and one phase per filter and partial, indexed like the voice's vectors, and
  // converts partial gains from dB once.
  VoiceRenderer(const Voice& v, std::uint64_t seed) : v_(v), random_(seed), filters_(v.filters.size()), partial_phase_(v.partials.size()) {
    for (const Partial& p : v.partials) partial_gain_.push_back(Decibels(p.gain_db));
  }

  // Adds the voice into `mix` from sample `start`, `count` samples long.
  void AddTo(std::vector<double>& mix, long start, long count) {
    // Attack and hold in samples, with the decay taking the rest: count 4410 (0.1 s) with attack
    // 0.005 s gives 221, hold 0 and decay 4189.
    const long attack = std::lround(v_.attack * kSampleRate);
    const long hold = std::lround(v_.hold * kSampleRate);
    const long decay = count - attack - hold;
    const double gain = Decibels(v_.gain_db);
    for (long k = 0; k < count; ++k) {
      // bend reshapes the timing of every sweep; with count 1, progress stays 0 instead of
      // dividing by zero.
      const double progress = std::pow(count > 1 ? static_cast<double>(k) / (count - 1) : 0.0, v_.bend);
      double x = Source(At(v_.rate, progress));
      for (size_t f = 0; f < v_.filters.size(); ++f)
        x = filters_[f].Step(v_.filters[f].kind, x, At(v_.filters[f].cutoff, progress), v_.filters[f].q);
      if (v_.tremolo_depth > 0) {
        x *= 1 - v_.tremolo_depth * (0.5 - 0.5 * std::cos(2 * kPi * tremolo_phase_));
        // The gain is 1 at phase 0 and dips to 1 - depth half a cycle later.
        tremolo_phase_ = Wrap(tremolo_phase_ + At(v_.tremolo_rate, progress) / kSampleRate);
      }
      // Rises from exactly 0 and falls to exactly 0 on the last sample, so a
      // voice never starts or stops with a jump.
      double envelope = 1;
      if (k < attack) envelope = static_cast<double>(k) / attack;
      else if (k >= attack + hold) envelope = std::pow(1 - static_cast<double>(k - attack - hold + 1) / decay, v_.curve);
      // start + k stays inside mix because RenderSound sized it from the same rounded start and
      // length.
      mix[start + k] += x * envelope * gain;
    }
  }

 private:
  double Source(double rate) {
    const double step = rate / kSampleRate;
    double x = 0;
    switch (v_.source) {
      case Source::Sine: x = std::sin(2 * kPi * phase_); break;
      case Source::Triangle: x = 4 * std::fabs(phase_ - 0.5) - 1; break;
      case Source::Saw: x = 2 * phase_ - 1 - PolyBlep(phase_, step); break;
      case Source::Square:
        x = (phase_ < 0.5 ? 1 : -1) + PolyBlep(phase_, step) - PolyBlep(Wrap(phase_ + 0.5), step);
        break;
      case Source::Noise: return random_.Signed();
      case Source::Crackle: {
        // Pops at random moments, `rate` a second on average, mostly soft.
        if (random_.Unit() >= step) return 0;
        const double size = random_.Unit();
        return (random_.Unit() < 0.5 ? -1 : 1) * size * size;
      }
      case Source::Ticks:
        // Fires on the sample whose step would carry the phase past 1.
        x = phase_ + step >= 1 ? 1 : 0;  // one impulse per period
        phase_ = Wrap(phase_ + step);
        return x;
    }
    // Only the four tonal kinds reach here; each partial runs its own phase at ratio times the
    // voice's step.
    for (size_t p = 0; p < v_.partials.size(); ++p) {
      x += partial_gain_[p] * std::sin(2 * kPi * partial_phase_[p]);
      partial_phase_[p] = Wrap(partial_phase_[p] + step * v_.partials[p].ratio);
    }
    phase_ = Wrap(phase_ + step);
    return x;
  }

  const Voice& v_;
  Random random_;
  std::vector<Svf> filters_;
  std::vector<double> partial_phase_;
  std::vector<double> partial_gain_;
  double phase_ = 0;
  double tremolo_phase_ = 0;
};

}  // namespace

std::vector<std::int16_t> RenderSound(const Sound& sound) {
  long total = 0;
  // The buffer's length is the latest voice end, using the same rounding as the AddTo calls below.
  for (const Voice& v : sound.voices) total = std::max(total, std::lround(v.at * kSampleRate) + std::lround(v.length * kSampleRate));
  std::vector<double> mix(static_cast<size_t>(total), 0.0);
  for (size_t i = 0; i < sound.voices.size(); ++i) {
    const Voice& v = sound.voices[i];
    // Mixing the voice index into the seed gives each voice its own noise stream.
    Random stream(sound.seed * 0x100000001B3ull + i);
    VoiceRenderer(v, stream.Next()).AddTo(mix, std::lround(v.at * kSampleRate), std::lround(v.length * kSampleRate));
  }
  double peak = 0;
  for (double x : mix) peak = std::max(peak, std::fabs(x));
  // Written as a negated test so NaN also counts as silent, and the scale below stays finite.
  if (!(peak > 1e-9)) throw ParamError("sound '" + sound.name + "' renders silent");
  // With peak_db -6 and a mix peak of 2.0, scale is about 0.501 * 32767 / 2 ≈ 8211, so the loudest
  // sample lands near 16422.
  const double scale = Decibels(sound.peak_db) * 32767 / peak;
  std::vector<std::int16_t> out(mix.size());
  for (size_t k = 0; k < mix.size(); ++k)
    out[k] = static_cast<std::int16_t>(std::clamp(std::lround(mix[k] * scale), -32767l, 32767l));
  return out;
}

}  // namespace sfx
