/*
 * Classifies goal kinds and keeps a puzzle's goals and stored presses in step with deletions.
 * Goals and presses hold raw pointers, and Forget removes entries by comparing those pointers
 * only.
 */
#include "level/uPuzzle.h"

#include <algorithm>

bool IsMustGoal(TGoalKind kind) {
  return kind == TGoalKind::BombExplodes || kind == TGoalKind::RopeBurns || kind == TGoalKind::ObjectRestsIn;
}

bool IsRopeGoal(TGoalKind kind) { return kind == TGoalKind::RopeBurns || kind == TGoalKind::RopeDoesNotBurn; }

bool IsBombGoal(TGoalKind kind) {
  return kind == TGoalKind::BombExplodes || kind == TGoalKind::BombDoesNotExplode;
}

bool IsAreaGoal(TGoalKind kind) { return kind == TGoalKind::ObjectRestsIn || kind == TGoalKind::ObjectStaysIn; }

bool TGoalArea::Contains(float x, float y) const {
  // In doubles: a corner far out plus a size must not overflow or round.
  const double left = X, top = Y, right = left + W, bottom = top + H;
  return x >= left && x <= right && y >= top && y <= bottom;
}

void TPuzzle::Clear() {
  Name.clear();
  Task.clear();
  Goals.clear();
  Solution.clear();
}

bool TPuzzle::Forget(const TMapObj* obj) {
  const size_t goals = Goals.size();
  Goals.erase(std::remove_if(Goals.begin(), Goals.end(),
                             [obj](const TLevelGoal& g) { return !IsRopeGoal(g.Kind) && g.Obj == obj; }),
              Goals.end());
  // Presses naming the object are dropped too, but only lost goals make the result true.
  Solution.erase(std::remove_if(Solution.begin(), Solution.end(), [obj](const TTurnPress& p) { return p.Obj == obj; }),
                 Solution.end());
  return Goals.size() != goals;
}

bool TPuzzle::Forget(const TRope* rope) {
  const size_t goals = Goals.size();
  Goals.erase(std::remove_if(Goals.begin(), Goals.end(),
                             [rope](const TLevelGoal& g) { return IsRopeGoal(g.Kind) && g.Rope == rope; }),
              Goals.end());
  return Goals.size() != goals;
}

std::vector<TTurnPress> PressesUpTo(const std::vector<TTurnPress>& presses, int32_t tick) {
  std::vector<TTurnPress> out;
  for (const TTurnPress& p : presses)
    if (p.Tick <= tick) out.push_back(p);
  return out;
}
