// The editor's level as a document, and the one owner of its workflow: its
// file in the level folder, "Новый", opening, saving and saving under another
// name, the question before a file is replaced, undo and redo, and whether it
// has unsaved changes. What should follow a save (ending the program, say) is
// handed in as a continuation.
#pragma once

#include <functional>
#include <string>

class TEditor;
class TLevelMenu;

// What runs once a save is over: Saved is false when the file could not be
// written. A save called off (replacing a file answered with "Отмена") runs
// nothing.
using TAfterSave = std::function<void(bool Saved)>;

// Around every editor update: a new press of a button begins a new step, and
// whatever the update changed in the level is recorded (nothing while playing:
// play never changes the editing level).
void BeginEditUpdate(TEditor& editor);
void EndEditUpdate(TEditor& editor);

// One step back or forward; false when there is none, while playing, or while
// a menu, the level list or a question is open.
bool UndoEdit(TEditor& editor);
bool RedoEdit(TEditor& editor);

// The level list the shell made with the editor: the entry chosen in it is
// opened, or saved to, here.
void UseLevelList(TEditor& editor, TLevelMenu* list);

// "Новый": empties the level as one step; the level then has no file.
void NewLevel(TEditor& editor);
// Opens FileName from the level folder as one step. A file that cannot be read
// leaves the level as it was (the map reports why), and the answer is false;
// so does a level beyond the limits, and the notice says so.
bool OpenLevel(TEditor& editor, const std::string& FileName);
// Saves to the file last saved or opened, without asking; with none, lets the
// user choose one in the level list.
void SaveLevel(TEditor& editor, TAfterSave then = nullptr);
// Saves to FileName in the level folder, asking first when that replaces a
// file. The notice says how it went.
void SaveLevelAs(TEditor& editor, const std::string& FileName, TAfterSave then = nullptr);
// Shows the level list as the editor's overlay: in save mode to choose the
// file to save to (then follows that save), otherwise the file to open.
void ShowLevelList(TEditor& editor, bool saveMode, TAfterSave then = nullptr);

bool HasUnsavedChanges(const TEditor& editor);
