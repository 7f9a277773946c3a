// sfx: renders the game's sound effects from a parameter file into 16-bit
// PCM mono WAV files at 44100 Hz.
//
//   sfx PARAMS OUTDIR [NAME...]
//
// Writes OUTDIR/NAME.wav for every sound in PARAMS, or only for those named.
// The whole file is read and checked first, so a bad one writes nothing.
// Exits 2 on a bad parameter file or arguments, 1 when a file cannot be
// written. The format of PARAMS is described at the top of sounds.txt.
#include <cstdio>
#include <string>
#include <vector>

#include "sfx_params.h"
#include "sfx_render.h"
#include "sfx_wav.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s PARAMS OUTDIR [NAME...]\n", argv[0]);
    return 2;
  }
  const std::string out_dir = argv[2];
  std::vector<sfx::Sound> chosen;
  try {
    std::vector<sfx::Sound> sounds = sfx::ReadSounds(argv[1]);
    if (argc == 3) chosen = sounds;
    for (int a = 3; a < argc; ++a) {
      bool found = false;
      for (const sfx::Sound& s : sounds)
        if (s.name == argv[a]) chosen.push_back(s), found = true;
      if (!found) throw sfx::ParamError(std::string(argv[1]) + ": no sound named '" + argv[a] + "'");
    }
    std::vector<std::string> files;
    for (const sfx::Sound& s : chosen) {
      try {
        files.push_back(sfx::WavBytes(sfx::RenderSound(s), sfx::kSampleRate));
      } catch (const sfx::ParamError& e) {
        throw sfx::ParamError(std::string(argv[1]) + ":" + std::to_string(s.line) + ": " + e.what());
      }
    }
    for (size_t i = 0; i < chosen.size(); ++i) {
      const std::string path = out_dir + "/" + chosen[i].name + ".wav";
      if (!sfx::WriteFileAtomically(path, files[i])) {
        std::fprintf(stderr, "sfx: cannot write %s\n", path.c_str());
        return 1;
      }
    }
  } catch (const sfx::ParamError& e) {
    std::fprintf(stderr, "sfx: %s\n", e.what());
    return 2;
  }
  return 0;
}
