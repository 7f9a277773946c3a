// The level's field under the mouse while editing: the cursor, and what a
// left click or a held button does there: picking an object, placing copies
// of a tool's prototype, tying ropes, dropping the selection and dragging it
// from grid point to grid point.
#pragma once

#include <cstdint>

class TEditor;

// The cursor in map coordinates, grab offset included, not snapped.
void ComputeCursor(TEditor& editor);
// Whether the cursor, not snapped, lies inside the field (its edges excluded).
bool CursorInField(const TEditor& editor);
// A left click on the field with the mouse at (mouseX, mouseY): picks what is
// under it, or else stamps the selection (a copy, or a rope's end) and drops it.
void ClickOnField(TEditor& editor, int32_t mouseX, int32_t mouseY);
// The cursor onto the grid, while snapping is on.
void SnapCursor(TEditor& editor);
// While the left button is held, the selected object follows the cursor,
// kept inside the field.
void DragSelected(TEditor& editor);
