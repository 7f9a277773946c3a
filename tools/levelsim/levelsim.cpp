// levelsim: plays a level file headless and prints what happened as JSON lines.
//
//   levelsim FILE [--ticks N] [--cycles N] [--beams] [--click X,Y@T]... [--press O:B@T]...
//                 [--solution] [--expect OUTCOME]...
//
// --cycles plays the level N times over (stop, then play again from the
// editing poses), as a user does; only the last run is reported.
//
// --click presses the mouse at a screen point in tick T; --press presses
// object O's turn button B ("left", +15 degrees, or "right") in tick T, as a
// stored solution is pressed; --solution presses the level's stored solution.
// Every press made is reported ("event":"press").
//
// A level with goals reports each goal's changes ("event":"goal", with its
// state: "met", "pending" or "broken") and "solved" with its tick, then at the
// end one line per goal and one {"solved":...} line.
//
// --expect states an outcome in the terms the runner prints, and is checked
// against the last run: "bomb N lit", "bomb N gone", "rope N burnt" (object
// and rope numbers as printed), "object N below y V", "object N above y V",
// "object N left of x V", "object N right of x V" (the final pose, map
// pixels, strictly beyond V), "solved" (the level's goals, at any tick);
// "not " before any of them turns it round. Each
// prints one line {"expect":...,"met":...} at the end, and the exit status is
// 1 when any is not met (2 stays for bad arguments and unreadable files).
//
// Runs the very map, objects and play tick the game runs, on a do-nothing
// engine. Standard output carries only JSON; the map's trace lines go to
// standard error.
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "level/uMap.h"
#include "level/uMapObj.h"
#include "level/uPuzzleText.h"
#include "level/uWorld.h"
#include "objects/uBomb.h"
#include "objects/uLazer.h"
#include "objects/uRope.h"
#include "shell/uNullEngine.h"
#include "shell/uZenGL.h"
#include "toolkit/uMeForm.h"

namespace {

struct Click {
  int32_t x, y;
  long tick;
};

// One stated outcome.
struct Expect {
  enum What { BombLit, BombGone, RopeBurnt, Below, Above, LeftOf, RightOf, Solved };
  std::string text;
  bool negated = false;
  What what = BombGone;
  long index = 0;
  double value = 0;
};

struct Options {
  std::string file;
  long ticks = 600;
  long cycles = 1;
  bool beams = false;
  std::vector<Click> clicks;
  std::vector<TPressRecordRaw> presses;
  bool solution = false;
  std::vector<Expect> expects;
};

[[noreturn]] void Fail(const std::string& message) {
  fprintf(stderr, "levelsim: %s\n", message.c_str());
  exit(2);
}

bool ParseLong(const char* s, long& out) {
  if (!s || !*s) return false;
  errno = 0;
  char* end = nullptr;
  long v = strtol(s, &end, 10);
  if (errno || *end) return false;
  out = v;
  return true;
}

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') i++;
    size_t j = i;
    while (j < text.size() && text[j] != ' ') j++;
    if (j > i) out.push_back(text.substr(i, j - i));
    i = j;
  }
  return out;
}

