/*
 * Decides which sprites are drawn filtered and prepares their texels. zglBleedTexels reads only
 * the untouched input while writing a copy, so a transparent texel filled in earlier never feeds a
 * later neighbour's mean. A size mismatch returns the copy unchanged.
 */
#include "zgl_smooth.h"

#include <cmath>

// fmod keeps the sign, so -360 and 720 count as unturned; any fractional difference in size counts
// as filtered.
bool zglSpriteIsFiltered(float W, float H, float AngleDeg, float CutW, float CutH) {
  return std::fmod(AngleDeg, 360.0f) != 0 || W != CutW || H != CutH;
}

std::vector<uint32_t> zglBleedTexels(const std::vector<uint32_t>& Texels, int W, int H) {
  std::vector<uint32_t> out = Texels;
  if (W <= 0 || H <= 0 || Texels.size() < static_cast<size_t>(W) * H) return out;
  for (int y = 0; y < H; y++)
    for (int x = 0; x < W; x++) {
      if (Texels[static_cast<size_t>(y) * W + x] >> 24) continue;
      unsigned sum[3] = {0, 0, 0}, n = 0;
      for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= W || ny >= H) continue;
          const uint32_t t = Texels[static_cast<size_t>(ny) * W + nx];
          if (!(t >> 24)) continue;
          for (int c = 0; c < 3; c++) sum[c] += (t >> (16 - 8 * c)) & 0xFF;
          n++;
        }
      if (n == 0) continue;
      uint32_t texel = 0;
      // Adding n/2 rounds the mean to the nearest value: red neighbours 10, 10 and 11 give (31 +
      // 1) / 3 = 10.
      for (int c = 0; c < 3; c++) texel |= (sum[c] + n / 2) / n << (16 - 8 * c);
      out[static_cast<size_t>(y) * W + x] = texel;
    }
  return out;
}
