#include "editor/uTyingLine.h"

#include "editor/uEditor.h"
#include "level/uMap.h"
#include "objects/uRope.h"
#include "shell/uZenGL.h"

namespace {

// The rope's own editing line is white and opaque; the loose one is lighter.
constexpr uint32_t kLineColor = 0xFFFFFF;
constexpr uint8_t kLineAlpha = 150;

}  // namespace

void DrawTyingLine(const TEditor& editor) {
  if (!editor.Placing) return;
  const TRope* rope = dynamic_cast<const TRope*>(editor.Selected);
  if (rope == nullptr || rope->ObjA == nullptr) return;
  const float x = static_cast<float>(editor.Map->MapX + rope->AX());
  const float y = static_cast<float>(editor.Map->MapY + rope->AY());
  pr2d_Line(x, y, static_cast<float>(mouse_X()), static_cast<float>(mouse_Y()), kLineColor, kLineAlpha, PR2D_SMOOTH);
}
