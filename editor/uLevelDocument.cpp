#include "editor/uLevelDocument.h"

#include <memory>

#include "editor/uEditHistory.h"
#include "editor/uEditor.h"
#include "level/uMap.h"
#include "level/uMapFile.h"
#include "scenes/uEditorMenu.h"
#include "scenes/uLevelMenu.h"
#include "scenes/uLevelSave.h"
#include "scenes/uNotice.h"
#include "shell/uApp.h"
#include "shell/uZenGL.h"

namespace {

bool OverlayOpen(const TEditor& e) { return e.Overlay && e.Overlay->Visible; }

// Changes this update made so far become a step of their own first, so a
// document step or an undo never swallows them.
void RecordPending(TEditor& e) {
  e.History->Record(LevelSnapshot(*e.Map), false);
  e.History->EndGesture();
}

TLevelDocument SavedAs(const std::string& fileName, const TMap& map) {
  return TLevelDocument{fileName, std::make_shared<const TLevelBytes>(LevelSnapshot(map))};
}

bool Step(TEditor& e, bool forward) {
  if (e.Map->Playing || OverlayOpen(e)) return false;
  RecordPending(e);
  if (!(forward ? e.History->Redo() : e.History->Undo())) return false;
  // Through the map's emptying, which drops every reference into the old level.
  LoadLevelBytes(*e.Map, e.History->Level());
  return true;
}

}  // namespace

void BeginEditUpdate(TEditor& e) {
  e.Notice->Tick();
  if (mouse_Click(M_BLEFT) || mouse_Click(M_BMIDDLE)) e.History->EndGesture();
}

void EndEditUpdate(TEditor& e) {
  // Saving before closing holds only while the list it opened is on screen.
  if (!OverlayOpen(e)) e.CloseAfterSave = false;
  if (e.Map->Playing) return;
  e.History->Record(LevelSnapshot(*e.Map), mouse_Down(M_BLEFT));
}

bool UndoEdit(TEditor& e) { return Step(e, false); }

bool RedoEdit(TEditor& e) { return Step(e, true); }

void NewLevel(TEditor& e) {
  RecordPending(e);
  e.Map->New();
  e.History->RecordWithDocument(LevelSnapshot(*e.Map), EmptyDocument());
}

void LevelOpened(TEditor& e, const std::string& FileName, bool Ok) {
  if (!Ok) return;  // the level stayed as it was
  e.History->RecordWithDocument(LevelSnapshot(*e.Map), SavedAs(FileName, *e.Map));
}

void LevelSaved(TEditor& e, const std::string& FileName, bool Ok) {
  if (!Ok) {
    e.Notice->Show("Не удалось сохранить " + EntryName(FileName));
    return;
  }
  e.History->SetDocument(SavedAs(FileName, *e.Map));
  e.Notice->Show("Сохранено: " + EntryName(FileName));
  if (e.CloseAfterSave) EndGame();
}

void SaveLevel(TEditor& e) {
  const std::string fileName = e.History->Document().FileName;
  if (fileName.empty()) {
    ShowLevelList(e, true);
    return;
  }
  LevelSaved(e, fileName, e.Map->Save(std::string(kLevelDir) + fileName));
}

bool HasUnsavedChanges(const TEditor& e) { return e.History->Unsaved(); }
