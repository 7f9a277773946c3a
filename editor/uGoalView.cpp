#include "editor/uGoalView.h"

#include <algorithm>

#include "level/uMap.h"
#include "level/uMapObj.h"
#include "level/uUtf8.h"
#include "objects/uRope.h"
#include "scenes/uTextPlate.h"
#include "toolkit/uMeForm.h"

namespace {

constexpr float kPad = 8;
constexpr float kRow = 19;
constexpr float kGapAfterTask = 6;
constexpr float kDotIndent = 22;  // a goal's words start right of its mark
constexpr uint32_t kMarkEdgeColor = 0x202020;
constexpr uint32_t kMarkTextColor = 0x050505;
constexpr uint8_t kFrameAlpha = 230;
// A mark stands at the object's top right corner, no further than this from
// its centre, so it stays beside a long plank's middle.
constexpr float kMarkReach = 22;
constexpr float kMarkStep = 2 * kMarkRadius + 2;  // a second goal on the same thing

// What an area goal asks to be moved, in the accusative, by look.
const char* const kLookNouns[13] = {"предмет", "доску", "блок", "длинную доску", "большой шар", "шар", "малый шар",
                                    "веревку", "бомбу", "лазер", "столб", "ящик", "колесо"};

bool HasPuzzle(const TMap& map) {
  return !map.Puzzle.Name.empty() || !map.Puzzle.Task.empty() || !map.Puzzle.Goals.empty();
}

float Width(const std::string& text) { return text_GetWidth(MenuFont, text.c_str(), 0.0f); }

// The longest head of text, by whole characters, that fits width; at least one character.
size_t FittingBytes(const std::string& text, float width) {
  size_t fit = 0;
  for (size_t at = 0; at < text.size();) {
    const size_t n = std::max<size_t>(1, Utf8CharLength(text, at));
    if (fit > 0 && Width(text.substr(0, at + n)) > width) break;
    at += n;
    fit = at;
  }
  return fit;
}

// Lines cut to at most max, the last one ending in "..." when some were left out.
std::vector<std::string> AtMost(std::vector<std::string> lines, size_t max, float width) {
  if (lines.size() <= max) return lines;
  lines.resize(max);
  if (max == 0) return lines;
  std::string& last = lines.back();
  while (!last.empty() && Width(last + "...") > width) last.resize(FittingBytes(last, Width(last) - 1));
  last += "...";
  return lines;
}

struct TCardText {
  std::vector<std::string> Name, Task;
  std::vector<std::vector<std::string>> Goals;
  std::string More;  // how many goals did not fit, when some did not
};

float CardHeight(const TCardText& t) {
  size_t rows = t.Name.size() + t.Task.size() + (t.More.empty() ? 0 : 1);
  for (const auto& g : t.Goals) rows += g.size();
  const bool gap = !t.Task.empty() && (!t.Goals.empty() || !t.More.empty());
  return 2 * kPad + kRow * static_cast<float>(rows) + (gap ? kGapAfterTask : 0);
}

// Wraps the card's texts, cutting the task first, then the goals, to the card's room.
TCardText CardText(const TMap& map, float top) {
  const float textW = kCardW - 2 * kPad;
  TCardText t;
  t.Name = AtMost(WrapText(map.Puzzle.Name, textW), 2, textW);
  t.Task = WrapText(map.Puzzle.Task, textW);
  for (size_t i = 0; i < map.Puzzle.Goals.size(); ++i)
    t.Goals.push_back(WrapText(GoalWords(map, i), textW - kDotIndent));
  // A level with a stored solution keeps a row below the card for its proof.
  const float bottom = kCardBottom - (map.Puzzle.Solution.empty() ? 0 : kCardFootRoom);
  const size_t room = static_cast<size_t>(std::max(0.0f, bottom - top - 2 * kPad - kGapAfterTask) / kRow);
  size_t goalRows = 0;
  for (const auto& g : t.Goals) goalRows += g.size();
  // The task keeps two lines at least; goals that do not fit then go.
  const size_t used = t.Name.size() + goalRows;
  const size_t taskRoom = std::max(room > used ? room - used : 0, std::min<size_t>(2, t.Task.size()));
  t.Task = AtMost(t.Task, taskRoom, textW);
  const size_t all = t.Goals.size();
  while (!t.Goals.empty() && CardHeight(t) > bottom - top) {
    t.Goals.pop_back();
    t.More = "и еще целей: " + std::to_string(all - t.Goals.size());
  }
  return t;
}

struct TMark {
  float X, Y;
  TGoalState State;
  size_t Number;
};

// Discs, then edges, then numbers: the engine draws like things together.
void DrawMarks(const std::vector<TMark>& marks) {
  for (const TMark& m : marks) pr2d_Circle(m.X, m.Y, kMarkRadius, GoalColor(m.State), 255, 24, PR2D_FILL);
  for (const TMark& m : marks) pr2d_Circle(m.X, m.Y, kMarkRadius, kMarkEdgeColor, 255, 24, 0);
  for (const TMark& m : marks)
    text_DrawEx(MenuFont, m.X, m.Y, 1.0f, 0.0f, std::to_string(m.Number).c_str(), 255, kMarkTextColor,
                TEXT_HALIGN_CENTER | TEXT_VALIGN_CENTER);
}

// The centre of obj on screen, in its play pose while playing.
void CentreOf(const TMap& map, const TMapObj& obj, float* x, float* y) {
  if (map.Playing && map.World) {
    *x = obj.WorldX - static_cast<float>(obj.DX);
    *y = obj.WorldY - static_cast<float>(obj.DY);
  } else {
    *x = static_cast<float>(map.MapX + obj.X);
    *y = static_cast<float>(map.MapY + obj.Y);
  }
}

// The middle of rope on screen: of its chain while playing, of its line otherwise.
bool MiddleOf(const TMap& map, const TRope& rope, float* x, float* y) {
  if (map.Playing && map.World && !rope.Segments.empty()) {
    const b2Vec2 p = rope.Segments[rope.Segments.size() / 2]->GetPosition();
    *x = static_cast<float>(map.MapX) + p.x;
    *y = static_cast<float>(map.MapY) + p.y;
    return true;
  }
  if (!rope.ObjA || !rope.ObjB) return false;
  *x = static_cast<float>(map.MapX) + (rope.AX() + rope.BX()) / 2.0f;
  *y = static_cast<float>(map.MapY) + (rope.AY() + rope.BY()) / 2.0f;
  return true;
}

// The thing goal i names, for counting the marks before its own.
const void* Named(const TLevelGoal& g) {
  return IsRopeGoal(g.Kind) ? static_cast<const void*>(g.Rope) : static_cast<const void*>(g.Obj);
}

}  // namespace

