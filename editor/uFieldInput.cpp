#include "editor/uFieldInput.h"

#include <algorithm>

#include "editor/uEditor.h"
#include "editor/uLevelLimitNotices.h"
#include "level/uMap.h"
#include "level/uMapObj.h"
#include "objects/uBomb.h"
#include "objects/uLazer.h"
#include "objects/uRope.h"
#include "shell/uZenGL.h"

namespace {

// Selects what lies under the mouse, other than the selection, or the
// selection itself when nothing else does; false when nothing does. The
// object then keeps its distance to the mouse; a picked rope keeps the old
// grab offset.
bool Pick(TEditor& e, int32_t mx, int32_t my) {
  if (!e.Map->FindObj(mx, my, true, e.Selected)) return false;
  e.Selected = e.Map->FoundObj;
  e.Placing = false;
  if (dynamic_cast<TMapObj*>(e.Selected)) {
    e.GrabX = e.Map->GrabX;
    e.GrabY = e.Map->GrabY;
    ComputeCursor(e);
  }
  return true;
}

// The rope tool's click: the object under the mouse becomes the rope's next
// end (at the clicked point, or at its centre with Ctrl). With both ends the
// level gains a copy of the rope, and the tool ends clean, even with Shift held.
void TieRope(TEditor& e, TRope& rope, int32_t mx, int32_t my) {
  if (!e.Map->FindObj(mx, my, false, rope.ObjA)) return;
  TMapObj* end = dynamic_cast<TMapObj*>(e.Map->FoundObj);
  if (!end || !rope.Attach(end, e.Map->GrabX, e.Map->GrabY, key_Down(K_CTRL))) return;
  e.Map->Ropes.push_back(new TRope(static_cast<const TRope*>(&rope)));
  e.ResetRopeTool();
  e.Deselect();
}

// A copy of the selection where it stands, of its own class, the most derived
// class first; for the rope tool, the next end. Nothing beyond the level's limits.
void Stamp(TEditor& e, int32_t mx, int32_t my) {
  if (TRope* rope = dynamic_cast<TRope*>(e.Selected)) {
    if (RoomForRope(e)) TieRope(e, *rope, mx, my);
    return;
  }
  if (!dynamic_cast<TMapObj*>(e.Selected) || !RoomForObject(e)) return;
  std::vector<TMapObj*>& level = e.Map->Obj;
  if (TBomb* bomb = dynamic_cast<TBomb*>(e.Selected))
    level.push_back(new TBomb(static_cast<const TMapObj*>(bomb)));
  else if (TLazerBox* box = dynamic_cast<TLazerBox*>(e.Selected))
    level.push_back(new TLazerBox(static_cast<const TMapObj*>(box)));
  else
    level.push_back(new TMapObj(static_cast<const TMapObj*>(e.Selected)));
}

// Nothing selected any more, and the grab offset gone.
void Drop(TEditor& e) {
  e.Deselect();
  e.GrabX = 0;
  e.GrabY = 0;
}

}  // namespace

void ComputeCursor(TEditor& e) {
  e.CursorX = mouse_X() - e.Map->MapX + e.GrabX;
  e.CursorY = mouse_Y() - e.Map->MapY + e.GrabY;
}

bool CursorInField(const TEditor& e) {
  return e.CursorX > 0 && e.CursorX < e.Map->MapW && e.CursorY > 0 && e.CursorY < e.Map->MapH;
}

void ClickOnField(TEditor& e, int32_t mx, int32_t my) {
  const bool shift = key_Down(K_SHIFT);
  if (!e.Placing && Pick(e, mx, my)) return;
  if (!e.Selected) return;
  if (e.Placing || shift) Stamp(e, mx, my);
  // Shift keeps the selection for the next copy; a selected rope stays.
  if (!shift && !dynamic_cast<TRope*>(e.Selected)) Drop(e);
}

void SnapCursor(TEditor& e) {
  e.CursorX = e.GridSnap.Apply(e.CursorX, e.CellSize);
  e.CursorY = e.GridSnap.Apply(e.CursorY, e.CellSize);
}

void DragSelected(TEditor& e) {
  if (!e.Selected || e.Placing || !mouse_Down(M_BLEFT)) return;
  e.CursorX = std::clamp(e.CursorX, 0, e.Map->MapW);
  e.CursorY = std::clamp(e.CursorY, 0, e.Map->MapH);
  e.Selected->X = e.CursorX;
  e.Selected->Y = e.CursorY;
}
