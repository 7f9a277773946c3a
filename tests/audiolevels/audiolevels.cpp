// Prints the loudness of raw audio, window by window, for the audio tests:
// the file holds interleaved stereo 32-bit floats at 44100 Hz, as the engine
// plays them and SDL's disk audio driver writes them.
//   audiolevels FILE [WINDOW_MS]
// One line per window of WINDOW_MS (10 by default): its first frame, the
// largest absolute sample and the RMS over both channels. Status 2 when the
// file cannot be read.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    fprintf(stderr, "usage: audiolevels FILE [WINDOW_MS]\n");
    return 2;
  }
  const int windowMs = argc == 3 ? atoi(argv[2]) : 10;
  if (windowMs <= 0) {
    fprintf(stderr, "audiolevels: bad window %s\n", argv[2]);
    return 2;
  }
  FILE* f = fopen(argv[1], "rb");
  if (!f) {
    perror(argv[1]);
    return 2;
  }
  const size_t frames = static_cast<size_t>(44100) * static_cast<size_t>(windowMs) / 1000;
  std::vector<float> buf(2 * frames);
  size_t first = 0, got;
  while ((got = fread(buf.data(), 2 * sizeof(float), frames, f)) > 0) {
    double peak = 0, sum = 0;
    for (size_t i = 0; i < 2 * got; i++) {
      peak = std::fmax(peak, std::fabs(buf[i]));
      sum += static_cast<double>(buf[i]) * buf[i];
    }
    printf("%zu %.5f %.5f\n", first, peak, std::sqrt(sum / static_cast<double>(2 * got)));
    first += got;
  }
  fclose(f);
  return 0;
}
