// The editor's level as a document: undo and redo, the file it was last saved
// to or opened from, and whether it has unsaved changes.
#pragma once

#include <string>

class TEditor;

// Around every editor update: a new press of a button begins a new step, and
// whatever the update changed in the level is recorded (nothing while playing:
// play never changes the editing level).
void BeginEditUpdate(TEditor& editor);
void EndEditUpdate(TEditor& editor);

// One step back or forward; false when there is none, while playing, or while
// a menu, the level list or a question is open.
bool UndoEdit(TEditor& editor);
bool RedoEdit(TEditor& editor);

// "Новый": empties the level as one step; the level then has no file.
void NewLevel(TEditor& editor);
// The level list read or wrote FileName (in the level folder); Ok is false
// when that failed.
void LevelOpened(TEditor& editor, const std::string& FileName, bool Ok);
void LevelSaved(TEditor& editor, const std::string& FileName, bool Ok);
// Saves to the file last saved or opened, without asking; with none, shows
// the level list in save mode.
void SaveLevel(TEditor& editor);

bool HasUnsavedChanges(const TEditor& editor);
