/*
 * Parses parameter text into a list of Sound values, each holding its Voices, and throws a
 * ParamError naming the origin and line at the first problem. ParseSounds builds a Reader, which
 * walks the text line by line. Words splits each line, and Line sends its first word to a block
 * opener or to the key handler of the open sound or voice. The Finish methods check each block
 * when the next one opens or the text ends. The Reader keeps pointers to the open sound and voice,
 * plus the set of keys already given in the current block.
 */
#include "sfx_params.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace sfx {
namespace {

// Tonal rates and every cutoff must stay below this: half the sample rate, 22050 Hz at 44100.
constexpr double kNyquist = kSampleRate / 2.0;
constexpr double kMaxSeconds = 10;  // longer is surely a typing slip

// Holds the parse state for one text; line_, sounds_ and the block pointers are never reset, so
// one Reader serves one Read.
class Reader {
 public:
  explicit Reader(const std::string& origin) : origin_(origin) {}

  std::vector<Sound> Read(const std::string& text);

 private:
  // Fail reports the line now being read, while FailAt names an earlier line, such as where an
  // unfinished voice or sound began.
  [[noreturn]] void Fail(const std::string& what) const {
    throw ParamError(origin_ + ":" + std::to_string(line_) + ": " + what);
  }
  [[noreturn]] void FailAt(int line, const std::string& what) const {
    throw ParamError(origin_ + ":" + std::to_string(line) + ": " + what);
  }

  void Line(const std::vector<std::string>& words);
  void SoundKey(const std::string& key, const std::vector<std::string>& args);
  void VoiceKey(const std::string& key, const std::vector<std::string>& args);
  void BeginSound(const std::vector<std::string>& args);
  void BeginVoice(const std::vector<std::string>& args);
  void FinishVoice();
  void FinishSound();

  void Count(const std::vector<std::string>& args, size_t least, size_t most) const;
  double Number(const std::string& token) const;
  double Hz(const std::string& token) const;
  Sweep HzSweep(const std::string& token) const;
  void Once(const std::string& key);

  std::string origin_;
  int line_ = 0;
  std::vector<Sound> sounds_;
  // Both pointers are set right after the emplace_back that makes their element and cleared by the
  // Finish methods, which run before the next emplace_back into the same vector, so neither
  // outlives a reallocation.
  Sound* sound_ = nullptr;
  Voice* voice_ = nullptr;
  // Cleared when a sound or voice opens, so before the first voice it holds the sound's keys
  // (peak, seed) and afterward only the open voice's keys.
  std::set<std::string> seen_;  // keys given in the current block
};

// '#' starts a comment at the start of a line or after a space, so a note
// name such as C#5 stays whole.
std::vector<std::string> Words(const std::string& line) {
  size_t end = 0;
  while (end < line.size() && !(line[end] == '#' && (end == 0 || std::isspace(static_cast<unsigned char>(line[end - 1]))))) ++end;
  std::istringstream in(line.substr(0, end));
  std::vector<std::string> words;
  // Extraction splits on any whitespace, so tabs and the '\r' left by CRLF line endings fall away.
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

std::vector<Sound> Reader::Read(const std::string& text) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    ++line_;
    const std::vector<std::string> words = Words(line);
    if (!words.empty()) Line(words);
  }
  // Closes and checks the last block, which no later 'sound' line would check.
  FinishSound();
  // line_ now holds the count of lines read, so an empty or comment-only text fails at its last
  // line (0 for empty text).
  if (sounds_.empty()) FailAt(line_, "no sound defined");
  return std::move(sounds_);
}

void Reader::Line(const std::vector<std::string>& words) {
  const std::string& key = words[0];
  const std::vector<std::string> args(words.begin() + 1, words.end());
  // 'sound' is tested first because it is the only key valid while sound_ is still null.
  if (key == "sound") return BeginSound(args);
  if (!sound_) Fail("'" + key + "' before the first 'sound'");
  if (key == "voice") return BeginVoice(args);
  // Once a voice opens, every key up to the next 'voice' or 'sound' goes to it, so sound keys must
  // come before the first voice.
  if (voice_) return VoiceKey(key, args);
  SoundKey(key, args);
}

