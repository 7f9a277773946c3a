// The puzzle records in words, as the level tools read and write them:
//   a goal:   "bomb 2 must explode", "bomb 2 must not explode",
//             "rope 0 must burn", "rope 0 must not burn",
//             "object 3 must rest in X,Y,W,H", "object 3 must not leave X,Y,W,H"
//             (the area in map pixels: left, top, width, height)
//   a press:  "0:left@40": object 0's left button (+15 degrees) in tick 40;
//             "right" is its other button (-15 degrees)
#pragma once

#include <string>
#include <vector>

#include "level/uPuzzleFile.h"

// "" for a condition that is not a goal kind.
std::string GoalText(const TGoalRecordRaw& goal);
// From the words of GoalText; false when they are not a goal.
bool ParseGoalText(const std::vector<std::string>& words, TGoalRecordRaw* goal);
std::string PressText(const TPressRecordRaw& press);
// False when the text is not a press with a tick from 1 and an object from 0.
bool ParsePressText(const std::string& text, TPressRecordRaw* press);
// Blank-separated words.
std::vector<std::string> SplitWords(const std::string& text);
