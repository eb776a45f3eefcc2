#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/BenchStart.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/replay/ReplayRecorder.h"
#include "engine/replay/WorldDigest.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "game/battle/BattleDigest.h"

namespace {
// The first stage's battle ten seconds in: the player, the barricade and the first enemies
// walking in, every part of the world check in play.
void StartBattle() {
  StartBench(7);
  AddBattleDigest();
  SceneManager::LoadSceneNow("Holdvane");
  for (int i = 0; i < 300; ++i) Engine::Tick(1.0 / 30.0);
}

// One world check of the battle (taken once a second of game time).
void BM_ReplayWorldCheck(benchmark::State& state) {
  StartBattle();
  for (auto _ : state) benchmark::DoNotOptimize(WorldDigest::Take());
  EndBench();
}
BENCHMARK(BM_ReplayWorldCheck);

// What recording adds to a frame, on its own (300 000 frames, under three hours at 30 a second): the frame's step and
// two pointer events taken, a world check every 30th frame and a block written to the file every 30th, as a window run
// at 30 frames a second records them (the clocks advanced by hand, the world as it stands).
void BM_ReplayRecordFrame(benchmark::State& state) {
  StartBattle();
  const std::string path = (std::filesystem::temp_directory_path() / "holdvane-bench.hvreplay").string();
  ReplayRecorder recorder;
  recorder.roundSteps = true;
  recorder.maxBytes = std::size_t{1} << 40;
  std::string error;
  if (!recorder.Start(path, ReplayHeader{}, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  InputEvent move;
  move.kind = InputEvent::Kind::PointerMove;
  std::int64_t frame = 0;
  for (auto _ : state) {
    ++frame;
    move.position = {static_cast<float>(600 + frame % 300), 360.0f};
    Input::Queue(move);
    Input::Queue(move);
    const double step = recorder.BeginFrame(1.0 / 30.0 + static_cast<double>(frame % 7) * 1.1e-5);
    Input::BeginFrame(Time::realtimeAsDouble);
    Time::timeAsDouble += step;
    Time::realtimeAsDouble += step;
    recorder.EndFrame();
  }
  recorder.Finish();
  state.counters["bytes_per_frame"] = static_cast<double>(recorder.Bytes()) / static_cast<double>(frame);
  std::filesystem::remove(path);
  EndBench();
}
// A fixed count: a replay holds about a million frames, then recording stops.
BENCHMARK(BM_ReplayRecordFrame)->Iterations(300000);
}  // namespace