void Reader::BeginSound(const std::vector<std::string>& args) {
  // Closing the previous sound first both validates it and clears sound_ before sounds_ may
  // reallocate.
  FinishSound();
  Count(args, 1, 1);
  const std::string& name = args[0];
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
      Fail("sound name '" + name + "' may hold only a-z, 0-9 and _");
  for (const Sound& s : sounds_)
    if (s.name == name) Fail("sound '" + name + "' defined twice (first on line " + std::to_string(s.line) + ")");
  sounds_.emplace_back();
  sound_ = &sounds_.back();
  sound_->name = name;
  sound_->line = line_;
  seen_.clear();
}

void Reader::SoundKey(const std::string& key, const std::vector<std::string>& args) {
  if (key == "peak") {
    Once(key);
    Count(args, 1, 1);
    sound_->peak_db = Number(args[0]);
    if (sound_->peak_db > 0 || sound_->peak_db < -60) Fail("peak must be between -60 and 0 dB");
  } else if (key == "seed") {
    Once(key);
    Count(args, 1, 1);
    const double seed = Number(args[0]);
    // Accepts only whole values inside the range the message names, so the cast never drops a
    // fraction or wraps; "1e3" passes as 1000.
    if (seed < 0 || seed > 4294967295.0 || seed != std::floor(seed)) Fail("seed must be a whole number from 0 to 4294967295");
    sound_->seed = static_cast<std::uint64_t>(seed);
  } else {
    Fail("unknown sound key '" + key + "' (or a voice key before the sound's first 'voice')");
  }
}

void Reader::BeginVoice(const std::vector<std::string>& args) {
  // With a voice open, that voice is checked and closed; otherwise this is the sound's first
  // voice, seen_ still holds the sound's keys, and the peak check is made here.
  if (voice_) FinishVoice();
  else if (!seen_.count("peak")) Fail("sound '" + sound_->name + "' needs a 'peak' before its first voice");
  static const struct {
    const char* name;
    Source source;
  } kinds[] = {{"sine", Source::Sine},   {"triangle", Source::Triangle}, {"square", Source::Square}, {"saw", Source::Saw},
               {"noise", Source::Noise}, {"crackle", Source::Crackle},   {"ticks", Source::Ticks}};
  if (args.empty()) Fail("'voice' needs a kind: sine, triangle, square, saw, noise, crackle or ticks");
  // The voice is pushed before its kind is checked so voice_ and its line are set; any failure
  // below throws and ends the parse.
  sound_->voices.emplace_back();
  voice_ = &sound_->voices.back();
  voice_->line = line_;
  bool known = false;
  for (const auto& k : kinds)
    if (args[0] == k.name) voice_->source = k.source, known = true;
  if (!known) Fail("unknown voice kind '" + args[0] + "'");
  if (voice_->source == Source::Noise) {
    if (args.size() != 1) Fail("'voice noise' takes no rate");
  } else {
    if (args.size() != 2) Fail("'voice " + args[0] + "' needs one rate in Hz (A or A..B)");
    voice_->rate = HzSweep(args[1]);
    // Crackle and ticks take events per second, which may reach the sample rate, while tonal kinds
    // must stay below Nyquist: a 30000 Hz tick rate passes, a 30000 Hz saw fails.
    const double limit = (voice_->source == Source::Crackle || voice_->source == Source::Ticks) ? kSampleRate : kNyquist;
    if (voice_->rate.from <= 0 || voice_->rate.to <= 0 || voice_->rate.from >= limit || voice_->rate.to >= limit)
      Fail("rate out of range (0, " + std::to_string(static_cast<int>(limit)) + ") Hz");
  }
  // Emptied so the once-only voice keys start fresh for this voice.
  seen_.clear();
}

