// Dragging the area of the selected object's goal on the field: with Ctrl held
// a new rectangle is drawn from where the button went down; a press on the
// area's edge or corner resizes it, a press inside it where no object or rope
// lies moves it. Positions are snapped to the grid like objects while
// snapping is on. A whole drag is one undo step (the history joins what a
// held button changes); an area is never left without a size.
#pragma once

#include <cstdint>

#include "level/uPuzzle.h"

class TEditor;

// How far from an edge of the area, inside or out, a press takes that edge.
constexpr int32_t kAreaEdgeReach = 6;

struct TAreaDrag {
  enum class TMode { None, Draw, Move, Resize };
  TMode Mode = TMode::None;
  const TMapObj* Obj = nullptr;  // whose goal's area is dragged
  // Draw: the corner that stays; Move: the press's offset from the area's corner.
  int32_t AnchorX = 0, AnchorY = 0;
  // Resize: the edges that follow the mouse.
  bool Left = false, Right = false, Top = false, Bottom = false;
  TGoalArea Start;
};

// The area goal of the selected object, while there is one to drag: the
// editor is not playing, no prototype hangs at the cursor. nullptr otherwise.
TLevelGoal* SelectedAreaGoal(const TEditor& editor);

// One update of the field with the mouse at (mouseX, mouseY), before the
// field's own clicks and drags: begins, continues or ends a drag of the
// selected object's area. True while a drag runs (the field then leaves the
// mouse alone).
bool AreaDragInput(TEditor& editor, TAreaDrag& drag, int32_t mouseX, int32_t mouseY);

// The edges of area that a press at map point (x, y) takes; false for none.
bool AreaEdgesAt(const TGoalArea& area, int32_t x, int32_t y, TAreaDrag* edges);
