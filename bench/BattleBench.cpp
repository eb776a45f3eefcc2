#include <benchmark/benchmark.h>

#include "bench/BenchStart.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics2D.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "game/battle/Enemy.h"
#include "game/battle/EnemyHelth.h"
#include "game/battle/EnemySpawner.h"
#include "game/battle/HoldvaneGameManager.h"
#include "game/foundation/Refs.h"
#include "game/foundation/UpdateTimerTime.h"
#include "game/persistence/SaveSystem.h"

namespace {
constexpr float kStep = 0.02f;  // one frame = one fixed step, so a frame is the step plus the rest
constexpr int kLive = 15;       // a full batch of stage 20
constexpr int kCorpses = 40;    // the most the corpse rule keeps (the 41st goes after one frame)

// The stage-20 battle at its busiest: a full batch of live enemies pounding the barricade
// and 40 ragdoll corpses on the ground in front of it, all settled for a second.
void BuildField() {
  StartBench(7);
  TempSaveObject record;
  record.Temp_stage = 20;
  record.Temp_BarrikadeHP = 1000000;
  record.Temp_BarrikadeMaxHP = 1000000;
  record.Temp_compleated = std::vector<bool>(21, false);
  Prefs::SetString(SaveSystem::TempSaveKey, SaveSystem::SerializeObject(record));
  SceneManager::LoadSceneNow("Holdvane");
  HoldvaneGameManager* gm = Refs::HoldvaneGM.Get();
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
    gm->Enemies.push_back(made->GetComponent<Enemy>());
  }
  for (int i = 0; i < 50; ++i) Engine::Tick(kStep);
}

// Rebuilt every 100 frames (2 s), well inside the corpses' 5 s.
template <class F>
void RunOnField(benchmark::State& state, F frame) {
  BuildField();
  int frames = 0;
  for (auto _ : state) {
    if (frames == 100) {
      state.PauseTiming();
      EndBench();
      BuildField();
      frames = 0;
      state.ResumeTiming();
    }
    frame();
    ++frames;
  }
  state.counters["live"] = static_cast<double>(Refs::HoldvaneGM->Enemies.size());
  int corpses = 0;
  for (const EnemyHelth* h : World::FindObjectsOfType<EnemyHelth>()) corpses += h->isDeath ? 1 : 0;
  state.counters["corpses"] = corpses;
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
}  // namespace
