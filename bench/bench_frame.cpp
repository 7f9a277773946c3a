// The editor frame: the whole editor screen with the stress level, drawn
// through the real engine library into an offscreen picture by SDL's software
// renderer: editing with the beams' paths shown (as the editor starts), while
// playing, and editing with the paths hidden (B). Its own binary, since it
// binds the real engine where the tick benchmarks bind the null one.
//
//   frame_bench [--frames N] [--shots DIR] [benchmark options]
//
// A fourth case draws the editor, holding the largest shipped level, with
// the level list of 30 levels shown over it, without and with the preview of
// the hovered entry (the stress level). A fifth draws the stress level with
// a name, a task and goals shown, editing and playing: the card, the areas'
// frames and a mark on each object and rope the goals name. A sixth draws the
// frames as the main loop does, only where they changed: the stress level in
// the editor, idle (every frame is kept), and while it plays.
//
// --frames sets the frames measured per state (300); --shots writes the last frame of each state as
// DIR/frame_editing.bmp, DIR/frame_playing.bmp, DIR/frame_editing_no_paths.bmp, DIR/frame_list.bmp,
// DIR/frame_preview.bmp, DIR/frame_goals_editing.bmp and DIR/frame_goals_playing.bmp, to see what
// was measured (the sixth case's as frame_loop_*.bmp). Ends with three summary lines: the editor and
// the list, the goals, and the loop.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <string>

#include "BenchReport.h"
#include "StressLevel.h"
#include "editor/uEditor.h"
#include "engine/zgl_probes.h"
#include "level/uMap.h"
#include "level/uMapFile.h"
#include "level/uMapObj.h"
#include "objects/uBomb.h"
#include "objects/uRope.h"
#include "scenes/uEditorMenu.h"
#include "scenes/uLevelMenu.h"
#include "shell/uZenGL.h"
#include "toolkit/uMeForm.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;
// Ticks of play before the first measured frame: the beams reach full length
// (15 px a tick) and the pile is moving.
constexpr int kWarmTicks = 120;

// The engine's probes: its offscreen target and its count of render calls.
ZglProbes engine;

TEditor* editor = nullptr;
void DrawEditor() { editor->Draw(); }

// One timer tick, as the shell runs it.
void Tick(TEditor& ed) {
  ed.Update();
  key_ClearState();
  mouse_ClearState();
}

std::string shotsDir;
std::map<std::string, double> renderCalls, redrawnShare;

void SaveShot(const std::string& name) {
  if (shotsDir.empty()) return;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<void*>(engine.zgl_OffscreenPixels()), kWidth, kHeight, 32,
                                                      kWidth * 4, SDL_PIXELFORMAT_RGB888);
  if (!s) return;
  SDL_SaveBMP(s, (shotsDir + "/frame_" + name + ".bmp").c_str());
  SDL_FreeSurface(s);
}

// Times the frames of ed, each after a tick of it when ticking, drawn whole
// or, as the main loop draws them, only where they changed; keeps the render
// calls per frame, the share of the picture drawn and the last frame's
// picture under name.
void MeasureFrames(benchmark::State& state, TEditor& ed, const std::string& name, bool ticking,
                   bool onlyChanges = false) {
  editor = &ed;
  double calls = 0, redrawn = 0;
  if (onlyChanges) engine.zgl_RenderOffscreen();  // the picture the first measured frame is compared with
  for (auto _ : state) {
    if (ticking) Tick(ed);
    const uint64_t shown = engine.zgl_FramesShown();
    auto t0 = std::chrono::steady_clock::now();
    if (onlyChanges)
      engine.zgl_RenderOffscreenChanges();
    else
      engine.zgl_RenderOffscreen();
    auto t1 = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    if (engine.zgl_FramesShown() == shown) continue;  // kept: nothing drawn
    calls += engine.zgl_RenderCallsLastFrame();
    redrawn += static_cast<double>(engine.zgl_RedrawnAreaLastFrame()) / (kWidth * kHeight);
  }
  renderCalls[name] = calls / static_cast<double>(state.iterations());
  redrawnShare[name] = redrawn / static_cast<double>(state.iterations());
  state.counters["render_calls"] = renderCalls[name];
  state.counters["redrawn"] = redrawnShare[name];
  state.counters["objects"] = static_cast<double>(ed.Map->Obj.size());
  SaveShot(name);
  editor = nullptr;
}

// Range 0: editing, the paths shown; 1: playing; 2: editing, the paths hidden.
// Only the frame is timed; while playing, the level ticks between frames
// (untimed) so every frame shows a moving scene. The paths are traced before
// the first measured frame, as after any edit, and not again.
void BM_EditorFrame(benchmark::State& state) {
  const bool playing = state.range(0) == 1;
  auto ed = std::make_unique<TEditor>(0);
  BuildStressLevel(*ed->Map, 1);
  ed->BeamPreview.Shown = state.range(0) != 2;
  ed->BeamPreview.Refresh(*ed->Map);
  if (playing) {
    ed->Map->Play();
    for (int i = 0; i < kWarmTicks; i++) Tick(*ed);
  }
  const char* const names[] = {"editing", "playing", "editing_no_paths"};
  MeasureFrames(state, *ed, names[state.range(0)], playing);
}