void Reader::VoiceKey(const std::string& key, const std::vector<std::string>& args) {
  Voice& v = *voice_;
  // Shared by the four time keys: each is given once, with one value from 0 to kMaxSeconds
  // seconds.
  const auto time = [&](double& out) {
    Once(key);
    Count(args, 1, 1);
    out = Number(args[0]);
    if (out < 0 || out > kMaxSeconds) Fail(key + " must be from 0 to " + std::to_string(static_cast<int>(kMaxSeconds)) + " s");
  };
  // Used by curve and bend, which act as exponents and so must be above 0.
  const auto positive = [&](double& out) {
    Once(key);
    Count(args, 1, 1);
    out = Number(args[0]);
    if (out <= 0 || out > 100) Fail(key + " must be above 0 and at most 100");
  };
  if (key == "at") return time(v.at);
  if (key == "length") return time(v.length);
  if (key == "attack") return time(v.attack);
  if (key == "hold") return time(v.hold);
  if (key == "curve") return positive(v.curve);
  if (key == "bend") return positive(v.bend);
  if (key == "gain") {
    Once(key);
    Count(args, 1, 1);
    v.gain_db = Number(args[0]);
    if (v.gain_db > 40 || v.gain_db < -96) Fail("gain must be from -96 to 40 dB");
    return;
  }
  // There is no Once here, so each 'partial' line appends another overtone.
  if (key == "partial") {
    if (v.source == Source::Noise || v.source == Source::Crackle || v.source == Source::Ticks)
      Fail("'partial' needs a tonal voice (sine, triangle, square or saw)");
    Count(args, 2, 2);
    Partial p{Number(args[0]), Number(args[1])};
    // Uses the higher end of the rate sweep, so the partial stays below Nyquist throughout; a saw
    // at 1000..5000 Hz with ratio 5 reaches 25000 Hz and fails.
    if (p.ratio <= 0 || p.ratio * std::max(v.rate.from, v.rate.to) >= kNyquist) Fail("partial lies above the Nyquist frequency");
    if (p.gain_db > 40 || p.gain_db < -96) Fail("gain must be from -96 to 40 dB");
    v.partials.push_back(p);
    return;
  }
  // Filters may repeat and keep their file order; q keeps the Filter default when the second value
  // is missing.
  if (key == "lowpass" || key == "highpass" || key == "bandpass") {
    Count(args, 1, 2);
    Filter f;
    f.kind = key == "lowpass" ? FilterKind::Lowpass : key == "highpass" ? FilterKind::Highpass : FilterKind::Bandpass;
    f.cutoff = HzSweep(args[0]);
    if (f.cutoff.from <= 0 || f.cutoff.to <= 0 || f.cutoff.from >= kNyquist || f.cutoff.to >= kNyquist)
      Fail("cutoff out of range (0, " + std::to_string(static_cast<int>(kNyquist)) + ") Hz");
    if (args.size() == 2) {
      f.q = Number(args[1]);
      if (f.q < 0.1 || f.q > 50) Fail("q must be from 0.1 to 50");
    }
    v.filters.push_back(f);
    return;
  }
  if (key == "tremolo") {
    Once(key);
    Count(args, 2, 2);
    v.tremolo_rate = HzSweep(args[0]);
    v.tremolo_depth = Number(args[1]);
    // Both ends of a tremolo sweep must lie in (0, 1000] Hz.
    if (v.tremolo_rate.from <= 0 || v.tremolo_rate.to <= 0 || v.tremolo_rate.from > 1000 || v.tremolo_rate.to > 1000)
      Fail("tremolo rate must be above 0 and at most 1000 Hz");
    if (v.tremolo_depth < 0 || v.tremolo_depth > 1) Fail("tremolo depth must be from 0 to 1");
    return;
  }
  // Gives a clearer message for sound keys written after a voice has begun.
  if (key == "peak" || key == "seed") Fail("'" + key + "' belongs before the sound's first voice");
  Fail("unknown voice key '" + key + "'");
}

void Reader::FinishVoice() {
  const Voice& v = *voice_;
  // Reported at the voice's first line, since the problem is only known once the voice closes.
  if (!seen_.count("length")) FailAt(v.line, "voice needs a 'length'");
  if (v.length <= 0) FailAt(v.line, "voice length must be above 0");
  // Checked only at close because attack, hold and length may come in any order; length 0.1 with
  // attack 0.05 and hold 0.06 fails.
  if (v.attack + v.hold > v.length) FailAt(v.line, "attack and hold are longer than the voice");
  // Keeps every voice ending within kMaxSeconds; at 9.5 with length 1 fails.
  if (v.at + v.length > kMaxSeconds) FailAt(v.line, "voice ends after " + std::to_string(static_cast<int>(kMaxSeconds)) + " s");
  voice_ = nullptr;
}

