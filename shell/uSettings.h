// The player's choices, kept across runs in a small text file beside the
// progress file: whether the beams' paths show (B), snapping to the grid (G),
// full screen (F11) and whether the sound is muted (M). Written, atomically, whenever a choice changes; with
// no file, or one that cannot be read, every choice is as the game first
// starts: paths hidden, snapping on, a window.
//
// The file: a comment line, then one "key=value" line per choice, 1 on and 0
// off. Keys this version does not know are left alone when read, so a file
// from a later version still gives what it can; a missing key keeps its default.
#pragma once

#include <string>

class TEditor;

extern const char* const kSettingsFile;  // "data\\settings.txt"

// One more choice is one more field here and one more row in the unit's table
// of keys.
struct TSettings {
  bool BeamPaths = false;
  bool GridSnap = true;
  bool FullScreen = false;
  bool SoundMuted = false;

  bool operator==(const TSettings& o) const;
  bool operator!=(const TSettings& o) const { return !(*this == o); }
};

std::string SettingsText(const TSettings& settings);
// False (out untouched) when the text is not a settings file.
bool ParseSettings(const std::string& text, TSettings* out);

// The choices as the editor and the window hold them now.
TSettings CurrentSettings(const TEditor& editor);
// The editor takes the choices (full screen is the window's, set at start-up;
// the sound's mute is the sound bank's, given back once it is loaded).
void ApplySettings(TEditor& editor, const TSettings& settings);

class TSettingsKeeper {
 public:
  // Path as the game spells it.
  explicit TSettingsKeeper(const std::string& path = kSettingsFile);
  // Reads the file; unreadable or not a settings file, says so on standard
  // error and gives the defaults.
  const TSettings& Load();
  // Once per timer tick: when a choice differs from the kept ones, writes
  // the file (a failure is said once on standard error, and not retried until
  // a choice changes again).
  void Tick(const TEditor& editor);

  TSettings Kept;

 private:
  std::string path_;  // native
  bool failed_ = false;
};
