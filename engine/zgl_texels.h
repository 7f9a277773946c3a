// The pixel loops of loading textures and fonts, on plain memory: rows of
// Pitch bytes, as an SDL surface lays them out. Pure: no renderer is needed.
#pragma once

#include <cstdint>
#include <vector>

// Makes wholly transparent every RGBA32 pixel (bytes R, G, B, A) whose colour
// is exactly TransparentColor's 0xRRGGBB. A TransparentColor with any bit of
// TEX_NO_COLORKEY set names no colour, and nothing changes.
void zglApplyColorKey(uint8_t* Pixels, int W, int H, int Pitch, uint32_t TransparentColor);

// A font atlas as RGBA32 pixels: white, each pixel's alpha its glyph coverage
// (W x H bytes, row by row), so that the text's colour modulates them.
void zglCoverageToRGBA(const uint8_t* Coverage, int W, int H, uint8_t* Pixels, int Pitch);

// The W x H 32-bit pixels of rows Pitch bytes apart, packed row after row.
std::vector<uint32_t> zglPackRows(const uint8_t* Pixels, int W, int H, int Pitch);