// Range 0: the stress level in the editor, unchanged from frame to frame;
// 1: playing it (ticking between frames, untimed, as above). Every frame is
// drawn as the main loop draws it: only where it differs from the last one.
void BM_LoopFrame(benchmark::State& state) {
  const bool playing = state.range(0) == 1;
  auto ed = std::make_unique<TEditor>(0);
  BuildStressLevel(*ed->Map, 1);
  ed->BeamPreview.Refresh(*ed->Map);
  if (playing) {
    ed->Map->Play();
    for (int i = 0; i < kWarmTicks; i++) Tick(*ed);
  }
  MeasureFrames(state, *ed, playing ? "loop_playing" : "loop_idle", playing, true);
}

// Range 0: the list alone; 1: with the preview of its last entry, whose file
// is the stress level, as when the mouse rests on it. The list is read from
// a scratch level folder once, as showing it does; only frames are timed.
void BM_LevelListFrame(benchmark::State& state) {
  const bool preview = state.range(0) != 0;
  namespace fs = std::filesystem;
  const fs::path home = fs::current_path();
  std::string dir = (fs::temp_directory_path() / "frame-bench-XXXXXX").string();
  if (!mkdtemp(dir.data())) {
    state.SkipWithError("no scratch folder");
    return;
  }
  fs::create_directories(fs::path(dir) / "data" / "level");
  auto ed = std::make_unique<TEditor>(0);
  BuildStressLevel(*ed->Map, 1);
  const std::vector<uint8_t> stress = EncodeLevel(*ed->Map);
  ed->Map->New();
  std::vector<fs::path> shipped;
  for (const fs::directory_entry& e : fs::directory_iterator(home / "data" / "level"))
    if (e.path().extension() == ".map") shipped.push_back(e.path());
  std::sort(shipped.begin(), shipped.end());
  // The level behind the list: the largest that ships, as after playing it.
  if (!shipped.empty())
    ed->Map->Load(std::max_element(shipped.begin(), shipped.end(), [](const fs::path& a, const fs::path& b) {
                    return fs::file_size(a) < fs::file_size(b);
                  })->string());
  for (int i = 1; i <= 30; i++) {
    const fs::path to = fs::path(dir) / "data" / "level" / (std::to_string(1000 + i) + ".map");
    if (i == 30 || shipped.empty()) {
      std::ofstream(to, std::ios::binary).write(reinterpret_cast<const char*>(stress.data()),
                                                 static_cast<std::streamsize>(stress.size()));
    } else {
      fs::copy_file(shipped[static_cast<size_t>(i - 1) % shipped.size()], to);
    }
  }
  fs::current_path(dir);
  TLevelMenu list(512, 128, 255, ed.get());
  list.Show(ed->Map, false);
  fs::current_path(home);
  fs::remove_all(dir);
  ed->Overlay = &list;
  TMeFormObject* last = list.Objects.at(29);
  last->Hover = preview;
  last->Fade = preview ? 255 : 0;
  state.counters["levels"] = static_cast<double>(list.Levels.size());
  MeasureFrames(state, *ed, preview ? "preview" : "list", false);
  ed->Overlay = ed->EditorMenu;
}

// Goals of every kind on the stress level: its bombs must explode but the last
// must not, three ropes must burn and one must not, two balls must come to
// rest in areas and a plank must stay in its own.
void AddGoals(TMap& map) {
  TPuzzle& p = map.Puzzle;
  p.Name = "Нагрузка";
  p.Task = "Все цели сразу: бомбы, веревки и рамки на поле, и все видны";
  std::vector<TMapObj*> bombs, balls, planks;
  for (TMapObj* o : map.Obj) {
    if (dynamic_cast<TBomb*>(o)) bombs.push_back(o);
    else if (o->DrawRect->Id == 5) balls.push_back(o);
    else if (o->DrawRect->Id == 1) planks.push_back(o);
  }
  for (size_t i = 0; i < bombs.size(); i++)
    p.Goals.push_back({i + 1 < bombs.size() ? TGoalKind::BombExplodes : TGoalKind::BombDoesNotExplode, bombs[i],
                       nullptr, {}});
  for (size_t i = 0; i < 4 && i < map.Ropes.size(); i++)
    p.Goals.push_back({i < 3 ? TGoalKind::RopeBurns : TGoalKind::RopeDoesNotBurn, nullptr, map.Ropes[i * 10], {}});
  if (balls.size() >= 2) {
    p.Goals.push_back({TGoalKind::ObjectRestsIn, balls[0], nullptr, {35, 560, 140, 100}});
    p.Goals.push_back({TGoalKind::ObjectRestsIn, balls[1], nullptr, {210, 560, 140, 100}});
  }
  if (!planks.empty()) p.Goals.push_back({TGoalKind::ObjectStaysIn, planks[0], nullptr, {0, 420, 600, 260}});
}

