/*
 * Tracks each goal's state across play ticks and decides when a level is solved or failed. Start
 * sizes States and InsideTicks to the goals, and Reset clears everything. Tick updates the states
 * from bombs, ropes and body positions, then sets Solved or Failed with the tick. Tick restarts
 * itself when the number of goals no longer matches States.
 */
#include "level/uSolvedCheck.h"

#include <box2d/box2d.h>

#include "level/uMapObj.h"
#include "objects/uBomb.h"
#include "objects/uRope.h"

namespace {

bool Exploded(const TMapObj* obj) {
  // Anything that is not a bomb, including null, never counts as exploded.
  const auto* bomb = dynamic_cast<const TBomb*>(obj);
  return bomb != nullptr && bomb->Exploding;
}

bool BurntThrough(const TRope* rope) {
  if (rope == nullptr) return false;
  for (size_t k = 0; k < rope->Segments.size(); ++k)
    if (SegmentBurntThrough(*rope, k)) return true;
  return false;
}

bool Inside(const TMapObj* obj, const TGoalArea& area) {
  // An object without a body, such as an exploded bomb, is outside every area.
  if (obj == nullptr || obj->Body == nullptr) return false;
  const b2Vec2 p = obj->Body->GetPosition();
  return area.Contains(p.x, p.y);
}

}  // namespace

bool HasMustGoal(const TPuzzle& puzzle) {
  for (const TLevelGoal& g : puzzle.Goals)
    if (IsMustGoal(g.Kind)) return true;
  return false;
}

void TSolvedCheck::Start(const TPuzzle& puzzle) {
  Reset();
  States.assign(puzzle.Goals.size(), TGoalState::Pending);
  InsideTicks.assign(puzzle.Goals.size(), 0);
}

void TSolvedCheck::Reset() {
  Solved = false;
  SolvedTick = 0;
  Failed = false;
  FailedTick = 0;
  States.clear();
  InsideTicks.clear();
}

void TSolvedCheck::Tick(const TPuzzle& puzzle, int32_t tick, bool stepped) {
  // Once solved, the states stay as they were at the solving tick.
  if (Solved || puzzle.Goals.empty()) return;
  if (States.size() != puzzle.Goals.size()) Start(puzzle);

  bool allMustMet = true, anyBroken = false;
  for (size_t i = 0; i < puzzle.Goals.size(); ++i) {
    const TLevelGoal& g = puzzle.Goals[i];
    TGoalState& state = States[i];
    // Events stay once they happened; a broken goal stays broken.
    if (state == TGoalState::Broken) {
      anyBroken = true;
      continue;
    }
    switch (g.Kind) {
      case TGoalKind::BombExplodes:
        // These cases only ever set Met, so an explosion or a burn-through stays met once seen.
        if (Exploded(g.Obj)) state = TGoalState::Met;
        break;
      case TGoalKind::BombDoesNotExplode:
        // A "must not" goal is Met while it holds and turns Broken once violated; from then on the
        // check above skips it.
        state = Exploded(g.Obj) ? TGoalState::Broken : TGoalState::Met;
        break;
      case TGoalKind::RopeBurns:
        if (BurntThrough(g.Rope)) state = TGoalState::Met;
        break;
      case TGoalKind::RopeDoesNotBurn:
        state = BurntThrough(g.Rope) ? TGoalState::Broken : TGoalState::Met;
        break;
      case TGoalKind::ObjectRestsIn:
        // Leaving the area resets the run, while a paused tick inside keeps it. With kRestTicks at
        // 67, 66 stepped ticks inside plus one pause still leave the goal pending.
        if (!Inside(g.Obj, g.Area))
          InsideTicks[i] = 0;
        else if (stepped)
          ++InsideTicks[i];
        state = InsideTicks[i] >= kRestTicks ? TGoalState::Met : TGoalState::Pending;
        break;
      case TGoalKind::ObjectStaysIn:
        state = Inside(g.Obj, g.Area) ? TGoalState::Met : TGoalState::Broken;
        break;
    }
    if (state == TGoalState::Broken) anyBroken = true;
    if (IsMustGoal(g.Kind) && state != TGoalState::Met) allMustMet = false;
  }

  // FailedTick keeps the first tick in which any goal broke.
  if (anyBroken && !Failed) {
    Failed = true;
    FailedTick = tick;
  }
  // Failed blocks solving for the rest of the play. Without any must goal, allMustMet would hold
  // with nothing met.
  if (!Failed && allMustMet && HasMustGoal(puzzle)) {
    Solved = true;
    SolvedTick = tick;
    if (OnSolved) OnSolved(tick);
  }
}
