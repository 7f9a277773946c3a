// What a level with goals shows over the editor, while editing and while
// playing: a card right of the field, below the options, with the level's
// name, its task and its goals, each numbered; a frame on the field for each
// goal's area; and on each object or rope a goal names, a small round mark
// with the goal's number. While playing, the goals' colours say how they
// stand: waiting, met, or (a "must not" goal) broken. A level with no name,
// task or goal draws nothing of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "level/uSolvedCheck.h"
#include "shell/uZenGL.h"

class TMap;

// The card's column: under the option buttons, clear of the field's dots.
constexpr float kCardX = 836, kCardTop = 556, kCardW = 178;
// The lowest the card reaches (what does not fit is cut, with "...").
constexpr float kCardBottom = 762;
// Kept free under the card of a level with a stored solution, for its proof.
constexpr float kCardFootRoom = 26;

constexpr uint32_t kGoalWaitingColor = 0xF0B030;
constexpr uint32_t kGoalMetColor = 0x3CC85A;
constexpr uint32_t kGoalBrokenColor = 0xE04848;
constexpr float kMarkRadius = 9;

// How goal i stands as shown: its state while playing, waiting otherwise.
TGoalState ShownGoalState(const TMap& map, size_t i);
uint32_t GoalColor(TGoalState state);
// A goal in a few words, for the card.
std::string GoalWords(const TMap& map, size_t i);

// The text cut into lines no wider than width, between words where it can
// and inside a word (never inside a character) where one word is wider.
std::vector<std::string> WrapText(const std::string& text, float width);

// The card, put at top, answering where it ends on screen (top for a level
// that draws no card); the frames of the goals' areas (under the objects);
// the marks on what the goals name (over them).
float DrawPuzzleCard(const TMap& map, float top = kCardTop);
void DrawGoalAreas(const TMap& map);
void DrawGoalMarks(const TMap& map);

// The screen point where goal i's mark stands, and whether it has one (a
// goal naming nothing has none).
bool GoalMarkAt(const TMap& map, size_t i, float* x, float* y);

