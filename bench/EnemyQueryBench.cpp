/*
 * Times the nearest-enemy and radius queries over waves of 50 and 500 enemies. Each benchmark
 * builds its wave once before the timed loop, repeats one query on it, then resets the engine.
 */
#include <benchmark/benchmark.h>

#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/battle/Enemy.h"
#include "game/battle/EnemyQueries.h"
#include "game/battle/HoldvaneGameManager.h"
#include "game/foundation/Extensions.h"

namespace {
// The aiming's query of every frame and an explosion's radius query over a wave of the
// given size; the foundation reaches each enemy through its base (Ref::As).
void BuildWave(int count) {
  Engine::Reset();
  SceneManager::RegisterScene("Bench", [count] {
    auto* gm = GameObject::Create("GM")->AddComponent<HoldvaneGameManager>();
    for (int i = 0; i < count; ++i) {
      GameObject* o = GameObject::Create("enemy");
      // Rows of 40, half a unit apart: enemy 49 stands at (4.5, 0.5), and 500 enemies reach up to
      // y = 6.
      o->transform()->SetPosition({static_cast<float>(i % 40) * 0.5f, static_cast<float>(i / 40) * 0.5f});
      gm->Enemies.emplace_back(o->AddComponent<Enemy>());
    }
  });
  SceneManager::LoadSceneNow("Bench");
  Engine::Tick(1.0 / 30.0);
}

void BM_GetEnemyNear(benchmark::State& state) {
  BuildWave(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(EnemyQueries::GetEnemyNear({0, 0, 0}));
  // Counts enemies, not queries, so the rates for both wave sizes compare as cost per enemy.
  state.SetItemsProcessed(state.iterations() * state.range(0));
  Engine::Reset();
}
BENCHMARK(BM_GetEnemyNear)->Arg(50)->Arg(500);

void BM_GetEnemiesInRadius(benchmark::State& state) {
  BuildWave(static_cast<int>(state.range(0)));
  // A wave of 50 fills only y = 0 and 0.5, so the larger wave also puts more enemies inside this
  // circle.
  for (auto _ : state) benchmark::DoNotOptimize(EnemyQueries::GetEnemies({5, 1, 0}, 2.0f));
  state.SetItemsProcessed(state.iterations() * state.range(0));
  Engine::Reset();
}
BENCHMARK(BM_GetEnemiesInRadius)->Arg(50)->Arg(500);
}  // namespace
