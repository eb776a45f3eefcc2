#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/BenchStart.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/sdl/SdlRenderDevice.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "game/showcase/MenuEnemySpawner.h"
#include "game/showcase/MenuPlayer.h"

namespace {
constexpr double kFrame = 1.0 / 30.0;  // the game's frame cap

// The main menu of a returning player (no data folder: nothing is read or written) with its
// showcase running, after `minutes` of it left open.
void OpenMenu(int minutes) {
  StartBench(7);
  Screen::SetSize(1280, 720);
  SceneManager::LoadSceneNow("Menu");
  const int frames = 60 + minutes * 60 * 30;
  for (int i = 0; i < frames; ++i) Engine::Tick(kFrame);
}

void Report(benchmark::State& state) {
  if (const MenuEnemySpawner* spawner = World::FindObjectOfType<MenuEnemySpawner>()) {
    state.counters["dummies"] = spawner->Alive();
  }
  if (const MenuPlayer* shooter = World::FindObjectOfType<MenuPlayer>()) state.counters["shots"] = shooter->shotsFired;
  state.counters["components"] = static_cast<double>(World::ComponentCount());
}

// One menu frame without drawing: the showcase's walking, aiming, shots and ragdolls, the
// menu's interface. Argument: minutes the menu was open before the measure.
void BM_MenuFrameHeadless(benchmark::State& state) {
  OpenMenu(static_cast<int>(state.range(0)));
  for (auto _ : state) Engine::Tick(kFrame);
  Report(state);
  EndBench();
}
BENCHMARK(BM_MenuFrameHeadless)->Arg(0)->Arg(60)->Iterations(3000)->Unit(benchmark::kMicrosecond);

// The same frame drawn by SDL's software renderer at 1280x720 (the window's fallback).
void BM_MenuFrameSoftware(benchmark::State& state) {
  std::string error;
  auto device = SdlRenderDevice::Offscreen(1280, 720, error);
  if (!device) {
    state.SkipWithError(("no software target: " + error).c_str());
    return;
  }
  OpenMenu(static_cast<int>(state.range(0)));
  {
    RenderSystem system(std::move(device));
    system.RenderFrame();  // rasterise once, as the first frame does
    for (auto _ : state) {
      Engine::Tick(kFrame);
      system.RenderFrame();
    }
    state.counters["draw_calls"] = system.lastFrame().drawCalls;
  }
  Report(state);
  EndBench();
}
BENCHMARK(BM_MenuFrameSoftware)->Arg(0)->Arg(60)->Iterations(300)->Unit(benchmark::kMillisecond);
}  // namespace
