#include "editor/uAreaDrag.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "editor/uEditor.h"
#include "editor/uGoalEdit.h"
#include "level/uMap.h"
#include "level/uMapObj.h"
#include "shell/uZenGL.h"

namespace {

int32_t Snap(const TEditor& e, int32_t c) { return e.GridSnap.Apply(std::max(c, 0), e.CellSize); }

// The rectangle between two corners, when it has a size.
bool Between(int32_t x0, int32_t y0, int32_t x1, int32_t y1, TGoalArea* area) {
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  if (x1 == x0 || y1 == y0) return false;
  *area = TGoalArea{x0, y0, x1 - x0, y1 - y0};
  return true;
}

// Whether a press at map point (x, y) begins a drag, and which.
bool Begin(TEditor& e, const TLevelGoal& goal, int32_t x, int32_t y, TAreaDrag& drag) {
  const TGoalArea& a = goal.Area;
  drag = TAreaDrag{};
  drag.Obj = goal.Obj;
  drag.Start = a;
  if (key_Down(K_CTRL)) {
    if (x < 0 || y < 0 || x > e.Map->MapW || y > e.Map->MapH) return false;
    drag.Mode = TAreaDrag::TMode::Draw;
    drag.AnchorX = Snap(e, x);
    drag.AnchorY = Snap(e, y);
    return true;
  }
  if (AreaEdgesAt(a, x, y, &drag)) {
    drag.Mode = TAreaDrag::TMode::Resize;
    return true;
  }
  // Inside, where nothing of the level lies: what lies there is picked instead.
  if (a.Contains(static_cast<float>(x), static_cast<float>(y)) &&
      !e.Map->FindObj(x + e.Map->MapX, y + e.Map->MapY, true, nullptr)) {
    drag.Mode = TAreaDrag::TMode::Move;
    drag.AnchorX = x - a.X;
    drag.AnchorY = y - a.Y;
    return true;
  }
  return false;
}

// The area as the drag has it with the mouse at map point (x, y); false,
// area untouched, while that leaves it no size.
bool Dragged(const TEditor& e, const TAreaDrag& d, int32_t x, int32_t y, TGoalArea* area) {
  const TGoalArea& s = d.Start;
  switch (d.Mode) {
    case TAreaDrag::TMode::Draw: return Between(d.AnchorX, d.AnchorY, Snap(e, x), Snap(e, y), area);
    case TAreaDrag::TMode::Move: {
      // The corner snaps, and the area stays inside the field where it fits.
      const int32_t nx = std::clamp(Snap(e, x - d.AnchorX), 0, std::max(0, e.Map->MapW - s.W));
      const int32_t ny = std::clamp(Snap(e, y - d.AnchorY), 0, std::max(0, e.Map->MapH - s.H));
      *area = TGoalArea{nx, ny, s.W, s.H};
      return true;
    }
    case TAreaDrag::TMode::Resize: {
      const int32_t left = d.Left ? Snap(e, x) : s.X, right = d.Right ? Snap(e, x) : s.X + s.W;
      const int32_t top = d.Top ? Snap(e, y) : s.Y, bottom = d.Bottom ? Snap(e, y) : s.Y + s.H;
      return Between(left, top, right, bottom, area);
    }
    case TAreaDrag::TMode::None: break;
  }
  return false;
}

}  // namespace

TLevelGoal* SelectedAreaGoal(const TEditor& e) {
  if (e.Map->Playing || e.Placing) return nullptr;
  const int32_t i = GoalIndexOf(*e.Map, e.Selected);
  if (i < 0) return nullptr;
  TLevelGoal& g = e.Map->Puzzle.Goals[static_cast<size_t>(i)];
  return IsAreaGoal(g.Kind) ? &g : nullptr;
}

bool AreaEdgesAt(const TGoalArea& a, int32_t x, int32_t y, TAreaDrag* d) {
  const int64_t r = kAreaEdgeReach;
  const int64_t left = a.X, top = a.Y, right = left + a.W, bottom = top + a.H;
  const bool acrossX = x >= left - r && x <= right + r, acrossY = y >= top - r && y <= bottom + r;
  d->Left = acrossY && std::abs(x - left) <= r;
  d->Right = acrossY && !d->Left && std::abs(x - right) <= r;
  d->Top = acrossX && std::abs(y - top) <= r;
  d->Bottom = acrossX && !d->Top && std::abs(y - bottom) <= r;
  return d->Left || d->Right || d->Top || d->Bottom;
}

bool AreaDragInput(TEditor& e, TAreaDrag& drag, int32_t mouseX, int32_t mouseY) {
  TLevelGoal* goal = SelectedAreaGoal(e);
  const int32_t x = mouseX - e.Map->MapX, y = mouseY - e.Map->MapY;
  if (drag.Mode != TAreaDrag::TMode::None) {
    // The drag ends with the button, or when its object is no longer the
    // selection (an undo empties the level and drops the selection).
    if (!mouse_Down(M_BLEFT) || goal == nullptr || goal->Obj != drag.Obj) {
      drag = TAreaDrag{};
      return false;
    }
  } else if (goal == nullptr || !mouse_Click(M_BLEFT) || !Begin(e, *goal, x, y, drag)) {
    return false;
  }
  // Where the drag leaves no size, the area is as before it.
  TGoalArea area = drag.Start;
  Dragged(e, drag, std::clamp(x, 0, e.Map->MapW), std::clamp(y, 0, e.Map->MapH), &area);
  goal->Area = area;
  return true;
}
