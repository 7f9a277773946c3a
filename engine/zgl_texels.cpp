/*
 * Each loop steps Pitch bytes from one row to the next, so any padding past W pixels in a row is
 * never read or written as pixels.
 */
#include "zgl_texels.h"

#include <cstddef>
#include <cstring>

#include "engine/zgl_types.h"

void zglApplyColorKey(uint8_t* Pixels, int W, int H, int Pitch, uint32_t TransparentColor) {
  if ((TransparentColor & TEX_NO_COLORKEY) != 0) return;
  const uint32_t key = TransparentColor & 0xFFFFFF;
  for (int y = 0; y < H; y++) {
    uint8_t* row = Pixels + static_cast<ptrdiff_t>(y) * Pitch;
    for (int x = 0; x < W; x++) {
      uint8_t* p = row + 4 * x;
      // Rebuilding 0xRRGGBB from bytes R, G, B matches the key's layout whatever the machine's
      // byte order; the pixel's own alpha is ignored.
      uint32_t rgb = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
      if (rgb == key) p[3] = 0;
    }
  }
}

void zglCoverageToRGBA(const uint8_t* Coverage, int W, int H, uint8_t* Pixels, int Pitch) {
  for (int y = 0; y < H; y++) {
    uint8_t* row = Pixels + static_cast<ptrdiff_t>(y) * Pitch;
    for (int x = 0; x < W; x++) {
      uint8_t* p = row + 4 * x;
      p[0] = p[1] = p[2] = 255;
      p[3] = Coverage[static_cast<size_t>(y) * W + x];
    }
  }
}

std::vector<uint32_t> zglPackRows(const uint8_t* Pixels, int W, int H, int Pitch) {
  // A zero or negative W or H gives an empty vector, and Pixels is never read.
  std::vector<uint32_t> out(W > 0 && H > 0 ? static_cast<size_t>(W) * H : 0);
  if (out.empty()) return out;
  for (int y = 0; y < H; y++)
    memcpy(&out[static_cast<size_t>(y) * W], Pixels + static_cast<ptrdiff_t>(y) * Pitch, static_cast<size_t>(W) * 4);
  return out;
}
