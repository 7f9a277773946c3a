/*
 * Links the map's solved check to progress, the solved panel and hints. StartPuzzlePlay builds the
 * player with its panel and help page and hooks SolvedCheck.OnSolved to LevelSolved; EndPuzzlePlay
 * unhooks it before deleting, so the hook never reaches a freed player. LevelSolved records the
 * play and starts the PanelIn countdown, which PuzzlePlayTick runs down each update. It shows the
 * panel only while the map still plays solved.
 */
#include "editor/uPuzzlePlay.h"

#include <cstdio>

#include "editor/uEditHistory.h"
#include "editor/uEditor.h"
#include "editor/uEditorLayout.h"
#include "editor/uLevelDocument.h"
#include "level/uLevelFolder.h"
#include "level/uLevelOrder.h"
#include "level/uMap.h"
#include "scenes/uEditorMenu.h"
#include "scenes/uHelpPage.h"
#include "scenes/uNotice.h"
#include "scenes/uSolvedPanel.h"
#include "shell/uZenGL.h"

namespace {

// One update, used to turn ticks into time.
constexpr int32_t kTickMs = 15;

std::string LevelFile(const TEditor& e) { return e.History->Document().FileName; }

void LevelSolved(TEditor& e, int32_t tick) {
  TPuzzlePlay& p = *e.Player;
  TSolvedPlay play;
  play.FileName = LevelFile(e);
  play.Ticks = tick;
  // Only presses recorded up to the solving tick count; later ones are left out.
  play.Presses = PressesUpTo(e.Map->Presses.Recorded, tick).size();
  play.Hints = p.Hint.Taken;
  // Only the level of its file counts, as it is there: a level changed
  // since, or never saved, is not the puzzle the progress names.
  play.Counted = !play.FileName.empty() && !HasUnsavedChanges(e);
  if (play.Counted) p.Progress.MarkSolved(play.FileName);
  p.Last = play;
  // The panel waits kPanelDelay updates instead of showing at once.
  p.PanelIn = TPuzzlePlay::kPanelDelay;
  for (const auto& listener : p.OnSolved)
    if (listener) listener(play);
}

void ShowPanel(TEditor& e) {
  TPuzzlePlay& p = *e.Player;
  // Empty when no unsolved entry follows; the panel then gets no next choice and a line saying all
  // are solved.
  const std::string next = NextUnsolved(PuzzleEntries(), p.Progress, p.Last.FileName);
  // Play stops before opening, and a failed open leaves the level as it was, with a notice.
  p.Panel->OnNext = [&e, next] {
    e.Map->Playing = false;
    if (!OpenLevel(e, next)) e.Notice->Show("Не удалось открыть " + LevelEntryName(next));
  };
  p.Panel->OnAgain = [&e] {
    e.Deselect();
    e.Map->Playing = false;
    // Stopping first means Play starts the level again from the start.
    e.Map->Play();
  };
  p.Panel->OnClose = nullptr;
  p.Panel->OnKeep = [&e] { KeepSolution(e); };
  p.Panel->Show(SolvedLines(p.Last, !next.empty()), !next.empty(), CanKeepSolution(e));
  e.Overlay = p.Panel;
}

}  // namespace

void StartPuzzlePlay(TEditor& e) {
  e.Player = new TPuzzlePlay();
  e.Player->Panel = new TSolvedPanel(kSolvedPanelOrigin.X, kSolvedPanelOrigin.Y, &e);
  e.Player->Help = new THelpPage(kHelpOrigin.X, kHelpOrigin.Y, &e);
  e.Map->SolvedCheck.OnSolved = [&e](int32_t tick) { LevelSolved(e, tick); };
  AddHintButton(e);
}

void EndPuzzlePlay(TEditor& e) {
  e.Map->SolvedCheck.OnSolved = nullptr;
  delete e.Player->Panel;
  delete e.Player->Help;
  delete e.Player;
  e.Player = nullptr;
}

void PuzzlePlayTick(TEditor& e) {
  TPuzzlePlay& p = *e.Player;
  HintTick(e);
  if (key_Press(K_H)) AskHint(e);
  // A negative PanelIn means no panel is pending.
  if (p.PanelIn < 0) return;
  // Stopped, or played again, before the panel came: it is not wanted.
  if (!e.Map->Playing || !e.Map->SolvedCheck.Solved) {
    p.PanelIn = -1;
    return;
  }
  // With PanelIn at 3, two updates bring it to 2 and 1 and return; the third reaches 0 and shows
  // the panel.
  if (--p.PanelIn > 0) return;
  p.PanelIn = -1;
  ShowPanel(e);
}

void PuzzleAfterUpdate(TEditor& e) {
  ProofTick(e);
  ShowHintButton(e);
}

std::string PlayTimeText(int32_t ticks) {
  // The value is rounded to the nearest tenth of a second: 160 ticks is 2400 ms, and (2400 + 50) /
  // 100 = 24 tenths, shown as "2,4 с".
  const int64_t tenths = (static_cast<int64_t>(ticks) * kTickMs + 50) / 100;
  char text[64];
  // Under a minute it shows seconds with a decimal comma. From a minute up it shows minutes and
  // whole seconds: 4000 ticks gives 600 tenths, shown as "1 мин 00 с".
  if (tenths < 600)
    std::snprintf(text, sizeof text, "%lld,%lld с", static_cast<long long>(tenths / 10),
                  static_cast<long long>(tenths % 10));
  else
    std::snprintf(text, sizeof text, "%lld мин %02lld с", static_cast<long long>(tenths / 600),
                  static_cast<long long>(tenths / 10 % 60));
  return text;
}

std::vector<std::string> SolvedLines(const TSolvedPlay& play, bool hasNext) {
  std::vector<std::string> lines = {"Время: " + PlayTimeText(play.Ticks),
                                    "Нажатий кнопок: " + std::to_string(play.Presses)};
  if (play.Hints > 0) lines.push_back("Подсказок: " + std::to_string(play.Hints));
  if (!play.Counted)
    lines.push_back(play.FileName.empty() ? "Уровень не сохранен и не засчитан" : "Уровень изменен и не засчитан");
  if (!hasNext) lines.push_back("Все уровни пройдены!");
  return lines;
}

bool PlayFirstUnsolved(TEditor& e) {
  const std::vector<std::string> order = PuzzleEntries();
  // The menu closes even when nothing can be opened.
  e.EditorMenu->Visible = false;
  if (order.empty()) {
    e.Notice->Show("Уровней с целями нет");
    return false;
  }
  std::string name = NextUnsolved(order, e.Player->Progress, "");
  if (name.empty()) {
    // With every level solved, the first entry opens again.
    name = order.front();
    e.Notice->Show("Все уровни пройдены!");
  }
  return OpenLevel(e, name);
}

void ShowHelp(TEditor& e) {
  e.Player->Help->Visible = true;
  e.Overlay = e.Player->Help;
}
