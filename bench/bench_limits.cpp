// limits_bench: what a play tick costs against the number of objects and
// ropes, laid out as levels are and in the arrangements that cost the most,
// to choose the level's limits by. Prints one line per level: its objects,
// ropes and bodies, the time to start play (bodies, joints and the first
// tick), and the mean, the 95th percentile and the slowest of the ticks that
// follow, and the most contacts the world held. Times are the thread's CPU
// time, which other work on a busy machine disturbs far less than the time
// on the clock, each figure the best of RUNS.
//
//   limits_bench [TICKS [RUNS [ONLY]]]   300 ticks after the start, 3 runs;
//                                        ONLY: the levels whose name holds it
#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "QuietStdout.h"
#include "StressLevel.h"
#include "level/uMap.h"
#include "level/uLevelLimits.h"
#include "level/uMapFile.h"
#include "level/uMapObj.h"
#include "level/uWorld.h"
#include "objects/uBomb.h"
#include "objects/uLazer.h"
#include "objects/uRope.h"
#include "shell/uNullEngine.h"
#include "toolkit/uMeForm.h"

namespace {

double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

TMapObj* Put(TMap& map, TMapObj* o, int x, int y, int angle, bool dynamic) {
  o->X = x;
  o->Y = y;
  o->Angle = angle;
  o->Dynamic = dynamic;
  map.Obj.push_back(o);
  return o;
}

TMapObj* Box(TMap& map, int x, int y, int angle, bool dynamic) {
  return Put(map, new TMapObj(map.DrawRects[1], new TShapeRect(26, 70)), x, y, angle, dynamic);
}

// Every object dynamic and on one spot: every pair touches, the most contacts
// a number of objects can make. Planks, a bomb and a laser box in every ten.
void Pile(TMap& map, int objects) {
  for (int i = 0; i < objects; i++) {
    if (i % 10 == 8)
      Put(map, new TBomb(map.DrawRects[8], new TShapeCircle(30)), 300, 300, 0, true);
    else if (i % 10 == 9)
      Put(map, new TLazerBox(map.DrawRects[9], new TShapeRect(40, 20)), 300, 300, (i * 15) % 360, true);
    else
      Box(map, 300, 300, (i * 15) % 180, true);
  }
}

// Ropes of the most segments a rope can have, all along one line between two
// static posts, through a pile of dynamic planks: every segment's box overlaps
// the same segment's of every other rope, and the middle ones every plank.
void RopePile(TMap& map, int ropes, int planks) {
  TMapObj* a = Box(map, 0, 0, 0, false);
  TMapObj* b = Box(map, 1000, 1000, 0, false);
  for (int i = 0; i < planks; i++) Box(map, 500, 500, (i * 15) % 180, true);
  for (int i = 0; i < ropes; i++) map.Ropes.push_back(new TRope(map.DrawRects[7], a, b, 0, 0, 0, 0));
}

// As RopePile, the planks replaced by the largest boxes a level may hold, so
// that every box overlaps every segment of every rope.
void GiantPile(TMap& map, int ropes, int boxes) {
  TMapObj* a = Box(map, 0, 0, 0, false);
  TMapObj* b = Box(map, 1000, 1000, 0, false);
  for (int i = 0; i < boxes; i++)
    Put(map, new TMapObj(map.DrawRects[2], new TShapeRect(kMaxLevelSize, kMaxLevelSize)), 500, 500, i % 90, true);
  for (int i = 0; i < ropes; i++) map.Ropes.push_back(new TRope(map.DrawRects[7], a, b, 0, 0, 0, 0));
}

// The stress level with more dynamic blocks in its free rows, up to the
// level's limits: as many objects and ropes as a level may hold, laid out as
// levels are.
void AtTheLimits(TMap& map) {
  BuildStressLevel(map, 1);
  for (size_t i = 0; map.Obj.size() < kMostObjects; i++)
    Put(map, new TMapObj(map.DrawRects[2], new TShapeRect(26, 26)), 35 + 22 * static_cast<int>(i % 25),
        190 + 30 * static_cast<int>(i / 25), 0, true);
}

struct Figures {
  size_t objects = 0, ropes = 0, bodies = 0, contacts = 0;  // contacts: the most at once
  double startMs = 0, meanMs = 0, p95Ms = 0, worstMs = 0;
};

Figures Measure(const std::function<void(TMap&)>& build, int ticks) {
  TMap map(35);
  build(map);
  Figures f;
  f.objects = map.Obj.size();
  f.ropes = map.Ropes.size();
  double t0 = CpuMs();
  map.Play();
  f.startMs = CpuMs() - t0;
  f.bodies = static_cast<size_t>(map.World->Physics->GetBodyCount());
  std::vector<double> ms(static_cast<size_t>(ticks));
  for (double& t : ms) {
    t0 = CpuMs();
    map.Step();
    t = CpuMs() - t0;
    f.contacts = std::max(f.contacts, static_cast<size_t>(map.World->Physics->GetContactCount()));
  }
  double total = 0;
  for (double t : ms) total += t;
  f.meanMs = total / ticks;
  std::sort(ms.begin(), ms.end());
  f.p95Ms = ms[ms.size() * 95 / 100];
  f.worstMs = ms.back();
  return f;
}

const char* g_only = nullptr;  // only the levels whose name holds this

// The best of a few runs for each figure: what the machine's other work adds
// comes on top, never off.
void Row(const char* name, const std::function<void(TMap&)>& build, int ticks, int runs) {
  if (g_only && !std::strstr(name, g_only)) return;
  Figures best;
  for (int i = 0; i < runs; i++) {
    Figures f;
    {
      QuietStdout quiet;
      f = Measure(build, ticks);
    }
    if (i == 0) {
      best = f;
      continue;
    }
    best.startMs = std::min(best.startMs, f.startMs);
    best.meanMs = std::min(best.meanMs, f.meanMs);
    best.p95Ms = std::min(best.p95Ms, f.p95Ms);
    best.worstMs = std::min(best.worstMs, f.worstMs);
  }
  std::printf("%-10s %7zu %6zu %7zu %8zu %9.1f %8.2f %8.2f %8.2f\n", name, best.objects, best.ropes, best.bodies,
              best.contacts, best.startMs, best.meanMs, best.p95Ms, best.worstMs);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const int ticks = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  if (argc > 3) g_only = argv[3];
  BindNullEngine();
  LoadGuiResources();
  std::printf("%d ticks after the start of play, best of %d runs; times in ms\n", ticks, runs);
  std::printf("%-10s %7s %6s %7s %8s %9s %8s %8s %8s\n", "level", "objects", "ropes", "bodies", "contacts", "start",
              "mean", "p95", "worst");
  const int most = static_cast<int>(kMostObjects), ropes = static_cast<int>(kMostRopes);
  for (int copies : {1, 2, 4, 8}) Row("spread", [copies](TMap& m) { BuildStressLevel(m, copies); }, ticks, runs);
  Row("spread", AtTheLimits, ticks, runs);
  for (int n : {100, most, 300, 400}) Row("pile", [n](TMap& m) { Pile(m, n); }, ticks, runs);
  for (int r : {25, ropes, 100}) Row("rope pile", [r](TMap& m) { RopePile(m, r, 20); }, ticks, runs);
  Row("both", [most, ropes](TMap& m) { RopePile(m, ropes, most - 2); }, ticks, runs);
  Row("giant", [most, ropes](TMap& m) { GiantPile(m, ropes, most - 2); }, ticks, runs);
  return 0;
}
