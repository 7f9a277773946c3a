#include "editor/uGridSnap.h"

#include "editor/uLabel.h"

const char* const kSnapOffSign = "Привязка к сетке выключена (G)";

namespace {

// Centred under the field, below the lowest row of dots and the palette.
constexpr float kSignCentreX = 512.0f;
constexpr float kSignTop = 736.0f;

}  // namespace

int32_t SnapToCell(int32_t c, int32_t cell) { return cell * ((c + cell / 2) / cell); }

void TGridSnap::DrawSign() const {
  if (On) return;
  const float w = LabelWidth(kSnapOffSign);
  DrawLabel(zglTRect{kSignCentreX - w / 2, kSignTop, w, kLabelHeight}, kSnapOffSign);
}
