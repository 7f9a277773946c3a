#include "editor/uEditorKeys.h"

#include "editor/uEditor.h"
#include "editor/uEditorButtons.h"
#include "editor/uLevelDocument.h"
#include "editor/uLevelText.h"
#include "scenes/uLevelTextPanel.h"
#include "scenes/uQuestion.h"
#include "shell/uZenGL.h"

namespace {

// The palette's trash can, so the key deletes exactly as the button does.
TButtonDel* TrashCan(const TEditor& e) {
  for (TMeFormObject* o : e.MainForm->Objects)
    if (auto* del = dynamic_cast<TButtonDel*>(o)) return del;
  return nullptr;
}

}  // namespace

bool OverlayKeys(TEditor& e) {
  if (!key_Press(K_ESCAPE) || !e.Overlay || !e.Overlay->Visible) return false;
  // The name and task's panel reads its keys itself, Esc too.
  if (e.Overlay == e.TextPanel) return false;
  if (e.Overlay == e.Question)
    e.Question->Cancel();
  else
    e.Overlay->Visible = false;  // as its "Закрыть" does
  return true;
}

void EditorKeys(TEditor& e) {
  if (key_Press(K_DELETE))
    if (TButtonDel* del = TrashCan(e)) del->Click();
  if (key_Press(K_T) && !key_Down(K_CTRL)) EditLevelText(e);
  if (!key_Down(K_CTRL)) return;
  if (key_Repeat(K_Z)) {
    if (key_Down(K_SHIFT))
      RedoEdit(e);
    else
      UndoEdit(e);
  }
  if (key_Repeat(K_Y)) RedoEdit(e);
  if (key_Press(K_N))
    NewLevel(e);
  else if (key_Press(K_S))
    SaveLevel(e);
  else if (key_Press(K_O))
    ShowLevelList(e, false);
}
