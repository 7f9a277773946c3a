// The goal the editor gives one thing of the level: a bomb must explode or
// must not, a rope must burn through or must not, any other object must come
// to rest in an area or must never leave it. The editor shows one goal per
// thing, the first of the kinds that thing offers; other goals a file may give
// it are left as they are. Changes go straight into the map's puzzle, so the
// level's bytes, and with them the undo history, see them.
#pragma once

#include <cstdint>

#include "level/uPuzzle.h"

class TMap;
class TMapObj;
class TMapObjProt;

enum class TGoalChoice { None, Must, MustNot };

// The two kinds a thing can be given.
struct TGoalKinds {
  TGoalKind Must, MustNot;
};

// The kinds thing offers; false when it is no object or rope of the level
// (nothing, or a tool's prototype).
bool GoalKindsOf(const TMap& map, const TMapObjProt* thing, TGoalKinds* kinds);
// Where thing's goal stands in map.Puzzle.Goals, or -1.
int32_t GoalIndexOf(const TMap& map, const TMapObjProt* thing);
TGoalChoice GoalChoiceOf(const TMap& map, const TMapObjProt* thing);

// Gives thing the goal of that choice, None taking it away. A goal that
// changes between "must" and "must not" keeps its place in the list and its
// area; a new area goal gets DefaultArea. False when nothing changed.
bool SetGoalChoice(TMap& map, TMapObjProt* thing, TGoalChoice choice, int32_t cell);
// None, then "must", then "must not", then none again.
TGoalChoice NextGoalChoice(TGoalChoice choice);

// The area a new area goal starts with: the grid cells the object covers, one
// more cell all round, kept inside the field where that leaves it a size.
TGoalArea DefaultArea(const TMap& map, const TMapObj& obj, int32_t cell);