void Reader::FinishSound() {
  if (!sound_) return;
  if (voice_) FinishVoice();
  else if (!seen_.count("peak")) FailAt(sound_->line, "sound '" + sound_->name + "' needs a 'peak'");
  if (sound_->voices.empty()) FailAt(sound_->line, "sound '" + sound_->name + "' has no voice");
  sound_ = nullptr;
}

void Reader::Count(const std::vector<std::string>& args, size_t least, size_t most) const {
  if (args.size() < least || args.size() > most) {
    // Builds messages such as "wanted 1 to 2 values, got 3" or "wanted 1 value, got 0".
    const std::string want = least == most ? std::to_string(least) : std::to_string(least) + " to " + std::to_string(most);
    Fail("wanted " + want + " value" + (most == 1 ? "" : "s") + ", got " + std::to_string(args.size()));
  }
}

double Reader::Number(const std::string& token) const {
  // Reset so a leftover ERANGE from an earlier call cannot fail this token.
  errno = 0;
  char* end = nullptr;
  const double value = std::strtod(token.c_str(), &end);
  // The end check rejects trailing text such as "3dB", and isfinite rejects "inf" and "nan". The
  // empty token needs its own test because strtod then stops at the terminating null and would
  // pass it as 0.
  if (token.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(value)) Fail("'" + token + "' is not a number");
  return value;
}

double Reader::Hz(const std::string& token) const {
  double hz = 0;
  if (!ParseFrequency(token, hz)) Fail("'" + token + "' is neither a frequency nor a note name");
  return hz;
}

Sweep Reader::HzSweep(const std::string& token) const {
  // "200..800" gives {200, 800}; a token without ".." gives one value at both ends, as {440, 440}
  // for "A4". Either side may be a number or a note name, as in "C4..C5".
  const size_t dots = token.find("..");
  if (dots == std::string::npos) return {Hz(token), Hz(token)};
  return {Hz(token.substr(0, dots)), Hz(token.substr(dots + 2))};
}

void Reader::Once(const std::string& key) {
  // insert returns false in second when the key is already in the block's set.
  if (!seen_.insert(key).second) Fail("'" + key + "' given twice");
}

}  // namespace

// Only uppercase A to G starts a note name; anything else is read as a plain number, so "a4"
// fails.
bool ParseFrequency(const std::string& token, double& hz) {
  if (token.empty()) return false;
  static const int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  const char letter = token[0];
  if (letter >= 'A' && letter <= 'G') {
    int semitone = kSemitone[letter - 'A'];
    size_t i = 1;
    // An optional '#' raises the note by one semitone and 'b' lowers it by one, so "Cb4" lands one
    // semitone below C4.
    if (i < token.size() && (token[i] == '#' || token[i] == 'b')) semitone += token[i++] == '#' ? 1 : -1;
    const std::string octave = token.substr(i);
    const bool below = !octave.empty() && octave[0] == '-';
    const std::string digit = below ? octave.substr(1) : octave;
    // Exactly one octave digit, optionally after '-', so octaves run from -9 to 9 and "A10" is
    // rejected.
    if (digit.size() != 1 || digit[0] < '0' || digit[0] > '9') return false;
    const int number = (digit[0] - '0') * (below ? -1 : 1);
    // Follows MIDI note numbering, with A4 at 69; C#5 gives 12*6+1 = 73 and 440 * 2^(4/12) ≈
    // 554.37 Hz, while A4 gives exactly 440.
    const int midi = 12 * (number + 1) + semitone;
    hz = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
    return true;
  }
  errno = 0;
  char* end = nullptr;
  hz = std::strtod(token.c_str(), &end);
  // Range checks are left to the caller; the empty-token test above matters because strtod would
  // otherwise report success with 0.
  return *end == '\0' && errno != ERANGE && std::isfinite(hz);
}

std::vector<Sound> ParseSounds(const std::string& text, const std::string& origin) {
  return Reader(origin).Read(text);
}

std::vector<Sound> ReadSounds(const std::string& path) {
  // Binary mode keeps the bytes as they are; a '\r' from CRLF endings is whitespace to Words and
  // disappears.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ParamError(path + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  // bad() catches a read error part way through the copy.
  if (in.bad()) throw ParamError(path + ": cannot be read");
  return ParseSounds(text.str(), path);
}

}  // namespace sfx
