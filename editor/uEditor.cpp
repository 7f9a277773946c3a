#include "editor/uEditor.h"

#include <algorithm>

#include "objects/uRope.h"

void TEditor::Deselect() {
  Selected = nullptr;
  Placing = false;
}

void TEditor::ResetRopeTool() {
  if (TRope* tool = dynamic_cast<TRope*>(Protos[kRopeTool])) {
    tool->ObjA = nullptr;
    tool->ObjB = nullptr;
  }
}

bool TEditor::IsProto(const TMapObjProt* p) const {
  return p && std::find(std::begin(Protos) + 1, std::end(Protos), p) != std::end(Protos);
}

void TEditor::LevelEmptied() {
  // A prototype is not in the level: it stays in hand.
  if (Selected && !IsProto(Selected)) Deselect();
  ResetRopeTool();
}
