// Smooth drawing of turned and scaled sprites. A renderer that filters (a
// GPU) samples such a sprite from a copy of its texture set to linear
// filtering; unturned sprites at their own size keep the plain texture, texel
// for texel. The software renderer's pictures are filtered in zgl_atlas.
#pragma once

#include <cstdint>
#include <vector>

// Whether a sprite drawn W x H from a CutW x CutH region, turned by AngleDeg,
// is drawn filtered: it is turned, or not at its region's size.
bool zglSpriteIsFiltered(float W, float H, float AngleDeg, float CutW, float CutH);

// The W x H ARGB8888 texels for a filtered copy: each wholly transparent
// texel takes the mean colour of its visible neighbours (its alpha stays 0),
// so filtering at an edge mixes in the edge's colour instead of the black or
// white that transparent texels happen to hold.
std::vector<uint32_t> zglBleedTexels(const std::vector<uint32_t>& Texels, int W, int H);
