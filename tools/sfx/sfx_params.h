// The sounds as their parameter file describes them: plain data, read by
// ReadSounds and rendered by RenderSound.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace sfx {

constexpr int kSampleRate = 44100;

// A bad parameter file; what() reads "FILE:LINE: what is wrong".
struct ParamError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A value that glides from `from` to `to` over its voice ("A..B"), or stays
// ("A", to == from).
struct Sweep {
  double from = 0;
  double to = 0;
};

enum class Source { Sine, Triangle, Square, Saw, Noise, Crackle, Ticks };
enum class FilterKind { Lowpass, Highpass, Bandpass };

struct Filter {
  FilterKind kind = FilterKind::Lowpass;
  Sweep cutoff;  // Hz
  double q = 0.707;
};

// An extra sine over a tonal voice at `ratio` times its frequency.
struct Partial {
  double ratio = 1;
  double gain_db = 0;
};

struct Voice {
  Source source = Source::Sine;
  Sweep rate;  // Hz: the tone's pitch, or impulses per second
  double at = 0;      // start, seconds into the sound
  double length = 0;  // seconds
  double attack = 0.005;
  double hold = 0;
  double curve = 2;  // the decay's shape: (1 - u)^curve, 1 straight, more falls faster
  double bend = 1;   // sweeps follow (t / length)^bend
  double gain_db = 0;
  std::vector<Partial> partials;
  std::vector<Filter> filters;  // applied in order, before the envelope
  Sweep tremolo_rate;           // Hz; 0 is none
  double tremolo_depth = 0;
  int line = 0;  // where the voice begins in its file
};

struct Sound {
  std::string name;  // also the file name: NAME.wav
  double peak_db = 0;  // the rendered peak, in dB below full scale
  std::uint64_t seed = 1;
  std::vector<Voice> voices;
  int line = 0;
};

// Reads a parameter file; `origin` names it in error messages.
std::vector<Sound> ParseSounds(const std::string& text, const std::string& origin);
std::vector<Sound> ReadSounds(const std::string& path);

// A pitch in Hz from a number ("440") or a note name ("A4", "C#5", "Bb3").
bool ParseFrequency(const std::string& token, double& hz);

}  // namespace sfx
