// The editor's keyboard shortcuts. Keys are named by their place on the
// keyboard, so they work under any layout.
//   Delete           the trash can: deletes the selection
//   Esc              closes the open menu or level list ("Закрыть"), or answers a question with "Отмена"
//   Ctrl+S           saves to the file last saved or opened; with none, the list in save mode
//   Ctrl+O           the list in open mode
//   Ctrl+N           "Новый"
//   Ctrl+Z           undo; Ctrl+Y and Ctrl+Shift+Z redo (both repeat while held)
//   T                the level's name and task, typed in a panel over the level
// None of them acts while playing; only Esc acts while a menu is open. A
// shortcut's modifiers are those held when its key went down, so one typed
// whole between two updates (as automation and remote desktops send keys)
// still counts.
#pragma once

class TEditor;

// While a menu, the level list or a question is open: Esc. True when it acted
// (the open form then gets no update this tick).
bool OverlayKeys(TEditor& editor);
// The editing keys, at the end of an editing update.
void EditorKeys(TEditor& editor);
