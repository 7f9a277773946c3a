// What a level asks of the player: its name, a one-line task, the goals that
// make it solved, and a stored solution (the turn presses of a solved play).
// Plain data kept by the map. Goals and presses name objects and ropes by
// pointer, as ropes name their objects; the level file holds indices.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TMapObj;
class TRope;

// The numbers are the level file's condition codes.
enum class TGoalKind : int32_t {
  BombExplodes = 1,
  BombDoesNotExplode = 2,
  RopeBurns = 3,
  RopeDoesNotBurn = 4,
  ObjectRestsIn = 5,  // comes to rest inside the area
  ObjectStaysIn = 6,  // never leaves the area
};
constexpr int32_t kFirstGoalKind = 1, kLastGoalKind = 6;

// "Must" goals are events to reach; the others must hold for the whole play.
bool IsMustGoal(TGoalKind kind);
bool IsRopeGoal(TGoalKind kind);
bool IsBombGoal(TGoalKind kind);
bool IsAreaGoal(TGoalKind kind);

// A rectangle of the field in map pixels: top-left corner and size.
struct TGoalArea {
  int32_t X = 0, Y = 0, W = 0, H = 0;
  // Edges count as inside.
  bool Contains(float x, float y) const;
  bool operator==(const TGoalArea& o) const { return X == o.X && Y == o.Y && W == o.W && H == o.H; }
};

struct TLevelGoal {
  TGoalKind Kind = TGoalKind::BombExplodes;
  TMapObj* Obj = nullptr;  // bomb and area goals; not owned
  TRope* Rope = nullptr;   // rope goals; not owned
  TGoalArea Area;          // area goals
};

// The two turn buttons of an interactive object.
constexpr int32_t kTurnLeft = 0;   // left of the object, turns it by +15 degrees
constexpr int32_t kTurnRight = 1;  // right of the object, by -15 degrees

// One press of a turn button during play. Play's own first step is tick 1.
struct TTurnPress {
  TMapObj* Obj = nullptr;  // not owned
  int32_t Button = kTurnLeft;
  int32_t Tick = 1;
};

struct TPuzzle {
  std::string Name;  // UTF-8, one line; empty: none
  std::string Task;  // UTF-8, one line; empty: none
  std::vector<TLevelGoal> Goals;
  std::vector<TTurnPress> Solution;  // in the order pressed

  // Nothing to store: the level's file is then exactly its objects and ropes.
  bool Empty() const { return Name.empty() && Task.empty() && Goals.empty() && Solution.empty(); }
  void Clear();
  // Drops the goals and presses that name what is being deleted; true when
  // any goal went.
  bool Forget(const TMapObj* obj);
  bool Forget(const TRope* rope);
};

// The presses of a play up to and including tick: what a solution solved at
// that tick is made of.
std::vector<TTurnPress> PressesUpTo(const std::vector<TTurnPress>& presses, int32_t tick);
