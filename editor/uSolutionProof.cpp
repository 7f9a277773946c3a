/*
 * Keeps a solved play's turn presses as the level's solution and tracks whether the stored
 * solution still solves the level. ProofTick runs each update: it counts how long the editor's
 * level bytes have stayed unchanged, then, outside play, asks the proof cache for the list's
 * levels while the list is open, or for the editor's level once settled, and gives the cache a
 * time-bounded slice of work. EditorProofState and DrawProofLine read the cache's answer for the
 * current bytes, and CanKeepSolution uses it to refuse rewriting a saved level whose solution
 * holds.
 */
#include "editor/uSolutionProof.h"

#include <climits>

#include "editor/uEditHistory.h"
#include "editor/uEditor.h"
#include "editor/uGoalView.h"
#include "editor/uLevelDocument.h"
#include "editor/uPuzzlePlay.h"
#include "level/uMap.h"
#include "level/uMapFile.h"
#include "scenes/uLevelMenu.h"
#include "scenes/uLevelPreview.h"
#include "scenes/uNotice.h"
#include "scenes/uSolvedPanel.h"
#include "scenes/uTextPlate.h"
#include "shell/uZenGL.h"

namespace {

// The proof line's plate sits kLineGap below the goal card and is kLineH tall.
constexpr float kLineGap = 4;
constexpr float kLineH = 22;

// Equal only with the same count and each press matching in object, button and tick, in order.
bool SamePresses(const std::vector<TTurnPress>& a, const std::vector<TTurnPress>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].Obj != b[i].Obj || a[i].Button != b[i].Button || a[i].Tick != b[i].Tick) return false;
  return true;
}

// The list counts as open only while it is the front overlay and visible.
bool ListOpen(const TEditor& e) { return e.LevelMenu && e.Overlay == e.LevelMenu && e.LevelMenu->Visible; }

// The list's levels: the one under the mouse first, then, while few answers
// are kept, the next one not yet proved.
void WantListed(TProofCache& cache, const TLevelMenu& list) {
  if (const TLevelPreview* hovered = list.HoveredPreview())
    if (hovered->HasSolution && hovered->Bytes) cache.Want(*hovered->Bytes);
  // Past the hovered level, at most one unproved preview is asked for per update, and none while
  // the cache is busy or half full.
  if (cache.Busy() || cache.KnownCount() >= TProofCache::kKept / 2) return;
  for (const TLevelPreview& p : list.Previews) {
    if (p.HasSolution && p.Bytes && cache.Lookup(*p.Bytes) == TProofState::Unknown) {
      cache.Want(*p.Bytes);
      return;
    }
  }
}

}  // namespace

bool HasStoredSolution(const TMap& map) { return !map.Puzzle.Goals.empty() && !map.Puzzle.Solution.empty(); }

bool CanKeepSolution(const TEditor& e) {
  const TMap& map = *e.Map;
  if (!map.SolvedCheck.Solved) return false;
  // Presses after the solving tick are not part of the solution.
  const std::vector<TTurnPress> played = PressesUpTo(map.Presses.Recorded, map.SolvedCheck.SolvedTick);
  if (played.empty() || SamePresses(played, map.Puzzle.Solution)) return false;
  // A saved level whose solution holds is a player's to solve, not to rewrite:
  // its panel stays as it is.
  const TProofState proof = EditorProofState(e);
  return HasUnsavedChanges(e) || proof == TProofState::NoSolution || proof == TProofState::Unproven;
}

bool KeepSolution(TEditor& e) {
  if (!CanKeepSolution(e)) return false;
  // Whatever is pending is a step of its own; the solution is the next one.
  e.History->Record(LevelSnapshot(*e.Map), false);
  e.History->EndGesture();
  if (!e.Map->KeepPlayedSolution()) return false;
  e.History->Record(LevelSnapshot(*e.Map), false);
  e.History->EndGesture();
  e.Notice->Show("Решение записано в уровень");
  return true;
}

bool SolvedPanelKeys(TEditor& e) {
  if (!key_Press(K_K) || e.Overlay != e.Player->Panel) return false;
  return e.Player->Panel->Choose(TSolvedPanel::kKeep);
}

void ProofTick(TEditor& e) {
  TProofWatch& w = e.Player->Proof;
  const TLevelBytes& now = e.History->Level();
  // Any change restarts the count, and Still stops at kSettleTicks. After an edit, ten unchanged
  // updates bring Still to 10, and the level is then wanted.
  if (now != w.Seen) {
    w.Seen = now;
    w.Still = 0;
  } else if (w.Still < TProofWatch::kSettleTicks) {
    ++w.Still;
  }
  // Play has the frame to itself.
  if (e.Map->Playing) return;
  if (ListOpen(e))
    WantListed(w.Cache, *e.LevelMenu);
  else if (w.Still >= TProofWatch::kSettleTicks && HasStoredSolution(*e.Map))
    w.Cache.Want(now);
  w.Cache.Work(INT32_MAX, TProofWatch::kSliceBudget);
}

TProofState EditorProofState(const TEditor& e) {
  if (!HasStoredSolution(*e.Map)) return TProofState::NoSolution;
  // Answers are keyed by the current level bytes, so one found for earlier bytes does not apply.
  return e.Player->Proof.Cache.Lookup(e.History->Level());
}

void DrawProofLine(const TEditor& e, float CardBottom) {
  if (e.Map->Playing) return;
  const TProofState state = EditorProofState(e);
  if (state == TProofState::NoSolution) return;
  const zglTRect plate{kCardX, CardBottom + kLineGap, kCardW, kLineH};
  DrawTextPlate(plate);
  DrawPlateText(ProofText(state), plate.X + plate.W / 2, plate.Y + plate.H / 2, ProofColor(state));
}