Expect ParseExpect(const std::string& text) {
  Expect e;
  e.text = text;
  std::vector<std::string> w = Words(text);
  if (!w.empty() && w[0] == "not") {
    e.negated = true;
    w.erase(w.begin());
  }
  const std::string bad = "--expect \"" + text +
                          "\" is not one of: bomb N lit|gone, rope N burnt, object N below|above y V, "
                          "object N left|right of x V, solved, each perhaps after \"not\"";
  // Lower-case words, numbers and single blanks only: the text is echoed into JSON as it stands.
  for (char c : text)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' || c == '-')) Fail(bad);
  if (w.size() == 1 && w[0] == "solved") {
    e.what = Expect::Solved;
    return e;
  }
  if (w.size() < 3 || !ParseLong(w[1].c_str(), e.index) || e.index < 0) Fail(bad);
  if (w[0] == "bomb" && w.size() == 3 && (w[2] == "lit" || w[2] == "gone")) {
    e.what = w[2] == "lit" ? Expect::BombLit : Expect::BombGone;
    return e;
  }
  if (w[0] == "rope" && w.size() == 3 && w[2] == "burnt") {
    e.what = Expect::RopeBurnt;
    return e;
  }
  long v = 0;
  if (w[0] != "object" || !ParseLong(w.back().c_str(), v) || std::labs(v) > 100000) Fail(bad);
  e.value = static_cast<double>(v);
  if (w.size() == 5 && w[3] == "y" && (w[2] == "below" || w[2] == "above")) {
    e.what = w[2] == "below" ? Expect::Below : Expect::Above;
    return e;
  }
  if (w.size() == 6 && w[3] == "of" && w[4] == "x" && (w[2] == "left" || w[2] == "right")) {
    e.what = w[2] == "left" ? Expect::LeftOf : Expect::RightOf;
    return e;
  }
  Fail(bad);
}

Options ParseArgs(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i];
    if (a == "--ticks") {
      if (i + 1 >= argc || !ParseLong(argv[i + 1], o.ticks) || o.ticks < 1 || o.ticks > 10000000)
        Fail("--ticks wants a whole number from 1 to 10000000");
      i++;
    } else if (a == "--cycles") {
      if (i + 1 >= argc || !ParseLong(argv[i + 1], o.cycles) || o.cycles < 1 || o.cycles > 1000)
        Fail("--cycles wants a whole number from 1 to 1000");
      i++;
    } else if (a == "--beams") {
      o.beams = true;
    } else if (a == "--click") {
      if (i + 1 >= argc) Fail("--click wants X,Y@T");
      std::string v = argv[++i];
      size_t comma = v.find(','), at = v.find('@');
      long x, y, t;
      if (comma == std::string::npos || at == std::string::npos || at < comma ||
          !ParseLong(v.substr(0, comma).c_str(), x) || !ParseLong(v.substr(comma + 1, at - comma - 1).c_str(), y) ||
          !ParseLong(v.substr(at + 1).c_str(), t) || t < 1 || std::labs(x) > 100000 || std::labs(y) > 100000)
        Fail("--click wants X,Y@T with whole numbers and T from 1");
      o.clicks.push_back({static_cast<int32_t>(x), static_cast<int32_t>(y), t});
    } else if (a == "--press") {
      TPressRecordRaw p;
      if (i + 1 >= argc || !ParsePressText(argv[i + 1], &p) || p.Tick > 10000000)
        Fail("--press wants O:left@T or O:right@T with an object from 0 and T from 1");
      o.presses.push_back(p);
      i++;
    } else if (a == "--solution") {
      o.solution = true;
    } else if (a == "--expect") {
      if (i + 1 >= argc) Fail("--expect wants an outcome such as \"bomb 3 gone\"");
      o.expects.push_back(ParseExpect(argv[++i]));
    } else if (!a.empty() && a[0] == '-') {
      Fail("unknown option " + a);
    } else if (o.file.empty()) {
      o.file = a;
    } else {
      Fail("one level file only");
    }
  }
  if (o.file.empty())
    Fail("usage: levelsim FILE [--ticks N] [--cycles N] [--beams] [--click X,Y@T]... [--press O:B@T]... "
         "[--solution] [--expect OUTCOME]...");
  return o;
}

const char* KindOf(const TMapObj* o) {
  if (dynamic_cast<const TLazerBox*>(o)) return "LAZBOX";
  if (dynamic_cast<const TBomb*>(o)) return "BOOMBA";
  return "MAPOBJ";
}

std::string Num(double v) {
  if (!std::isfinite(v)) return "null";
  char buf[64];
  snprintf(buf, sizeof buf, "%.4f", v);
  // Trim trailing zeros for readable, stable output.
  std::string s(buf);
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

struct BombState {
  bool lit = false, exploding = false, alive = false;
  uint8_t pulse = 0;
};

struct Pose {
  double x = 0, y = 0, angle = 0;
  bool known = false;
};

}  // namespace

