/*
 * Converts goal and press records to the words the level tools use, and back. GoalText builds a
 * goal from its kind's phrase in kGoalWords, puts the index after the phrase's first word and
 * appends the area. ParseGoalText matches the split words against each kind's phrase in that same
 * shape. A press is written and read as object:button@tick. SplitWords is the tokenizer for both
 * directions.
 */
#include "level/uPuzzleText.h"

#include <cerrno>
#include <cstdlib>

namespace {

// Indexed by condition. Entry 0 holds no phrase, and both users index the table only from
// kFirstGoalKind to kLastGoalKind.
const char* const kGoalWords[] = {"", "bomb must explode", "bomb must not explode", "rope must burn",
                                  "rope must not burn", "object must rest in", "object must not leave"};

bool ParseInt(const std::string& text, int32_t* out) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  // Accepts only a whole decimal that fits in 32 bits. For "12x", end stops at 'x'; "3000000000"
  // parses as a long long but is above INT32_MAX.
  if (*end != '\0' || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
  *out = static_cast<int32_t>(v);
  return true;
}

bool ParseArea(const std::string& text, TGoalArea* area) {
  int32_t v[4];
  size_t at = 0;
  for (int k = 0; k < 4; ++k) {
    // The first three numbers end at a comma and the last at the end of the text. "1,2,3,4" gives
    // 1, 2, 3 and 4; "1,2,3" fails when the third find returns npos.
    const size_t comma = k < 3 ? text.find(',', at) : text.size();
    if (comma == std::string::npos || !ParseInt(text.substr(at, comma - at), &v[k])) return false;
    at = comma + 1;
  }
  *area = {v[0], v[1], v[2], v[3]};
  return true;
}

}  // namespace

std::vector<std::string> SplitWords(const std::string& text) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) i++;
    size_t j = i;
    while (j < text.size() && text[j] != ' ' && text[j] != '\t') j++;
    if (j > i) out.push_back(text.substr(i, j - i));
    i = j;
  }
  return out;
}

std::string GoalText(const TGoalRecordRaw& goal) {
  if (goal.Condition < kFirstGoalKind || goal.Condition > kLastGoalKind) return "";
  const std::vector<std::string> w = SplitWords(kGoalWords[goal.Condition]);
  // For "bomb must explode" with index 2, w is bomb, must and explode, which gives "bomb 2 must
  // explode".
  std::string text = w[0] + " " + std::to_string(goal.Index);
  for (size_t k = 1; k < w.size(); ++k) text += " " + w[k];
  if (IsAreaGoal(static_cast<TGoalKind>(goal.Condition))) {
    const TGoalArea& a = goal.Area;
    text += " " + std::to_string(a.X) + "," + std::to_string(a.Y) + "," + std::to_string(a.W) + "," + std::to_string(a.H);
  }
  return text;
}

bool ParseGoalText(const std::vector<std::string>& words, TGoalRecordRaw* goal) {
  // Every goal text has at least a noun, an index and one more word; each kind's exact count is
  // checked below.
  if (words.size() < 3) return false;
  int32_t index = 0;
  if (!ParseInt(words[1], &index)) return false;
  for (int32_t c = kFirstGoalKind; c <= kLastGoalKind; ++c) {
    const std::vector<std::string> w = SplitWords(kGoalWords[c]);
    const bool area = IsAreaGoal(static_cast<TGoalKind>(c));
    // The kind's words with the index after the first, and the area last.
    if (words.size() != w.size() + 1 + (area ? 1 : 0) || words[0] != w[0]) continue;
    bool same = true;
    // words[1] holds the index, so the kind's k-th word sits at words[k + 1].
    for (size_t k = 1; k < w.size(); ++k) same = same && words[k + 1] == w[k];
    if (!same) continue;
    TGoalRecordRaw g;
    g.Condition = c;
    g.Index = index;
    // Words that match a kind's phrase but carry a bad area fail at once, without trying the later
    // kinds.
    if (area && !ParseArea(words.back(), &g.Area)) return false;
    *goal = g;
    return true;
  }
  return false;
}

std::string PressText(const TPressRecordRaw& press) {
  const std::string button = press.Button == kTurnLeft    ? "left"
                             : press.Button == kTurnRight ? "right"
                                                          : std::to_string(press.Button);
  return std::to_string(press.Object) + ":" + button + "@" + std::to_string(press.Tick);
}

bool ParsePressText(const std::string& text, TPressRecordRaw* press) {
  const size_t colon = text.find(':'), at = text.find('@');
  // Both separators must be present and the colon must come first. In "0:left@40" the button is
  // the text between them, "left".
  if (colon == std::string::npos || at == std::string::npos || at < colon) return false;
  TPressRecordRaw p;
  const std::string button = text.substr(colon + 1, at - colon - 1);
  if (button == "left")
    p.Button = kTurnLeft;
  else if (button == "right")
    p.Button = kTurnRight;
  else
    return false;
  if (!ParseInt(text.substr(0, colon), &p.Object) || p.Object < 0) return false;
  // Everything after '@' is the tick, and it must be at least 1, play's first step.
  if (!ParseInt(text.substr(at + 1), &p.Tick) || p.Tick < 1) return false;
  *press = p;
  return true;
}
