#include <benchmark/benchmark.h>

#include "bench/BenchStart.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/SceneManager.h"
#include "game/demos/PhysicsDemoScene.h"

namespace {
constexpr float kStep = 0.02f;

// A ground and `count` ten-part ragdolls on the ragdoll layer (which collides with the
// ground only) dropped from staggered heights over the battle field's width.
void BuildRagdolls(int count) {
  StartBench(7);
  SceneManager::RegisterScene("PhysicsBench", [count] {
    PhysicsDemoScene::BuildGround(-1.0f, 40.0f, false);
    for (int i = 0; i < count; ++i) {
      const float x = Random::Range(-3.0f, 4.0f);
      const float y = -0.9f + 0.3f * static_cast<float>(i % 10);
      PhysicsDemoScene::BuildFigure({x, y}, Random::Range(-60.0f, 60.0f), false);
    }
  });
  SceneManager::LoadSceneNow("PhysicsBench");
  Physics2D::Simulate(kStep);  // bodies, fixtures and joints enter the world
}

// One step while the ragdolls fall and land: the first second after the drop, rebuilt
// every 50 steps.
void BM_RagdollStepFalling(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  BuildRagdolls(count);
  int steps = 0;
  for (auto _ : state) {
    if (steps == 50) {
      state.PauseTiming();
      BuildRagdolls(count);
      steps = 0;
      state.ResumeTiming();
    }
    Physics2D::Simulate(kStep);
    ++steps;
  }
  state.counters["bodies"] = static_cast<double>(PhysicsSystem::Instance().BodyCount());
  state.counters["contacts"] = static_cast<double>(PhysicsSystem::Instance().ContactCount());
  EndBench();
}

// One step once the pile has come to rest on the ground (three seconds after the drop).
void BM_RagdollStepResting(benchmark::State& state) {
  BuildRagdolls(static_cast<int>(state.range(0)));
  for (int i = 0; i < 150; ++i) Physics2D::Simulate(kStep);
  for (auto _ : state) Physics2D::Simulate(kStep);
  state.counters["bodies"] = static_cast<double>(PhysicsSystem::Instance().BodyCount());
  state.counters["contacts"] = static_cast<double>(PhysicsSystem::Instance().ContactCount());
  EndBench();
}
}  // namespace

BENCHMARK(BM_RagdollStepFalling)->Arg(40)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RagdollStepResting)->Arg(40)->Arg(400)->Unit(benchmark::kMillisecond);
