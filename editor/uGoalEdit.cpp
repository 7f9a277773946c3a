/*
 * Reads and edits the single goal the editor shows for a level object or rope, working directly on
 * map.Puzzle.Goals. GoalKindsOf chooses the pair of kinds a thing offers, and it rejects anything
 * missing from the map's Ropes or Obj lists. GoalIndexOf finds the first goal of either kind that
 * names the thing, and GoalChoiceOf and SetGoalChoice build on both. SetGoalChoice erases a goal,
 * retypes it in place, or appends a new one; a new area goal gets DefaultArea, the object's turned
 * extent widened outward to the grid.
 */
#include "editor/uGoalEdit.h"

#include <algorithm>
#include <cmath>

#include "level/uMap.h"
#include "level/uMapObj.h"
#include "objects/uBomb.h"
#include "objects/uRope.h"

namespace {

// Compares pointers, reading Rope or Obj according to the kind, so a match in the pointer the kind
// does not use never counts.
bool Names(const TLevelGoal& g, const TMapObjProt* thing) {
  return IsRopeGoal(g.Kind) ? static_cast<const TMapObjProt*>(g.Rope) == thing
                            : static_cast<const TMapObjProt*>(g.Obj) == thing;
}

// FloorTo and CeilTo round v down or up to a multiple of cell. For v=37.5 and cell=10, FloorTo
// gives 30 and CeilTo gives 40. cell must not be zero.
int32_t FloorTo(double v, int32_t cell) { return cell * static_cast<int32_t>(std::floor(v / cell)); }
int32_t CeilTo(double v, int32_t cell) { return cell * static_cast<int32_t>(std::ceil(v / cell)); }

// [lo, hi] kept inside [0, limit], unless that leaves it no size.
void KeepInside(int32_t* lo, int32_t* hi, int32_t limit) {
  // If clamping leaves no size (an object wholly off the field), the range is kept unclamped.
  const int32_t l = std::max(*lo, 0), h = std::min(*hi, limit);
  if (h > l) {
    *lo = l;
    *hi = h;
  }
}

}  // namespace

bool GoalKindsOf(const TMap& map, const TMapObjProt* thing, TGoalKinds* kinds) {
  if (thing == nullptr) return false;
  // The membership test rejects a tool's prototype, which is a rope but not in map.Ropes.
  if (const auto* rope = dynamic_cast<const TRope*>(thing)) {
    if (std::find(map.Ropes.begin(), map.Ropes.end(), rope) == map.Ropes.end()) return false;
    *kinds = {TGoalKind::RopeBurns, TGoalKind::RopeDoesNotBurn};
    return true;
  }
  const auto* obj = dynamic_cast<const TMapObj*>(thing);
  if (obj == nullptr || std::find(map.Obj.begin(), map.Obj.end(), obj) == map.Obj.end()) return false;
  // A bomb is also a TMapObj, so it gets the bomb kinds here and never the area kinds.
  if (dynamic_cast<const TBomb*>(obj) != nullptr)
    *kinds = {TGoalKind::BombExplodes, TGoalKind::BombDoesNotExplode};
  else
    *kinds = {TGoalKind::ObjectRestsIn, TGoalKind::ObjectStaysIn};
  return true;
}

int32_t GoalIndexOf(const TMap& map, const TMapObjProt* thing) {
  TGoalKinds kinds;
  if (!GoalKindsOf(map, thing, &kinds)) return -1;
  const std::vector<TLevelGoal>& goals = map.Puzzle.Goals;
  // Only the first goal of either kind naming the thing is found; later ones stay untouched.
  for (size_t i = 0; i < goals.size(); ++i)
    if ((goals[i].Kind == kinds.Must || goals[i].Kind == kinds.MustNot) && Names(goals[i], thing))
      return static_cast<int32_t>(i);
  return -1;
}

TGoalChoice GoalChoiceOf(const TMap& map, const TMapObjProt* thing) {
  const int32_t i = GoalIndexOf(map, thing);
  if (i < 0) return TGoalChoice::None;
  return IsMustGoal(map.Puzzle.Goals[static_cast<size_t>(i)].Kind) ? TGoalChoice::Must : TGoalChoice::MustNot;
}

bool SetGoalChoice(TMap& map, TMapObjProt* thing, TGoalChoice choice, int32_t cell) {
  TGoalKinds kinds;
  if (!GoalKindsOf(map, thing, &kinds)) return false;
  std::vector<TLevelGoal>& goals = map.Puzzle.Goals;
  const int32_t at = GoalIndexOf(map, thing);
  if (choice == TGoalChoice::None) {
    if (at < 0) return false;
    // Erasing shifts every later goal down one place, which renumbers them on the card.
    goals.erase(goals.begin() + at);
    return true;
  }
  const TGoalKind kind = choice == TGoalChoice::Must ? kinds.Must : kinds.MustNot;
  if (at >= 0) {
    TLevelGoal& g = goals[static_cast<size_t>(at)];
    // Same kind as before: nothing changes, so false.
    if (g.Kind == kind) return false;
    g.Kind = kind;
    return true;
  }
  TLevelGoal g;
  g.Kind = kind;
  if (IsRopeGoal(kind)) {
    // This cast holds because rope kinds come only from a successful cast to TRope in GoalKindsOf.
    g.Rope = static_cast<TRope*>(thing);
  } else {
    g.Obj = static_cast<TMapObj*>(thing);
    // Only area kinds set Area; bomb goals keep the default.
    if (IsAreaGoal(kind)) g.Area = DefaultArea(map, *g.Obj, cell);
  }
  goals.push_back(g);
  return true;
}

TGoalChoice NextGoalChoice(TGoalChoice choice) {
  switch (choice) {
    case TGoalChoice::None: return TGoalChoice::Must;
    case TGoalChoice::Must: return TGoalChoice::MustNot;
    case TGoalChoice::MustNot: break;
  }
  return TGoalChoice::None;
}

TGoalArea DefaultArea(const TMap& map, const TMapObj& obj, int32_t cell) {
  // Half the extent of the turned object along each axis.
  constexpr double kDegree = 3.14159265358979323846 / 180.0;
  const double c = std::fabs(std::cos(obj.Angle * kDegree)), s = std::fabs(std::sin(obj.Angle * kDegree));
  // Half extents of the turned box. For W=100 and H=20: at 0 degrees hw=50 and hh=10; at 90
  // degrees hw=10 and hh=50.
  const double hw = (c * obj.W + s * obj.H) / 2, hh = (s * obj.W + c * obj.H) / 2;
  // Example with X=200, hw=50 and cell=20: left is floor(150/20)*20-20=120, and right is
  // ceil(250/20)*20+20=280.
  int32_t left = FloorTo(obj.X - hw, cell) - cell, right = CeilTo(obj.X + hw, cell) + cell;
  int32_t top = FloorTo(obj.Y - hh, cell) - cell, bottom = CeilTo(obj.Y + hh, cell) + cell;
  KeepInside(&left, &right, map.MapW);
  KeepInside(&top, &bottom, map.MapH);
  return TGoalArea{left, top, right - left, bottom - top};
}
