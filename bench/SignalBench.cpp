/*
 * Measures what it costs to reach many listeners with one event, first through a bare Signal and
 * then through the MyEventSystem bus. Both register their listeners untimed, time the raise alone
 * and count one item per listener reached, so the item rate compares across listener counts.
 */
#include <benchmark/benchmark.h>

#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Signal.h"
#include "game/foundation/MyEventSystem.h"

namespace {
class Holder : public Component {};

class Target : public Component {
 public:
  void OnHit(int damage) { hits += damage; }
  // Stopping names the same key, object and method as starting, so the two lines must be changed
  // together.
  void OnEnable() override { MyEventSystem::StartListening(EventKey::AttackPlayer, this, &Target::OnHit); }
  void OnDisable() override { MyEventSystem::StopListening(EventKey::AttackPlayer, this, &Target::OnHit); }
  int hits = 0;
};

// One raise of a signal with range(0) listeners, each owned by a live component when
// range(1) is 1: the per-listener cost of a hit in a battle.
void BM_SignalRaise(benchmark::State& state) {
  Engine::Reset();
  const auto listeners = static_cast<int>(state.range(0));
  const bool owned = state.range(1) != 0;
  SceneManager::RegisterScene("Bench", [] {});
  SceneManager::LoadSceneNow("Bench");
  Signal<int> signal;
  int total = 0;
  for (int i = 0; i < listeners; ++i) {
    // Each owned listener gets a component of its own; the others connect with a null owner.
    Component* owner = owned ? GameObject::Create("o")->AddComponent<Holder>() : nullptr;
    signal.Connect([&total](int v) { total += v; }, owner);
  }
  for (auto _ : state) signal.Invoke(1);
  // Keeps the sum observable, so the compiler can't drop the listeners' work.
  benchmark::DoNotOptimize(total);
  state.SetItemsProcessed(state.iterations() * listeners);
  Engine::Reset();
}
// Six runs: 1, 16 and 256 listeners, each without and with owners.
BENCHMARK(BM_SignalRaise)->ArgsProduct({{1, 16, 256}, {0, 1}});

// One typed trigger on the bus reaching range(0) enemies.
void BM_BusTrigger(benchmark::State& state) {
  Engine::Reset();
  const auto enemies = static_cast<int>(state.range(0));
  SceneManager::RegisterScene("Bench", [enemies] {
    // Created first, so the bus object exists before a Target's OnEnable subscribes.
    GameObject::Create("EventSystem")->AddComponent<MyEventSystem>();
    for (int i = 0; i < enemies; ++i) GameObject::Create("enemy")->AddComponent<Target>();
  });
  SceneManager::LoadSceneNow("Bench");
  for (auto _ : state) MyEventSystem::TriggerEvent(EventKey::AttackPlayer, 1);
  state.SetItemsProcessed(state.iterations() * enemies);
  Engine::Reset();
}
BENCHMARK(BM_BusTrigger)->Arg(16)->Arg(256);
}  // namespace
