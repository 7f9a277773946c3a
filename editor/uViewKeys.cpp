#include "editor/uViewKeys.h"

#include "editor/uEditor.h"
#include "editor/uPuzzlePlay.h"
#include "shell/uZenGL.h"

void HandleViewKeys(TEditor& editor) {
  // Presses only: a held key toggles once, not with every system repeat.
  if (key_Press(K_B)) editor.BeamPreview.Shown = !editor.BeamPreview.Shown;
  if (key_Press(K_G)) editor.GridSnap.On = !editor.GridSnap.On;
  if (key_Press(K_F1)) ShowHelp(editor);
}