TGoalState ShownGoalState(const TMap& map, size_t i) {
  if (!map.Playing || i >= map.SolvedCheck.States.size()) return TGoalState::Pending;
  return map.SolvedCheck.States[i];
}

uint32_t GoalColor(TGoalState state) {
  switch (state) {
    case TGoalState::Met: return kGoalMetColor;
    case TGoalState::Broken: return kGoalBrokenColor;
    case TGoalState::Pending: break;
  }
  return kGoalWaitingColor;
}

std::string GoalWords(const TMap& map, size_t i) {
  const TLevelGoal& g = map.Puzzle.Goals.at(i);
  const int32_t look = g.Obj && g.Obj->DrawRect ? g.Obj->DrawRect->Id : 0;
  const std::string noun = kLookNouns[look >= 0 && look <= 12 ? look : 0];
  switch (g.Kind) {
    case TGoalKind::BombExplodes: return "Взорвать бомбу";
    case TGoalKind::BombDoesNotExplode: return "Не взорвать бомбу";
    case TGoalKind::RopeBurns: return "Пережечь веревку";
    case TGoalKind::RopeDoesNotBurn: return "Не пережечь веревку";
    case TGoalKind::ObjectRestsIn: return "Уложить " + noun + " в рамку";
    case TGoalKind::ObjectStaysIn: return "Не выпустить " + noun + " из рамки";
  }
  return "";
}

