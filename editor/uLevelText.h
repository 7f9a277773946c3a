// The level's name and task typed in the editor: the panel over the level,
// opened by T or from the editor menu, whose "Готово" changes the map's name
// and task as one undo step (so the history, the recovery and a save see it).
#pragma once

#include <string>

class TEditor;

// Builds the panel with the editor, and frees it.
void StartLevelText(TEditor& editor);
void EndLevelText(TEditor& editor);
// Opens the panel with the level's name and task; not while playing.
void EditLevelText(TEditor& editor);
// The level's name and task become these, as one step of the history; nothing
// when they are what the level has.
void SetLevelText(TEditor& editor, const std::string& name, const std::string& task);

// The caption of the editor menu's button that opens the panel.
extern const char* const kLevelTextButton;  // "Название, задание"
