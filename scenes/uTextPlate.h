// The dark plate that panels over the level put their text on, so it reads
// over whatever the veil lets through: the level list's preview, the solved
// panel, the help page.
#pragma once

#include <cstdint>
#include <string>

#include "shell/uZenGL.h"

constexpr uint32_t kPlateColor = 0x2A2E37;
constexpr uint32_t kPlateEdgeColor = 0x6E7585;
constexpr uint32_t kPlateTitleColor = 0xFFD75E;  // a heading
constexpr uint32_t kPlateTextColor = 0xE8E8E8;
constexpr uint32_t kPlateQuietColor = 0xA8AEBB;  // what matters less

void DrawTextPlate(const zglTRect& plate);
// One line of text centred on (X, Y).
void DrawPlateText(const std::string& text, float X, float Y, uint32_t color);
// One line of text from X, centred on Y.
void DrawPlateTextFrom(const std::string& text, float X, float Y, uint32_t color);
