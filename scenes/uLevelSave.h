// What a click on an entry of the level list does beyond the list itself: the
// question before a level file is replaced, and telling the editor what was
// saved or opened.
#pragma once

#include <string>

class TLevelMenu;

// In save mode, when FileName already exists in the level folder: asks whether
// to replace it and answers true; "Заменить" then saves and closes the list,
// "Отмена" goes back to the list. False for a new file (the "+" entry).
bool AskBeforeReplacing(TLevelMenu& menu, const std::string& FileName);

// Saves the level to FileName, or opens it, by the list's mode, and tells the
// editor (the list's owner) how that went.
void SaveOrOpenEntry(TLevelMenu& menu, const std::string& FileName);

// How a message names an entry: its caption, or the file name when that is empty.
std::string EntryName(const std::string& FileName);
