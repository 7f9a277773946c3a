// The pixel loops of loading textures and fonts, on small images whose rows
// end in padding (as an SDL surface's may), which no loop may touch.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/zgl_texels.h"
#include "engine/zgl_types.h"

namespace {

constexpr uint8_t kPad = 0xEE;

// RGBA pixels, given row by row, in rows of Pitch bytes ending in padding.
std::vector<uint8_t> Image(const std::vector<std::vector<uint32_t>>& rows, int pitch) {
  std::vector<uint8_t> bytes(rows.size() * static_cast<size_t>(pitch), kPad);
  for (size_t y = 0; y < rows.size(); y++)
    for (size_t x = 0; x < rows[y].size(); x++)
      for (int c = 0; c < 4; c++)
        bytes[y * pitch + 4 * x + c] = static_cast<uint8_t>(rows[y][x] >> (24 - 8 * c));  // 0xRRGGBBAA
  return bytes;
}

}  // namespace

// Only pixels of exactly the key's colour lose their alpha; a key with any bit
// of TEX_NO_COLORKEY set keys nothing, not even black.
TEST(EngineTexels, ColorKeyClearsTheAlphaOfExactlyItsColour) {
  const std::vector<std::vector<uint32_t>> pixels = {
      {0x112233C8, 0x112234C8, 0x000000FF},
      {0x223311FF, 0x11223300, 0x112233FF},
  };
  const struct {
    const char* name;
    uint32_t key;
    std::vector<std::vector<uint32_t>> expected;
  } cases[] = {
      {"its colour", 0x112233,
       {{0x11223300, 0x112234C8, 0x000000FF}, {0x223311FF, 0x11223300, 0x11223300}}},
      {"black", 0x000000, {{0x112233C8, 0x112234C8, 0x00000000}, {0x223311FF, 0x11223300, 0x112233FF}}},
      {"no key", TEX_NO_COLORKEY, pixels},
      {"no key, colour below", 0x01000000 | 0x112233, pixels},
  };
  const int pitch = 16;  // three pixels and four bytes of padding
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> image = Image(pixels, pitch);
    zglApplyColorKey(image.data(), 3, 2, pitch, c.key);
    EXPECT_EQ(image, Image(c.expected, pitch));
  }
}

// White texels whose alpha is the coverage, row by row.
TEST(EngineTexels, CoverageBecomesWhiteWithThatAlpha) {
  const uint8_t coverage[] = {0, 17, 255, 128, 1, 64};  // 2 x 3
  const int pitch = 12;                                 // two pixels and four bytes of padding
  std::vector<uint8_t> image(3 * pitch, kPad);
  zglCoverageToRGBA(coverage, 2, 3, image.data(), pitch);
  EXPECT_EQ(image, Image({{0xFFFFFF00, 0xFFFFFF11}, {0xFFFFFFFF, 0xFFFFFF80}, {0xFFFFFF01, 0xFFFFFF40}}, pitch));
}

// Rows of any pitch come out packed, and an image of no size as nothing.
TEST(EngineTexels, RowsArePackedWithoutTheirPadding) {
  const uint32_t rows[2][4] = {{1, 2, 3, 0xDEADBEEF}, {4, 5, 6, 0xDEADBEEF}};  // three pixels, a padding one
  const std::vector<uint32_t> packed =
      zglPackRows(reinterpret_cast<const uint8_t*>(rows), 3, 2, static_cast<int>(sizeof rows[0]));
  EXPECT_EQ(packed, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_TRUE(zglPackRows(reinterpret_cast<const uint8_t*>(rows), 0, 2, 16).empty());
  EXPECT_TRUE(zglPackRows(reinterpret_cast<const uint8_t*>(rows), 3, 0, 16).empty());
}
