#include "editor/uLevelDocument.h"

#include <memory>
#include <utility>

#include "editor/uEditHistory.h"
#include "editor/uEditor.h"
#include "editor/uLevelLimitNotices.h"
#include "level/uLevelFolder.h"
#include "level/uLevelLimits.h"
#include "level/uMap.h"
#include "level/uMapFile.h"
#include "scenes/uLevelMenu.h"
#include "scenes/uNotice.h"
#include "scenes/uQuestion.h"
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

// Writes the level to the entry FileName; on success that is the level's file.
void Write(TEditor& e, const std::string& fileName, const TAfterSave& then) {
  const bool saved = e.Map->Save(LevelEntryPath(fileName));
  if (saved) {
    e.History->SetDocument(SavedAs(fileName, *e.Map));
    e.Notice->Show("Сохранено: " + LevelEntryName(fileName));
  } else {
    e.Notice->Show("Не удалось сохранить " + LevelEntryName(fileName));
  }
  if (then) then(saved);
}

// The entry chosen in the list: opened, or saved to after the question about
// replacing it. The list closes once that is done; "Отмена" goes back to it.
void EntryChosen(TEditor& e, TLevelMenu& list, const std::string& fileName, const TAfterSave& then) {
  if (!list.SaveMode) {
    OpenLevel(e, fileName);
    list.Visible = false;
    return;
  }
  TLevelMenu* shown = &list;
  SaveLevelAs(e, fileName, [shown, then](bool saved) {
    shown->Visible = false;
    if (then) then(saved);
  });
}

// The list's choices come here; then follows a save made from it. The game
// shows the list only through ShowLevelList, so a continuation lasts as long
// as the showing it came with.
void Listen(TEditor& e, TLevelMenu* list, TAfterSave then) {
  list->OnChosen = [&e, list, then = std::move(then)](const TLevel& entry) {
    EntryChosen(e, *list, entry.FileName, then);
  };
}

}  // namespace

void BeginEditUpdate(TEditor& e) {
  e.Notice->Tick();
  if (mouse_Click(M_BLEFT) || mouse_Click(M_BMIDDLE)) e.History->EndGesture();
}

void EndEditUpdate(TEditor& e) {
  if (e.Map->Playing) return;
  e.History->Record(LevelSnapshot(*e.Map), mouse_Down(M_BLEFT));
}

bool UndoEdit(TEditor& e) { return Step(e, false); }

bool RedoEdit(TEditor& e) { return Step(e, true); }

void UseLevelList(TEditor& e, TLevelMenu* list) {
  e.LevelMenu = list;
  if (list) Listen(e, list, nullptr);
}

void NewLevel(TEditor& e) {
  RecordPending(e);
  e.Map->New();
  e.History->RecordWithDocument(LevelSnapshot(*e.Map), EmptyDocument());
}

bool OpenLevel(TEditor& e, const std::string& FileName) {
  RecordPending(e);
  TLevelCounts refused;
  if (!e.Map->Load(LevelEntryPath(FileName), &refused)) {
    if (!WithinLevelLimits(refused)) ShowLevelTooLarge(e, FileName, refused);
    return false;
  }
  e.History->RecordWithDocument(LevelSnapshot(*e.Map), SavedAs(FileName, *e.Map));
  return true;
}

void SaveLevel(TEditor& e, TAfterSave then) {
  const std::string fileName = e.History->Document().FileName;
  if (fileName.empty())
    ShowLevelList(e, true, std::move(then));
  else
    Write(e, fileName, then);
}

void SaveLevelAs(TEditor& e, const std::string& FileName, TAfterSave then) {
  if (!LevelEntryExists(FileName)) {
    Write(e, FileName, then);
    return;
  }
  e.Question->Ask("Заменить уровень " + LevelEntryName(FileName) + "?",
                  {{"Заменить", [&e, FileName, then = std::move(then)] { Write(e, FileName, then); }},
                   {"Отмена", nullptr}});
}

void ShowLevelList(TEditor& e, bool saveMode, TAfterSave then) {
  if (!e.LevelMenu) return;
  Listen(e, e.LevelMenu, std::move(then));
  e.LevelMenu->Show(e.Map, saveMode);
  e.Overlay = e.LevelMenu;
}

bool HasUnsavedChanges(const TEditor& e) { return e.History->Unsaved(); }
