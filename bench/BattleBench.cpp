#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "bench/BenchStart.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/platform/Screen.h"
#include "engine/platform/WindowLoop.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/null/NullRenderDevice.h"
#include "engine/render/sdl/SdlRenderDevice.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Backends.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/battle/BattleRefs.h"
#include "game/battle/Enemy.h"
#include "game/battle/EnemyHelth.h"
#include "game/battle/EnemySpawner.h"
#include "game/battle/HoldvaneGameManager.h"
#include "game/battle/PlayerStats.h"
#include "game/battle/RangeWeapon.h"
#include "game/battle/RunBounds.h"
#include "game/battle/Wall.h"
#include "game/foundation/UpdateTimerTime.h"
#include "game/items/PlayerEquipment.h"
#include "game/persistence/SaveSystem.h"
#include "game/scenes/GameScenes.h"

namespace {
constexpr float kStep = 0.02f;  // one frame = one fixed step, so a frame is the step plus the rest
constexpr int kLive = 15;       // a full batch of stage 20
constexpr int kCorpses = 40;    // the most the corpse rule keeps (the 41st goes after one frame)

// The stage-20 battle at its busiest: a full batch of live enemies pounding the barricade
// and 40 ragdoll corpses on the ground in front of it, all settled for a second, while the
// player fires at the crowd as fast as a machine gun (a shot every 0.08 s: tracers, blood
// sprays, shells, muzzle flashes, flashes and damage numbers). The live enemies are made
// immortal so the crowd stays the same while it is measured, and the wall too (after the
// run is loaded: a snapshot beyond a run's reach is refused whole, stage and all).
void BuildField() {
  StartBench(7);
  Screen::SetSize(1280, 720);
  TempSaveObject record;
  record.Temp_stage = 20;
  record.Temp_BarrikadeHP = record.Temp_BarrikadeMaxHP = RunBounds::kStartWallHP;
  record.Temp_compleated = std::vector<bool>(21, false);
  Prefs::SetString(SaveSystem::TempSaveKey, SaveSystem::SerializeObject(record));
  SceneManager::LoadSceneNow("Holdvane");
  HoldvaneGameManager* gm = BattleRefs::HoldvaneGM.Get();
  if (gm->CurrentStage != 20) std::fprintf(stderr, "bench: the stage-20 snapshot was refused\n");
  if (::Wall* wall = gm->Wall.Get()) wall->WallHP = wall->MaxWallHP = 1000000;
  gm->enemySpawner->delay = 1e6f;  // the field is set up here, not by the wave
  const Template enemy = Resources::Load("Enemies/Enemy");
  Engine::Tick(kStep);  // the scene's services start (the effect pool among them)
  UpdateTimerTime::CurrentFps = 30;
  for (int i = 0; i < kCorpses; ++i) {
    GameObject* made = enemy.Instantiate({Random::Range(-1.0f, 3.0f), -1.0f, 0.0f}, 0.0f);
    EnemySpawner::CurDestroyEnemyCount = 0;  // each stays its full 5 s while measured
    made->GetComponent<EnemyHelth>()->Destroy(Vector3{});
  }
  for (int i = 0; i < kLive; ++i) {
    GameObject* made = enemy.Instantiate({-1.0f + 0.02f * static_cast<float>(i), -1.0f, 0.0f}, 0.0f);
    made->GetComponent<EnemyHelth>()->Immortal = true;
    gm->Enemies.push_back(made->GetComponent<Enemy>());
  }
  HoldvaneGameManager::AutoShooting = true;
  for (int i = 0; i < 50; ++i) {
    PlayerStats::ShotReload = 0.05f;  // with the 0.01-0.05 s added to each: about 0.08 s
    PlayerStats::BulletCount = PlayerStats::CurrentBulletCount = 1000;
    if (RangeWeapon* gun = BattleRefs::Weapon.Get()) gun->loadAmmoTimer = 0.0f;
    Engine::Tick(kStep);
  }
}

// Rebuilt every 100 frames (2 s), well inside the corpses' 5 s.
// `prepare` runs, untimed, each time the field has been built (before its first timed frame).
template <class F>
void RunOnField(benchmark::State& state, F frame, const std::function<void()>& prepare = {}) {
  BuildField();
  if (prepare) prepare();
  int frames = 0;
  for (auto _ : state) {
    if (frames == 100) {
      state.PauseTiming();
      EndBench();
      BuildField();
      if (prepare) prepare();
      frames = 0;
      state.ResumeTiming();
    }
    frame();
    ++frames;
  }
  state.counters["live"] = static_cast<double>(BattleRefs::HoldvaneGM->Enemies.size());
  int corpses = 0;
  for (const EnemyHelth* h : World::FindObjectsOfType<EnemyHelth>()) corpses += h->isDeath ? 1 : 0;
  state.counters["corpses"] = corpses;
  int awake = 0;
  int bodies = 0;
  for (const RigidBody2D* b : World::FindObjectsOfType<RigidBody2D>()) {
    ++bodies;
    awake += b->IsAwake() ? 1 : 0;
  }
  state.counters["bodies"] = bodies;
  state.counters["awake"] = awake;
  HoldvaneGameManager::AutoShooting = false;
  EndBench();
}

// A whole headless frame of one fixed step: the game's components, routines and the step.
void BM_Stage20FieldFrame(benchmark::State& state) {
  RunOnField(state, [] { Engine::Tick(kStep); });
}
BENCHMARK(BM_Stage20FieldFrame)->Unit(benchmark::kMicrosecond);

// The physics step alone on the same field; the frame less this is the game's own work.
void BM_Stage20FieldPhysicsStep(benchmark::State& state) {
  RunOnField(state, [] { Physics2D::Simulate(kStep); });
}
BENCHMARK(BM_Stage20FieldPhysicsStep)->Unit(benchmark::kMicrosecond);

// Box2D's own step of the same world, without the engine's syncing and contact delivery:
// the physics step less this is the engine's bookkeeping around Box2D.
void BM_Stage20FieldBox2DStep(benchmark::State& state) {
  RunOnField(state, [] { PhysicsSystem::Instance().StepWorldOnly(kStep); });
}
BENCHMARK(BM_Stage20FieldBox2DStep)->Unit(benchmark::kMicrosecond);

// The same field once its corpses have come to rest: timed from 2.5 to 4.5 s after they fell
// (they leave at 5 s). The frame, the physics step and Box2D's own step, as above.
void SettleCorpses() {
  for (int i = 0; i < 75; ++i) Engine::Tick(kStep);
}

void BM_Stage20FieldFrameCorpsesAtRest(benchmark::State& state) {
  RunOnField(
      state, [] { Engine::Tick(kStep); }, SettleCorpses);
}
BENCHMARK(BM_Stage20FieldFrameCorpsesAtRest)->Unit(benchmark::kMicrosecond);

void BM_Stage20FieldPhysicsStepCorpsesAtRest(benchmark::State& state) {
  RunOnField(
      state, [] { Physics2D::Simulate(kStep); }, SettleCorpses);
}
BENCHMARK(BM_Stage20FieldPhysicsStepCorpsesAtRest)->Unit(benchmark::kMicrosecond);

void BM_Stage20FieldBox2DStepCorpsesAtRest(benchmark::State& state) {
  RunOnField(
      state, [] { PhysicsSystem::Instance().StepWorldOnly(kStep); }, SettleCorpses);
}
BENCHMARK(BM_Stage20FieldBox2DStepCorpsesAtRest)->Unit(benchmark::kMicrosecond);

// The corpses of the same field settling: the simulated bodies still awake 1, 2, 3 and 4 s
// after the corpses fell (counters; the time is that of building the field and 3 s of play).
void BM_Stage20CorpsesSettling(benchmark::State& state) {
  auto awake = [] {
    int n = 0;
    for (const RigidBody2D* b : World::FindObjectsOfType<RigidBody2D>()) n += b->simulated() && b->IsAwake() ? 1 : 0;
    return n;
  };
  for (auto _ : state) {
    BuildField();
    for (int second = 1; second <= 4; ++second) {
      state.counters["awake_" + std::to_string(second) + "s"] = awake();
      for (int i = 0; second < 4 && i < 50; ++i) Engine::Tick(kStep);
    }
    HoldvaneGameManager::AutoShooting = false;
    EndBench();
  }
}
BENCHMARK(BM_Stage20CorpsesSettling)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same field drawn at 1280x720: the game's frame goes on between pictures.
void RenderField(benchmark::State& state, std::unique_ptr<RenderDevice> device) {
  std::unique_ptr<RenderSystem> system;
  int frames = 0;
  int reused = 0;
  // Made once the field exists; the first frames of each field built rasterise every texture
  // it shows (and make the tinted copies), so they are drawn before the timing starts and the
  // figure is that of steady frames.
  auto prepare = [&system, &device] {
    if (!system) system = std::make_unique<RenderSystem>(std::move(device));
    for (int i = 0; i < 5; ++i) {
      Engine::Tick(kStep);
      system->RenderFrame();
    }
  };
  RunOnField(
      state,
      [&system, &frames, &reused] {
        Engine::Tick(kStep);
        system->RenderFrame();
        ++frames;
        if (system->lastFrame().backdropReused) ++reused;
      },
      prepare);
  state.counters["draw_calls"] = system ? system->lastFrame().drawCalls : 0;
  state.counters["backdrop_reused"] = frames > 0 ? static_cast<double>(reused) / frames : 0.0;
  if (system) state.SetLabel(system->device().Name());
}

void BM_Stage20FieldRenderedSoftware(benchmark::State& state) {
  std::string error;
  auto device = SdlRenderDevice::Offscreen(1280, 720, error);
  if (!device) {
    state.SkipWithError(("no software target: " + error).c_str());
    return;
  }
  RenderField(state, std::move(device));
}
BENCHMARK(BM_Stage20FieldRenderedSoftware)->Unit(benchmark::kMillisecond);

// The frame of the game with the null device: the software figure less this is the drawing.
void BM_Stage20FieldRenderedNullDevice(benchmark::State& state) {
  RenderField(state, std::make_unique<NullRenderDevice>(1280, 720));
}
BENCHMARK(BM_Stage20FieldRenderedNullDevice)->Unit(benchmark::kMillisecond);

// Needs a display with an accelerated renderer; skipped where there is none.
void BM_Stage20FieldRenderedAccelerated(benchmark::State& state) {
  WindowSettings settings;
  settings.title = "BattleBench";
  std::string error;
  if (!WindowLoop::Open(settings, error)) {
    state.SkipWithError(("no display: " + error).c_str());
    return;
  }
  std::unique_ptr<RenderDevice> device = Backends::CreateWindowRenderDevice(error);
  const auto* sdl = dynamic_cast<const SdlRenderDevice*>(device.get());
  if (sdl == nullptr || sdl->IsSoftware()) {
    device.reset();
    WindowLoop::Close();
    state.SkipWithError("no accelerated renderer on this machine");
    return;
  }
  RenderField(state, std::move(device));
  WindowLoop::Close();
}
BENCHMARK(BM_Stage20FieldRenderedAccelerated)->Unit(benchmark::kMillisecond);

// The first frame of a battle drawn in software at 1280x720, just after its scene is built:
// what the battle's first frame costs beyond a steady one (its textures made). Argument 0:
// the battle first; 1: after the loading scene, as on a first start.
void BM_BattleFirstFrameSoftware(benchmark::State& state) {
  int rasterised = 0;
  for (auto _ : state) {
    state.PauseTiming();
    StartBench(7);
    Screen::SetSize(1280, 720);
    std::string error;
    auto device = SdlRenderDevice::Offscreen(1280, 720, error);
    if (!device) {
      state.SkipWithError(("no software target: " + error).c_str());
      EndBench();
      return;
    }
    auto system = std::make_unique<RenderSystem>(std::move(device));
    if (state.range(0) == 1) {
      // As on a first start: the loading scene is shown for a while before the battle.
      SceneManager::LoadSceneNow("Load");
      for (int i = 0; i < 30; ++i) {
        Engine::Tick(1.0 / 30.0);
        system->RenderFrame();
      }
    }
    SceneManager::LoadSceneNow("Holdvane");
    Engine::Tick(kStep);
    const int before = system->sprites().RasterCount();
    state.ResumeTiming();
    system->RenderFrame();
    state.PauseTiming();
    rasterised = system->sprites().RasterCount() - before;
    system.reset();
    EndBench();
    state.ResumeTiming();
  }
  state.counters["rasterised"] = rasterised;
}
BENCHMARK(BM_BattleFirstFrameSoftware)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

// A whole automatic run from a fresh data folder, as `--headless --auto --seed 1` plays it,
// through the loading scene, for the first stages (the argument: the stage that ends it).
// x_realtime is the game's seconds per second of the benchmark's own time.
void BM_AutoRun(benchmark::State& state) {
  const int until = static_cast<int>(state.range(0));
  double gameSeconds = 0.0;
  double wallSeconds = 0.0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "holdvane-autorun-bench";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    EngineSetup setup;
    setup.seed = 1;
    setup.dataFolder = folder.string();
    setup.firstScene = FirstSceneName();
    std::string error;
    if (!StartGame(setup, error)) {
      state.SkipWithError(("the game did not start: " + error).c_str());
      return;
    }
    AutoPlayer* player = AutoPlayer::Begin(1, until, nullptr);
    const Ref<AutoPlayer> watched = player;
    const auto start = std::chrono::steady_clock::now();
    std::int64_t n = 0;
    while (!Application::quitRequested && n < 200000) {
      Engine::Tick(1.0 / 30.0);
      ++n;
    }
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    gameSeconds += static_cast<double>(n) / 30.0;
    frames += n;
    if (!watched.IsAlive() || !watched->Finished()) state.SkipWithError("the run did not finish");
    EndBench();
    std::filesystem::remove_all(folder);
  }
  state.counters["game_seconds"] = gameSeconds / static_cast<double>(state.iterations());
  state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
  state.counters["x_realtime"] = wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0;
}
BENCHMARK(BM_AutoRun)->Arg(6)->Unit(benchmark::kMillisecond)->Iterations(3);
}  // namespace