int main(int argc, char** argv) {
  Options opt = ParseArgs(argc, argv);

  // JSON keeps the real standard output; everything the map traces goes to stderr.
  int jsonFd = dup(1);
  if (jsonFd < 0 || dup2(2, 1) < 0) Fail("cannot set up standard output");
  FILE* json = fdopen(jsonFd, "w");
  if (!json) Fail("cannot set up standard output");

  BindNullEngine();
  LoadGuiResources();
  TMap map(35);
  if (access(opt.file.c_str(), R_OK) != 0) Fail("cannot read " + opt.file + ": " + strerror(errno));
  if (!map.Load(opt.file)) Fail("cannot load " + opt.file);

  std::vector<BombState> bombs(map.Obj.size());
  std::vector<Pose> poses(map.Obj.size());
  std::vector<std::vector<bool>> segEnabled(map.Ropes.size());
  // What the last run's events said, for --expect.
  std::vector<bool> everLit(map.Obj.size()), everGone(map.Obj.size()), burnt(map.Ropes.size());

  for (const Expect& e : opt.expects) {
    if (e.what == Expect::Solved) continue;
    const bool rope = e.what == Expect::RopeBurnt;
    const size_t count = rope ? map.Ropes.size() : map.Obj.size();
    if (static_cast<size_t>(e.index) >= count)
      Fail("--expect \"" + e.text + "\": the level has no " + (rope ? "rope " : "object ") + std::to_string(e.index));
    if ((e.what == Expect::BombLit || e.what == Expect::BombGone) && !dynamic_cast<TBomb*>(map.Obj[e.index]))
      Fail("--expect \"" + e.text + "\": object " + std::to_string(e.index) + " is not a bomb");
  }

  // The presses to make in every run: the stored solution's, then --press's.
  std::vector<TTurnPress> presses;
  if (opt.solution) presses = map.Puzzle.Solution;
  for (const TPressRecordRaw& p : opt.presses) {
    if (static_cast<size_t>(p.Object) >= map.Obj.size())
      Fail("--press " + PressText(p) + ": the level has no object " + std::to_string(p.Object));
    presses.push_back({map.Obj[static_cast<size_t>(p.Object)], p.Button, p.Tick});
  }
  auto indexOf = [&map](const TMapObj* o) {
    for (size_t i = 0; i < map.Obj.size(); i++)
      if (map.Obj[i] == o) return i;
    return map.Obj.size();
  };
  const char* const stateNames[] = {"pending", "met", "broken"};
  std::vector<TGoalState> goalStates;
  size_t pressesSeen = 0;
  bool solvedSeen = false;

  auto clicksAt = [&](long tick) {
    for (const Click& c : opt.clicks)
      if (c.tick == tick) return &c;
    return static_cast<const Click*>(nullptr);
  };

  auto observe = [&](long tick) {
    for (size_t i = 0; i < map.Obj.size(); i++) {
      TMapObj* o = map.Obj[i];
      if (o->Body) {
        b2Vec2 p = o->Body->GetPosition();
        poses[i] = {p.x, p.y, o->Body->GetAngle() * kRadToDeg, true};
      }
      TBomb* b = dynamic_cast<TBomb*>(o);
      if (!b) continue;
      BombState& s = bombs[i];
      if (b->Lit && !s.lit) {
        fprintf(json, "{\"tick\":%ld,\"event\":\"lit\",\"object\":%zu}\n", tick, i);
        everLit[i] = true;
      }
      if (b->Exploding && !s.exploding)
        fprintf(json, "{\"tick\":%ld,\"event\":\"ignite\",\"object\":%zu}\n", tick, i);
      // A pulse resets the countdown to 4 from 0.
      if (b->Exploding && s.exploding && b->Pulse == 4 && s.pulse == 0 && b->Alive)
        fprintf(json, "{\"tick\":%ld,\"event\":\"pulse\",\"object\":%zu,\"radius\":%s}\n", tick, i,
                Num(b->Blast.Radius).c_str());
      if (!b->Alive && s.alive) {
        fprintf(json, "{\"tick\":%ld,\"event\":\"gone\",\"object\":%zu}\n", tick, i);
        everGone[i] = true;
      }
      s = {b->Lit, b->Exploding, b->Alive, b->Pulse};
    }
    for (size_t r = 0; r < map.Ropes.size(); r++) {
      TRope* rope = map.Ropes[r];
      std::vector<bool>& was = segEnabled[r];
      if (was.size() != rope->Segments.size()) was.assign(rope->Segments.size(), true);
      for (size_t k = 0; k < rope->Segments.size(); k++) {
        bool on = rope->Segments[k]->IsEnabled();
        // A burn is the segment that went out hot; Cut switches off the cooler rest.
        if (was[k] && !on && k < rope->Heat.size() && rope->Heat[k] > 240) {
          fprintf(json, "{\"tick\":%ld,\"event\":\"burn\",\"rope\":%zu,\"segment\":%zu}\n", tick, r, k);
          burnt[r] = true;
        }
        was[k] = on;
      }
    }
    const std::vector<TTurnPress>& made = map.Presses.Recorded;
    for (; pressesSeen < made.size(); pressesSeen++)
      fprintf(json, "{\"tick\":%d,\"event\":\"press\",\"object\":%zu,\"button\":\"%s\"}\n", made[pressesSeen].Tick,
              indexOf(made[pressesSeen].Obj), made[pressesSeen].Button == kTurnLeft ? "left" : "right");
    const std::vector<TGoalState>& states = map.SolvedCheck.States;
    for (size_t g = 0; g < states.size(); g++) {
      // Every goal starts pending; only changes are news.
      const TGoalState was = g < goalStates.size() ? goalStates[g] : TGoalState::Pending;
      if (states[g] != was)
        fprintf(json, "{\"tick\":%ld,\"event\":\"goal\",\"goal\":%zu,\"state\":\"%s\"}\n", tick, g,
                stateNames[static_cast<int>(states[g])]);
    }
    goalStates = states;
    if (map.SolvedCheck.Solved && !solvedSeen) {
      fprintf(json, "{\"tick\":%d,\"event\":\"solved\"}\n", map.SolvedCheck.SolvedTick);
      solvedSeen = true;
    }
    if (opt.beams && map.World) {
      for (size_t l = 0; l < map.World->Lazers.size(); l++) {
        const TLazer* lz = map.World->Lazers[l];
        std::string pts = "[" + Num(lz->Origin.x) + "," + Num(lz->Origin.y) + "]";
        for (const b2Vec2& p : lz->Points) pts += ",[" + Num(p.x) + "," + Num(p.y) + "]";
        fprintf(json, "{\"tick\":%ld,\"beam\":%zu,\"points\":[%s]}\n", tick, l, pts.c_str());
      }
    }
  };

  // Earlier runs: the same clicks, nothing reported, then stop.
  for (long cycle = 1; cycle < opt.cycles; cycle++) {
    for (long tick = 1; tick <= opt.ticks; tick++) {
      const Click* k = clicksAt(tick);
      NullEngineMouse(k ? k->x : 0, k ? k->y : 0, k != nullptr);
      if (tick == 1)
        map.PlayReplaying(presses);
      else
        map.Step();
      mouse_ClearState();
    }
    map.Playing = false;
  }

  // Tick 1 is the step that Play runs itself.
  const Click* c = clicksAt(1);
  NullEngineMouse(c ? c->x : 0, c ? c->y : 0, c != nullptr);
  for (size_t i = 0; i < map.Obj.size(); i++) {
    TBomb* b = dynamic_cast<TBomb*>(map.Obj[i]);
    if (b) bombs[i].alive = true;  // Play brings every bomb to life
  }
  map.PlayReplaying(presses);
  mouse_ClearState();
  observe(1);
  for (long tick = 2; tick <= opt.ticks; tick++) {
    c = clicksAt(tick);
    NullEngineMouse(c ? c->x : 0, c ? c->y : 0, c != nullptr);
    map.Step();
    mouse_ClearState();
    observe(tick);
  }

  std::vector<Pose> finals(map.Obj.size());
  for (size_t i = 0; i < map.Obj.size(); i++) {
    TMapObj* o = map.Obj[i];
    Pose p = poses[i];
    if (!p.known) p = {static_cast<double>(o->X), static_cast<double>(o->Y), static_cast<double>(o->Angle), true};
    fprintf(json, "{\"object\":%zu,\"kind\":\"%s\",\"x\":%s,\"y\":%s,\"angle\":%s", i, KindOf(o), Num(p.x).c_str(),
            Num(p.y).c_str(), Num(p.angle).c_str());
    finals[i] = p;
    if (const TBomb* b = dynamic_cast<const TBomb*>(o)) fprintf(json, ",\"alive\":%s", b->Alive ? "true" : "false");
    fprintf(json, "}\n");
  }
  for (size_t r = 0; r < map.Ropes.size(); r++) {
    const TRope* rope = map.Ropes[r];
    size_t active = 0;
    for (b2Body* s : rope->Segments) active += s->IsEnabled();
    fprintf(json, "{\"rope\":%zu,\"segments\":%zu,\"active\":%zu}\n", r, rope->Segments.size(), active);
  }
  for (size_t g = 0; g < map.Puzzle.Goals.size(); g++) {
    const TLevelGoal& goal = map.Puzzle.Goals[g];
    TGoalRecordRaw raw;
    raw.Condition = static_cast<int32_t>(goal.Kind);
    raw.Area = goal.Area;
    if (IsRopeGoal(goal.Kind)) {
      for (size_t r = 0; r < map.Ropes.size(); r++)
        if (map.Ropes[r] == goal.Rope) raw.Index = static_cast<int32_t>(r);
    } else {
      raw.Index = static_cast<int32_t>(indexOf(goal.Obj));
    }
    const TGoalState state = g < goalStates.size() ? goalStates[g] : TGoalState::Pending;
    fprintf(json, "{\"goal\":%zu,\"what\":\"%s\",\"state\":\"%s\"}\n", g, GoalText(raw).c_str(),
            stateNames[static_cast<int>(state)]);
  }
  if (!map.Puzzle.Goals.empty()) {
    if (map.SolvedCheck.Solved)
      fprintf(json, "{\"solved\":true,\"tick\":%d}\n", map.SolvedCheck.SolvedTick);
    else
      fprintf(json, "{\"solved\":false}\n");
  }
  bool allMet = true;
  for (const Expect& e : opt.expects) {
    const size_t n = static_cast<size_t>(e.index);
    bool met = false;
    switch (e.what) {
      case Expect::Solved: met = map.SolvedCheck.Solved; break;
      case Expect::BombLit: met = everLit[n]; break;
      case Expect::BombGone: met = everGone[n]; break;
      case Expect::RopeBurnt: met = burnt[n]; break;
      // Compared as printed, so a line read off the output checks the same way.
      case Expect::Below: met = std::stod(Num(finals[n].y)) > e.value; break;
      case Expect::Above: met = std::stod(Num(finals[n].y)) < e.value; break;
      case Expect::LeftOf: met = std::stod(Num(finals[n].x)) < e.value; break;
      case Expect::RightOf: met = std::stod(Num(finals[n].x)) > e.value; break;
    }
    if (e.negated) met = !met;
    allMet = allMet && met;
    fprintf(json, "{\"expect\":\"%s\",\"met\":%s}\n", e.text.c_str(), met ? "true" : "false");
  }
  fflush(json);
  return allMet ? 0 : 1;
}
