#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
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

// One frame of a scene with 10 000 updating objects and 1 000 waiting routines.
void BM_EngineTick(benchmark::State& state) {
  Engine::Reset();
  SceneManager::RegisterScene("Bench", [] {
    for (int i = 0; i < 10000; ++i) GameObject::Create("o")->AddComponent<Spinner>();
  });
  SceneManager::LoadSceneNow("Bench");
  Engine::Tick(1.0 / 30.0);
  int started = 0;
  for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects()) {
    if (started++ == 1000) break;
    auto* s = root->GetComponent<Spinner>();
    s->StartRoutine(s->Wait());
  }
  for (auto _ : state) Engine::Tick(1.0 / 30.0);
  state.SetItemsProcessed(state.iterations() * 10000);
  Engine::Reset();
}
BENCHMARK(BM_EngineTick)->Unit(benchmark::kMicrosecond);
}  // namespace
