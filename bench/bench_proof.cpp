// What proving a stored solution costs (the editor and the level list prove a
// level once per change of its bytes, a slice of ticks per update): the
// largest shipped level played by its solution until solved, and the stress
// level given a goal its presses never meet, so the proof plays its whole
// minute. ticks: the ticks one proof plays; the time per tick is what one
// slice of the editor's update spends per tick.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "StressLevel.h"
#include "level/uLevelProof.h"
#include "level/uMap.h"
#include "level/uMapFile.h"
#include "level/uMapObj.h"
#include "objects/uBomb.h"
#include "shell/uTrace.h"
#include "toolkit/uMeForm.h"

namespace {

std::vector<uint8_t> ShippedLevel(const char* name) {
  std::ifstream in(std::string(SOURCE_DIR) + "/data/level/" + name, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stress level with one interactive laser box pressed at tick 10, and a
// goal far out of anything's reach: a ball that must come to rest in a
// corner it never reaches.
std::vector<uint8_t> StressWithSolution() {
  TTraceSilence quiet;
  TMap map(35);
  BuildStressLevel(map, 1);
  TMapObj* pressed = nullptr;
  TMapObj* ball = nullptr;
  for (TMapObj* o : map.Obj) {
    if (!pressed && o->DrawRect->Id == 9) pressed = o;
    if (!ball && o->DrawRect->Id == 5 && o->Dynamic) ball = o;
  }
  pressed->Interactive = true;
  TLevelGoal goal;
  goal.Kind = TGoalKind::ObjectRestsIn;
  goal.Obj = ball;
  goal.Area = {560, 0, 40, 40};
  map.Puzzle.Goals.push_back(goal);
  map.Puzzle.Solution.push_back({pressed, kTurnLeft, 10});
  return EncodeLevel(map);
}

void Prove(benchmark::State& state, const std::vector<uint8_t>& level) {
  int32_t ticks = 0;
  bool solved = false;
  std::chrono::duration<double, std::micro> playing{0};
  for (auto _ : state) {
    TSolutionProver prover(level);
    const auto start = std::chrono::steady_clock::now();
    while (!prover.Advance(kProofTicks)) {
    }
    playing += std::chrono::steady_clock::now() - start;
    ticks = prover.Played();
    solved = prover.Result().Solved;
  }
  state.counters["ticks"] = ticks;
  state.counters["solved"] = solved ? 1 : 0;
  state.counters["us_per_tick"] = playing.count() / (static_cast<double>(ticks) * static_cast<double>(state.iterations()));
}

void BM_ProveLargestShipped(benchmark::State& state) { Prove(state, ShippedLevel("1012.map")); }
BENCHMARK(BM_ProveLargestShipped)->Unit(benchmark::kMillisecond);

void BM_ProveStressLevel(benchmark::State& state) { Prove(state, StressWithSolution()); }
BENCHMARK(BM_ProveStressLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

// The first slice of a proof: reading the level and building its world.
void BM_ProofStartStress(benchmark::State& state) {
  const std::vector<uint8_t> level = StressWithSolution();
  for (auto _ : state) {
    TSolutionProver prover(level);
    benchmark::DoNotOptimize(prover.Played());
  }
}
BENCHMARK(BM_ProofStartStress)->Unit(benchmark::kMillisecond);

}  // namespace
