#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "bench/BenchStart.h"
#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace {
class Spinner : public Component {
 public:
  Routine Wait() {
    for (;;) co_await WaitSeconds(1000.0);
  }

 protected:
  void Update() override { transform()->SetLocalRotation(transform()->localRotation() + Time::deltaTime); }
};

// Moves its object every physics step.
class Pusher : public Component {
 protected:
  void FixedUpdate() override {
    const Vector3 p = transform()->localPosition();
    transform()->SetLocalPosition({p.x + Time::deltaTime, p.y, p.z});
  }
};

// Follows up on the frame's movement after every Update.
class Settler : public Component {
 protected:
  void PostUpdate() override { transform()->SetLocalScale(transform()->localScale()); }
};

// Data only: a component that overrides no per-frame hook.
class Marker : public Component {
 public:
  int value = 0;
};

// Switches a hundred of the scene's spinners off and another hundred on every frame, as
// pools do with their objects.
class Toggler : public Component {
 public:
  std::vector<Spinner*> targets;

 protected:
  void Update() override {
    for (std::size_t i = 0; i < 100 && !targets.empty(); ++i) {
      targets[next_ % targets.size()]->SetEnabled(false);
      targets[(next_ + targets.size() / 2) % targets.size()]->SetEnabled(true);
      ++next_;
    }
  }

 private:
  std::size_t next_ = 0;
};

void LoadBench(std::function<void()> build) {
  StartBench();
  SceneManager::RegisterScene("Bench", std::move(build));
  SceneManager::LoadSceneNow("Bench");
  Engine::Tick(1.0 / 30.0);
}

// One frame of a scene with 10 000 updating objects and 1 000 waiting routines.
void BM_EngineTick(benchmark::State& state) {
  LoadBench([] {
    for (int i = 0; i < 10000; ++i) GameObject::Create("o")->AddComponent<Spinner>();
  });
  int started = 0;
  for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects()) {
    if (started++ == 1000) break;
    auto* s = root->GetComponent<Spinner>();
    s->StartRoutine(s->Wait());
  }
  for (auto _ : state) Engine::Tick(1.0 / 30.0);
  state.SetItemsProcessed(state.iterations() * 10000);
  EndBench();
}
BENCHMARK(BM_EngineTick)->Unit(benchmark::kMicrosecond);

// One frame of 10 000 moving objects whose only hook is Update.
void BM_EngineTickUpdateOnly(benchmark::State& state) {
  LoadBench([] {
    for (int i = 0; i < 10000; ++i) GameObject::Create("o")->AddComponent<Spinner>();
  });
  for (auto _ : state) Engine::Tick(1.0 / 30.0);
  state.SetItemsProcessed(state.iterations() * 10000);
  EndBench();
}
BENCHMARK(BM_EngineTickUpdateOnly)->Unit(benchmark::kMicrosecond);

// One frame of 10 000 moving objects with a mix of hooks: each has an updating component
// and a data component; every fourth also moves in fixed steps, every eighth settles after
// Update, every tenth is inactive.
void BM_EngineTickMixedHooks(benchmark::State& state) {
  LoadBench([] {
    for (int i = 0; i < 10000; ++i) {
      GameObject* o = GameObject::Create("o");
      o->AddComponent<Spinner>();
      o->AddComponent<Marker>();
      if (i % 4 == 0) o->AddComponent<Pusher>();
      if (i % 8 == 0) o->AddComponent<Settler>();
      if (i % 10 == 9) o->SetActive(false);
    }
  });
  for (auto _ : state) Engine::Tick(1.0 / 30.0);
  state.SetItemsProcessed(state.iterations() * 10000);
  EndBench();
}
BENCHMARK(BM_EngineTickMixedHooks)->Unit(benchmark::kMicrosecond);

// One frame of 10 000 updating objects while 100 of them are disabled and 100 enabled
// during Update: the cost of keeping the per-hook lists in step.
void BM_EngineTickToggling(benchmark::State& state) {
  LoadBench([] {
    std::vector<Spinner*> spinners;
    for (int i = 0; i < 10000; ++i) spinners.push_back(GameObject::Create("o")->AddComponent<Spinner>());
    for (std::size_t i = spinners.size() / 2; i < spinners.size(); ++i) spinners[i]->SetEnabled(false);
    GameObject::Create("toggler")->AddComponent<Toggler>()->targets = std::move(spinners);
  });
  for (auto _ : state) Engine::Tick(1.0 / 30.0);
  state.SetItemsProcessed(state.iterations() * 10000);
  EndBench();
}
BENCHMARK(BM_EngineTickToggling)->Unit(benchmark::kMicrosecond);
}  // namespace
