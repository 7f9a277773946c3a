#include "editor/uEditorKeys.h"

#include "editor/uEditor.h"
#include "editor/uEditorButtons.h"
#include "editor/uGoalEditor.h"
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

namespace {

// The key went down with Ctrl held (by a press, or also by the system's
// repeat); Ctrl is read as it was then, not as it is at this update.
bool WithCtrl(uint8_t key, bool repeats) {
  return (repeats ? key_Repeat(key) : key_Press(key)) && (key_Modifiers(key) & KEY_MOD_CTRL);
}

}  // namespace

void EditorKeys(TEditor& e) {
  if (key_Press(K_DELETE))
    if (TButtonDel* del = TrashCan(e)) del->Click();
  if (key_Press(K_T) && !(key_Modifiers(K_T) & KEY_MOD_CTRL)) EditLevelText(e);
  if (key_Press(K_C) && !(key_Modifiers(K_C) & KEY_MOD_CTRL)) CycleSelectedGoal(e);
  if (WithCtrl(K_Z, true)) {
    if (key_Modifiers(K_Z) & KEY_MOD_SHIFT)
      RedoEdit(e);
    else
      UndoEdit(e);
  }
  if (WithCtrl(K_Y, true)) RedoEdit(e);
  if (WithCtrl(K_N, false))
    NewLevel(e);
  else if (WithCtrl(K_S, false))
    SaveLevel(e);
  else if (WithCtrl(K_O, false))
    ShowLevelList(e, false);
}
