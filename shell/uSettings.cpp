/*
 * Reads and writes the player's choices as "key=value" lines, with kKeys mapping each key to a
 * bool member of TSettings, so comparing, writing and parsing all walk the same table.
 * TSettingsKeeper loads the file at start; each Tick then compares the editor's and window's
 * choices with Kept and rewrites the file only when they differ. Kept is updated before the write
 * is tried, so a failed write is not tried again until another choice changes.
 */
#include "shell/uSettings.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "editor/uEditor.h"
#include "level/uLevelFile.h"
#include "level/uMapFile.h"
#include "level/uTextLines.h"
#include "shell/uGameSounds.h"
#include "shell/uZenGL.h"
#include "sound/uSoundBank.h"

const char* const kSettingsFile = "data\\settings.txt";

namespace {

constexpr const char* kHeader = "# Laser Puzzle: the player's choices, 1 on and 0 off";

struct TSettingKey {
  const char* Key;
  bool TSettings::*Field;
};
// Rows are written in this order; a new choice needs a TSettings field and a row here.
constexpr TSettingKey kKeys[] = {
    {"beam_paths", &TSettings::BeamPaths},
    {"grid_snap", &TSettings::GridSnap},
    {"full_screen", &TSettings::FullScreen},
    {"sound_muted", &TSettings::SoundMuted},
};

// Any other character in a key, such as an uppercase letter or a space, rejects the whole text.
bool IsKeyChar(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; }

}  // namespace

bool TSettings::operator==(const TSettings& o) const {
  for (const TSettingKey& k : kKeys)
    if (this->*k.Field != o.*k.Field) return false;
  return true;
}

std::string SettingsText(const TSettings& settings) {
  std::string text = std::string(kHeader) + "\n";
  for (const TSettingKey& k : kKeys) text += std::string(k.Key) + "=" + (settings.*k.Field ? "1" : "0") + "\n";
  return text;
}

bool ParseSettings(const std::string& text, TSettings* out) {
  TSettings read;
  for (const std::string& line : ContentLines(text)) {
    const size_t eq = line.find('=');
    // A line must be a non-empty key, '=' and exactly one character: "grid_snap=1" has eq 9 and
    // size 11, which is eq + 2; "grid_snap=10" and "=1" fail.
    if (eq == 0 || eq == std::string::npos || line.size() != eq + 2) return false;
    const std::string key = line.substr(0, eq);
    const char value = line[eq + 1];
    for (char c : key)
      if (!IsKeyChar(c)) return false;
    if (value != '0' && value != '1') return false;
    // A well-formed key that matches no row is skipped; when a key appears twice, the later line
    // wins.
    for (const TSettingKey& k : kKeys)
      if (key == k.Key) read.*k.Field = value == '1';
  }
  *out = read;
  return true;
}

TSettings CurrentSettings(const TEditor& editor) {
  TSettings s;
  s.BeamPaths = editor.BeamPreview.Shown;
  s.GridSnap = editor.GridSnap.On;
  s.FullScreen = wnd_FullScreen();
  s.SoundMuted = GameSoundBank().Muted();
  return s;
}

void ApplySettings(TEditor& editor, const TSettings& settings) {
  editor.BeamPreview.Shown = settings.BeamPaths;
  editor.GridSnap.On = settings.GridSnap;
}

TSettingsKeeper::TSettingsKeeper(const std::string& path) : path_(NativePath(path)) {}

const TSettings& TSettingsKeeper::Load() {
  // Reset first, so every failure below returns the defaults.
  Kept = TSettings();
  struct stat st;
  // A missing file is the normal first run and gives the defaults without a message; any other
  // stat failure falls through to ReadWholeFile, which reports it.
  if (::stat(path_.c_str(), &st) != 0 && errno == ENOENT) return Kept;
  std::vector<uint8_t> bytes;
  std::string error;
  if (!ReadWholeFile(path_, &bytes, &error))
    std::fprintf(stderr, "Cannot read %s: %s; the game starts as at first\n", path_.c_str(), error.c_str());
  else if (!ParseSettings(std::string(bytes.begin(), bytes.end()), &Kept))
    std::fprintf(stderr, "%s is not a settings file; the game starts as at first\n", path_.c_str());
  return Kept;
}

void TSettingsKeeper::Tick(const TEditor& editor) {
  const TSettings now = CurrentSettings(editor);
  if (now == Kept) return;
  Kept = now;
  const std::string text = SettingsText(now);
  std::string error;
  if (WriteFileAtomically(path_, std::vector<uint8_t>(text.begin(), text.end()), &error)) {
    failed_ = false;
    return;
  }
  // failed_ limits output to the first of consecutive failures; a success clears it.
  if (!failed_) std::fprintf(stderr, "Cannot write %s: %s\n", path_.c_str(), error.c_str());
  failed_ = true;
}