// Range 0: editing, the goals shown; 1: playing them, the level ticking
// between frames (untimed) as in the editor frame's playing case.
void BM_GoalsFrame(benchmark::State& state) {
  const bool playing = state.range(0) == 1;
  auto ed = std::make_unique<TEditor>(0);
  BuildStressLevel(*ed->Map, 1);
  AddGoals(*ed->Map);
  state.counters["goals"] = static_cast<double>(ed->Map->Puzzle.Goals.size());
  if (playing) {
    ed->Map->Play();
    for (int i = 0; i < kWarmTicks; i++) Tick(*ed);
  }
  MeasureFrames(state, *ed, playing ? "goals_playing" : "goals_editing", playing);
}

}  // namespace

int main(int argc, char** argv) {
  long frames = 300;
  for (int i = 1; i < argc;) {
    bool shots = strcmp(argv[i], "--shots") == 0, count = strcmp(argv[i], "--frames") == 0;
    if (!(shots || count) || i + 1 >= argc) {
      i++;
      continue;
    }
    if (shots) shotsDir = argv[i + 1];
    if (count) frames = std::max(1L, std::strtol(argv[i + 1], nullptr, 10));
    for (int k = i; k + 2 <= argc; k++) argv[k] = argv[k + 2];
    argc -= 2;
  }
  benchmark::RegisterBenchmark("BM_EditorFrame", BM_EditorFrame)
      ->ArgName("state")
      ->Arg(0)
      ->Arg(1)
      ->Arg(2)
      ->Iterations(frames)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  // Two states each, the same number of frames.
  const auto twoStates = [frames](benchmark::internal::Benchmark* b, const char* name) {
    b->ArgName(name)->Arg(0)->Arg(1)->Iterations(frames)->UseManualTime()->Unit(benchmark::kMillisecond);
  };
  twoStates(benchmark::RegisterBenchmark("BM_GoalsFrame", BM_GoalsFrame), "playing");
  twoStates(benchmark::RegisterBenchmark("BM_LevelListFrame", BM_LevelListFrame), "preview");
  twoStates(benchmark::RegisterBenchmark("BM_LoopFrame", BM_LoopFrame), "playing");
  // Headless whatever the session: the offscreen target needs no display.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  if (!BindEngine("ZenGL.dll", false) || !engine.Bind(EngineLibraryPath("ZenGL.dll"))) {
    fprintf(stderr, "frame_bench: the engine library or its offscreen exports are missing\n");
    return 1;
  }
  if (!engine.zgl_OpenOffscreen(kWidth, kHeight)) return 1;
  zgl_Reg(SYS_DRAW, DrawEditor);
  LoadGuiResources();
  std::map<std::string, double> ms = RunBenchmarksQuietly(argc, argv);
  const std::string suffix = "/iterations:" + std::to_string(frames) + "/manual_time";
  const std::string runs[] = {"BM_EditorFrame/state:0" + suffix, "BM_EditorFrame/state:1" + suffix,
                              "BM_EditorFrame/state:2" + suffix, "BM_LevelListFrame/preview:0" + suffix,
                              "BM_LevelListFrame/preview:1" + suffix, "BM_GoalsFrame/playing:0" + suffix,
                              "BM_GoalsFrame/playing:1" + suffix, "BM_LoopFrame/playing:0" + suffix,
                              "BM_LoopFrame/playing:1" + suffix};
  printf("frame_ms_editing=%.3f frame_ms_playing=%.3f frame_ms_editing_no_paths=%.3f frame_ms_list=%.3f "
         "frame_ms_preview=%.3f render_calls_editing=%.0f render_calls_playing=%.0f render_calls_editing_no_paths=%.0f "
         "render_calls_list=%.0f render_calls_preview=%.0f\n",
         ms[runs[0]], ms[runs[1]], ms[runs[2]], ms[runs[3]], ms[runs[4]], renderCalls["editing"],
         renderCalls["playing"], renderCalls["editing_no_paths"], renderCalls["list"], renderCalls["preview"]);
  printf("frame_ms_goals_editing=%.3f frame_ms_goals_playing=%.3f render_calls_goals_editing=%.0f "
         "render_calls_goals_playing=%.0f\n",
         ms[runs[5]], ms[runs[6]], renderCalls["goals_editing"], renderCalls["goals_playing"]);
  printf("frame_ms_loop_idle=%.3f frame_ms_loop_playing=%.3f redrawn_share_loop_playing=%.3f\n", ms[runs[7]],
         ms[runs[8]], redrawnShare["loop_playing"]);
  engine.zgl_CloseOffscreen();
  return 0;
}
