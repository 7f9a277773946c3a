#include "editor/uLevelDocument.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <utility>

#include "editor/uEditHistory.h"
#include "editor/uEditor.h"
#include "editor/uPuzzlePlay.h"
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

// How a save went, said in the notice; on success the entry is the level's file.
void Saved(TEditor& e, const std::string& fileName, bool saved, const TAfterSave& then) {
  if (saved) {
    e.History->SetDocument(SavedAs(fileName, *e.Map));
    e.Notice->Show("Сохранено: " + LevelEntryName(fileName));
  } else {
    e.Notice->Show("Не удалось сохранить " + LevelEntryName(fileName));
  }
  if (then) then(saved);
}

// A name that is no file of the level folder is never read or written.
bool Refused(const char* what, const std::string& fileName) {
  if (UsableLevelName(fileName)) return false;
  std::fprintf(stderr, "Cannot %s level %s: not a name of a file in the level folder\n", what, fileName.c_str());
  return true;
}

// Writes the level over the entry FileName.
void Write(TEditor& e, const std::string& fileName, const TAfterSave& then) {
  Saved(e, fileName, !Refused("save", fileName) && e.Map->Save(LevelEntryPath(fileName)), then);
}

// Writes the level as a new entry: FileName, or the next free number after
// it when that file exists by now.
void WriteNew(TEditor& e, std::string fileName, const TAfterSave& then) {
  std::string error;
  const bool saved = CreateLevelEntry(EncodeLevel(*e.Map), &fileName, &error);
  if (!saved)
    std::fprintf(stderr, "Cannot save level %s: %s\n", NativeLevelEntryPath(fileName).c_str(), error.c_str());
  Saved(e, fileName, saved, then);
}

// Asks before the entry FileName is replaced.
void AskToReplace(TEditor& e, const std::string& FileName, TAfterSave then) {
  e.Question->Ask("Заменить уровень " + LevelEntryName(FileName) + "?",
                  {{"Заменить", [&e, FileName, then = std::move(then)] { Write(e, FileName, then); }},
                   {"Отмена", nullptr}});
}

// The entry chosen in the list: opened, or saved to after the question about
// replacing it. The list closes once that is done; "Отмена" goes back to it.
void EntryChosen(TEditor& e, TLevelMenu& list, const TLevel& entry, const TAfterSave& then) {
  if (!list.SaveMode) {
    OpenLevel(e, entry.FileName);
    list.Visible = false;
    return;
  }
  TLevelMenu* shown = &list;
  TAfterSave close = [shown, then](bool saved) {
    shown->Visible = false;
    if (then) then(saved);
  };
  if (entry.NewFile)
    WriteNew(e, entry.FileName, close);
  else
    SaveLevelAs(e, entry.FileName, std::move(close));
}

// The list's choices come here; then follows a save made from it. The game
// shows the list only through ShowLevelList, so a continuation lasts as long
// as the showing it came with.
void Listen(TEditor& e, TLevelMenu* list, TAfterSave then) {
  list->OnChosen = [&e, list, then = std::move(then)](const TLevel& entry) {
    EntryChosen(e, *list, entry, then);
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
  if (!list) return;
  Listen(e, list, nullptr);
  list->Progress = &e.Player->Progress;
  list->Proofs = &e.Player->Proof.Cache;
}

void NewLevel(TEditor& e) {
  RecordPending(e);
  e.Map->New();
  e.History->RecordWithDocument(LevelSnapshot(*e.Map), EmptyDocument());
}

bool OpenLevel(TEditor& e, const std::string& FileName) {
  RecordPending(e);
  TLevelCounts refused;
  if (Refused("load", FileName)) return false;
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
  if (Refused("save", FileName)) {
    Saved(e, FileName, false, then);
    return;
  }
  if (LevelEntryExists(FileName)) {
    AskToReplace(e, FileName, std::move(then));
    return;
  }
  // Made anew, so a file that appeared since it was looked for is asked about
  // too, never replaced unasked.
  std::string error;
  if (WriteFileAtomically(NativeLevelEntryPath(FileName), EncodeLevel(*e.Map), &error, TWriteMode::CreateNew)) {
    Saved(e, FileName, true, then);
  } else if (errno == EEXIST) {
    AskToReplace(e, FileName, std::move(then));
  } else {
    std::fprintf(stderr, "Cannot save level %s: %s\n", NativeLevelEntryPath(FileName).c_str(), error.c_str());
    Saved(e, FileName, false, then);
  }
}

void ShowLevelList(TEditor& e, bool saveMode, TAfterSave then) {
  if (!e.LevelMenu) return;
  Listen(e, e.LevelMenu, std::move(then));
  e.LevelMenu->Show(e.Map, saveMode);
  e.Overlay = e.LevelMenu;
}

bool HasUnsavedChanges(const TEditor& e) { return e.History->Unsaved(); }
