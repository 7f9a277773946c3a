/*
 * Owns the level text panel and turns its "Готово" into the map's puzzle name and task.
 * StartLevelText must run first; EndLevelText frees the panel and clears the pointer, so a later
 * EditLevelText returns without opening anything.
 */
#include "editor/uLevelText.h"

#include "editor/uEditHistory.h"
#include "editor/uEditor.h"
#include "editor/uEditorLayout.h"
#include "level/uMap.h"
#include "level/uMapFile.h"
#include "scenes/uLevelTextPanel.h"

const char* const kLevelTextButton = "Название, задание";

void StartLevelText(TEditor& e) {
  e.TextPanel = new TLevelTextPanel(kLevelTextOrigin.X, kLevelTextOrigin.Y, &e, &e.Overlay);
}

void EndLevelText(TEditor& e) {
  delete e.TextPanel;
  e.TextPanel = nullptr;
}

void EditLevelText(TEditor& e) {
  if (e.Map->Playing || !e.TextPanel) return;
  // The callback holds a reference to the editor, so the panel must not outlive it.
  e.TextPanel->Open(e.Map->Puzzle.Name, e.Map->Puzzle.Task,
                    [&e](const std::string& name, const std::string& task) { SetLevelText(e, name, task); });
}

void SetLevelText(TEditor& e, const std::string& name, const std::string& task) {
  // What the update changed before is a step of its own; this one is never
  // joined to a drag.
  e.History->Record(LevelSnapshot(*e.Map), false);
  e.History->EndGesture();
  e.Map->Puzzle.Name = name;
  e.Map->Puzzle.Task = task;
  // The new text is recorded, and its gesture is ended, so the next edit starts a step of its own
  // instead of joining this one.
  e.History->Record(LevelSnapshot(*e.Map), false);
  e.History->EndGesture();
}
