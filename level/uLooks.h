// The twelve looks map objects are drawn with: each one's size and where its
// frames lie on the panel texture. The map builds its sprite rectangles from
// this table, the loader checks a record's colour against it, and the level
// list's preview draws from it.
#pragma once

#include <cstdint>

constexpr int kLookCount = 12;

struct TLookLayout {
  int32_t W, H;
  int32_t Frames;  // 3 for black, white and mirror; 1 for black only
  int32_t FrameX[3], FrameY[3];
};

// Numbered 1 to 12 in this order.
inline constexpr TLookLayout kLooks[kLookCount] = {
    {26, 70, 3, {448, 512, 576}, {0, 0, 0}},
    {26, 26, 3, {448, 512, 576}, {128, 128, 128}},
    {140, 10, 1, {448}, {192}},
    {72, 72, 3, {640, 768, 896}, {0, 0, 0}},
    {34, 34, 3, {640, 704, 768}, {128, 128, 128}},
    {16, 16, 1, {408}, {472}},
    {32, 32, 1, {208}, {272}},
    {32, 52, 1, {528}, {460}},
    {40, 23, 1, {588}, {468}},
    {38, 64, 1, {512}, {320}},
    {64, 64, 1, {704}, {448}},
    {44, 44, 1, {778}, {458}},
};

// The layout of look Id (1 to 12), or nullptr for any other number.
inline const TLookLayout* LookLayout(int32_t id) { return id >= 1 && id <= kLookCount ? &kLooks[id - 1] : nullptr; }
