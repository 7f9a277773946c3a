// The undo history on the stress level (150 objects, 50 ropes): what a
// snapshot costs each editing tick, what recording and undoing a step cost,
// and the memory 500 steps take.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "QuietStdout.h"
#include "StressLevel.h"
#include "editor/uEditHistory.h"
#include "level/uMap.h"
#include "level/uMapFile.h"
#include "level/uMapObj.h"

namespace {

constexpr int kSteps = 500;

// One edit of the kinds a user makes, by step number: moves, turns, resizes
// and option toggles of single objects, and now and then a delete (the object
// with its ropes) and a placed copy.
void Edit(TMap& map, int step) {
  const size_t n = map.Obj.size();
  TMapObj* o = map.Obj[static_cast<size_t>(step * 37) % n];
  switch (step % 10) {
    case 0: case 1: case 2: o->X = (o->X + 35) % 595; break;
    case 3: case 4: o->Angle += 15; break;
    case 5: o->Resize(8, 0); break;
    case 6: o->Dynamic = !o->Dynamic; break;
    case 7: o->Interactive = !o->Interactive; break;
    case 8: map.DeleteObj(o); break;
    default: map.Obj.push_back(new TMapObj(static_cast<const TMapObj*>(o))); break;
  }
}

// Every editing tick takes one snapshot to see whether the level changed.
void BM_LevelSnapshot(benchmark::State& state) {
  TMap map(35);
  BuildStressLevel(map, 1);
  for (auto _ : state) benchmark::DoNotOptimize(LevelSnapshot(map));
  state.counters["bytes"] = static_cast<double>(LevelSnapshot(map).size());
}
BENCHMARK(BM_LevelSnapshot)->Unit(benchmark::kMicrosecond);

// 500 edits, each snapshotted and recorded as a step.
void BM_Record500Steps(benchmark::State& state) {
  size_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TMap map(35);
    BuildStressLevel(map, 1);
    TEditHistory history;
    history.Reset(LevelSnapshot(map), EmptyDocument());
    state.ResumeTiming();
    for (int i = 0; i < kSteps; i++) {
      Edit(map, i);
      history.Record(LevelSnapshot(map), false);
    }
    bytes = history.MemoryBytes();
  }
  state.counters["history_kb"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_Record500Steps)->Unit(benchmark::kMillisecond);

// One undo as the editor does it: the step back, then the level loaded.
void BM_UndoStep(benchmark::State& state) {
  QuietStdout quiet;
  TMap map(35);
  BuildStressLevel(map, 1);
  TEditHistory history;
  history.Reset(LevelSnapshot(map), EmptyDocument());
  for (int i = 0; i < kSteps; i++) {
    Edit(map, i);
    history.Record(LevelSnapshot(map), false);
  }
  for (auto _ : state) {
    if (!history.Undo()) {
      state.PauseTiming();
      while (history.Redo()) {
      }
      state.ResumeTiming();
      continue;
    }
    LoadLevelBytes(map, history.Level());
  }
}
BENCHMARK(BM_UndoStep)->Unit(benchmark::kMicrosecond);

}  // namespace

void PrintHistoryFigures() {
  size_t snapshot = 0, held = 0, wholeHeld = 0;
  {
    QuietStdout quiet;
    TMap map(35);
    BuildStressLevel(map, 1);
    snapshot = LevelSnapshot(map).size();
    TEditHistory history;
    history.Reset(LevelSnapshot(map), EmptyDocument());
    for (int i = 0; i < kSteps; i++) {
      Edit(map, i);
      history.Record(LevelSnapshot(map), false);
    }
    held = history.MemoryBytes();
    // The worst case: every step replaces the whole level ("Новый", opening).
    TEditHistory whole;
    const TLevelBytes full = LevelSnapshot(map), empty;
    whole.Reset(full, EmptyDocument());
    for (int i = 0; i < kSteps; i++) whole.Record(i % 2 ? full : empty, false);
    wholeHeld = whole.MemoryBytes();
  }
  printf("undo_history: stress level snapshot %zu bytes; %d mixed steps hold %.1f kB (%.0f bytes a step), "
         "%d whole-level steps hold %.1f kB; %d full snapshots would be %.1f kB\n",
         snapshot, kSteps, static_cast<double>(held) / 1024.0, static_cast<double>(held - snapshot) / kSteps, kSteps, static_cast<double>(wholeHeld) / 1024.0, kSteps,
         static_cast<double>(kSteps * snapshot) / 1024.0);
}
