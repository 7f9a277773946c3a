/*
 * Turns a click on an entry of the level list into a save or a load through the list's map. Saving
 * over an existing file first goes through the editor's question, whose "Заменить" action calls
 * back into SaveOrOpenEntry. The editor is found by casting the list's owner; without one, no
 * question is asked and no result is reported.
 */
#include "scenes/uLevelSave.h"

#include <sys/stat.h>

#include "editor/uEditor.h"
#include "editor/uLevelDocument.h"
#include "level/uMap.h"
#include "level/uMapFile.h"
#include "scenes/uLevelMenu.h"
#include "scenes/uQuestion.h"

namespace {

std::string EntryPath(const std::string& fileName) { return std::string(kLevelDir) + fileName; }

}  // namespace

std::string EntryName(const std::string& FileName) {
  const std::string caption = LevelCaption(FileName);
  return caption.empty() ? FileName : caption;
}

bool AskBeforeReplacing(TLevelMenu& menu, const std::string& FileName) {
  TEditor* editor = dynamic_cast<TEditor*>(menu.Owner);
  struct stat st;
  // A missing editor or a failed stat, which is taken to mean the file does not exist, answers
  // false without asking.
  if (!editor || ::stat(LevelPath(EntryPath(FileName)).c_str(), &st) != 0) return false;
  TLevelMenu* list = &menu;
  editor->Question->Ask("Заменить уровень " + EntryName(FileName) + "?",
                        {{"Заменить",
                          [list, FileName] {
                            SaveOrOpenEntry(*list, FileName);
                            // The list is hidden only after the save has been attempted and
                            // reported.
                            list->Visible = false;
                          }},
                         {"Отмена", nullptr}});
  return true;
}

void SaveOrOpenEntry(TLevelMenu& menu, const std::string& FileName) {
  if (!menu.Map) return;
  TEditor* editor = dynamic_cast<TEditor*>(menu.Owner);
  if (menu.SaveMode) {
    const bool ok = menu.Map->Save(EntryPath(FileName));
    if (editor) LevelSaved(*editor, FileName, ok);
  } else {
    const bool ok = menu.Map->Load(EntryPath(FileName));
    if (editor) LevelOpened(*editor, FileName, ok);
  }
}
