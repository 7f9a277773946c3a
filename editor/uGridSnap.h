// Snapping the editor's cursor to the grid, which G turns off and on again.
#pragma once

#include <cstdint>
#include <string>

// The nearest multiple of cell for c >= 0: (c + half a cell, rounded down) div
// cell, the division truncating toward zero.
int32_t SnapToCell(int32_t c, int32_t cell);

extern const char* const kSnapOffSign;

struct TGridSnap {
  // c snapped to the grid while On; unchanged, to the pixel, while off.
  int32_t Apply(int32_t c, int32_t cell) const { return On ? SnapToCell(c, cell) : c; }
  // While off, a small sign under the field says so.
  void DrawSign() const;

  bool On = true;
};