std::vector<std::string> WrapText(const std::string& text, float width) {
  std::vector<std::string> lines;
  std::string line;
  size_t at = 0;
  while (at < text.size()) {
    const size_t space = text.find(' ', at);
    std::string word = text.substr(at, space == std::string::npos ? std::string::npos : space - at);
    at = space == std::string::npos ? text.size() : space + 1;
    if (word.empty()) continue;
    if (!line.empty() && Width(line + " " + word) <= width) {
      line += " " + word;
      continue;
    }
    if (!line.empty()) lines.push_back(line);
    // A word wider than a line goes in pieces.
    while (Width(word) > width) {
      const size_t n = FittingBytes(word, width);
      lines.push_back(word.substr(0, n));
      word.erase(0, n);
    }
    line = word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

float DrawPuzzleCard(const TMap& map, float top) {
  if (!HasPuzzle(map)) return top;
  const TCardText t = CardText(map, top);
  DrawTextPlate(zglTRect{kCardX, top, kCardW, CardHeight(t)});
  const float left = kCardX + kPad;
  const float goalsTop = top + kPad + kRow / 2 + kRow * static_cast<float>(t.Name.size() + t.Task.size()) +
                         (!t.Task.empty() && (!t.Goals.empty() || !t.More.empty()) ? kGapAfterTask : 0);
  std::vector<TMark> marks;
  float y = goalsTop;
  for (size_t i = 0; i < t.Goals.size(); ++i) {
    marks.push_back({left + kMarkRadius, y, ShownGoalState(map, i), i + 1});
    y += kRow * static_cast<float>(t.Goals[i].size());
  }
  DrawMarks(marks);
  y = top + kPad + kRow / 2;
  for (const std::string& line : t.Name) {
    DrawPlateText(line, kCardX + kCardW / 2, y, kPlateTitleColor);
    y += kRow;
  }
  for (const std::string& line : t.Task) {
    DrawPlateTextFrom(line, left, y, kPlateTextColor);
    y += kRow;
  }
  y = goalsTop;
  for (const std::vector<std::string>& goal : t.Goals) {
    for (const std::string& line : goal) {
      DrawPlateTextFrom(line, left + kDotIndent, y, kPlateTextColor);
      y += kRow;
    }
  }
  if (!t.More.empty()) DrawPlateTextFrom(t.More, left + kDotIndent, y, kPlateQuietColor);
  return top + CardHeight(t);
}

void DrawGoalAreas(const TMap& map) {
  std::vector<TMark> marks;
  for (size_t i = 0; i < map.Puzzle.Goals.size(); ++i) {
    const TLevelGoal& g = map.Puzzle.Goals[i];
    if (!IsAreaGoal(g.Kind)) continue;
    const uint32_t color = GoalColor(ShownGoalState(map, i));
    const float x = static_cast<float>(map.MapX) + static_cast<float>(g.Area.X);
    const float y = static_cast<float>(map.MapY) + static_cast<float>(g.Area.Y);
    const float w = static_cast<float>(g.Area.W), h = static_cast<float>(g.Area.H);
    // Two pixels wide, inward, so the frame's edge is the area's.
    pr2d_Rect(x, y, w, h, color, kFrameAlpha, 0);
    if (w > 2 && h > 2) pr2d_Rect(x + 1, y + 1, w - 2, h - 2, color, kFrameAlpha, 0);
    marks.push_back({x, y, ShownGoalState(map, i), i + 1});
  }
  DrawMarks(marks);
}

bool GoalMarkAt(const TMap& map, size_t i, float* x, float* y) {
  const TLevelGoal& g = map.Puzzle.Goals.at(i);
  const void* named = Named(g);
  if (named == nullptr) return false;
  float reachX = kMarkReach, reachY = kMarkReach;
  if (IsRopeGoal(g.Kind)) {
    if (!MiddleOf(map, *g.Rope, x, y)) return false;
    reachX = reachY = 16;  // beside the rope's picture
  } else {
    CentreOf(map, *g.Obj, x, y);
    reachX = std::min(kMarkReach, g.Obj->W / 2.0f);
    reachY = std::min(kMarkReach, g.Obj->H / 2.0f);
  }
  size_t before = 0;
  for (size_t k = 0; k < i; ++k) before += Named(map.Puzzle.Goals[k]) == named;
  *x += reachX + kMarkStep * static_cast<float>(before);
  *y -= reachY;
  return true;
}

void DrawGoalMarks(const TMap& map) {
  std::vector<TMark> marks;
  for (size_t i = 0; i < map.Puzzle.Goals.size(); ++i) {
    float x, y;
    if (GoalMarkAt(map, i, &x, &y)) marks.push_back({x, y, ShownGoalState(map, i), i + 1});
  }
  DrawMarks(marks);
}

