/*
 * Times how long one fixed battle picture takes to draw on a null device, on an off-screen
 * software renderer and in an accelerated window. Each benchmark makes its device and hands it to
 * RunFrames, which builds the scene, draws one frame untimed and then times RenderFrame alone,
 * with no engine tick between frames. The shared mask parts decides what gets built, so it has to
 * be set before RunFrames starts.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "bench/BenchStart.h"
#include "engine/platform/Screen.h"
#include "engine/platform/WindowLoop.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TexturedStrip.h"
#include "engine/render/null/NullRenderDevice.h"
#include "engine/render/sdl/SdlRenderDevice.h"
#include "engine/runtime/Backends.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace {
// Thirty label-sized quads in screen space, as the HUD's texts would be.
class Labels : public RenderOverlay {
 public:
  void DrawOverlay(RenderContext& context) override {
    // Made on the first draw and kept, so later frames ask for the same sprite again.
    if (!sprite_) sprite_ = Sprite::RoundedRect({2.0f, 0.4f}, 0.1f);
    const TextureHandle texture = context.sprites().Get(*sprite_, 200, 40);
    for (int i = 0; i < 30; ++i) {
      // Six columns by five rows: label 29 lands in column 5, row 4, at x 1065 and y 540, so its
      // far edges at 1265 and 580 stay inside 1280x720.
      const float x = 40.0f + static_cast<float>(i % 6) * 205.0f;
      const float y = 20.0f + static_cast<float>(i / 6) * 130.0f;
      const Vector2 corners[4] = {{x, y + 40}, {x + 200, y + 40}, {x + 200, y}, {x, y}};
      const Vector2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
      context.DrawQuad(texture, corners, uv, Color::FromHex(0xf5f5f5));
    }
  }

 private:
  std::shared_ptr<Sprite> sprite_;
};

// Which parts of the battle's picture a run draws.
enum Part : int { kSky = 1, kLimbs = 2, kStrips = 4, kLabels = 8, kAll = 15 };
int parts = kAll;

// The battle's picture: a sky filling the view, 500 limbs at every angle (living figures
// and corpses), 50 tracers across the stage.
void BuildBattleFrame() {
  GameObject* camera = GameObject::Create("Main Camera");
  camera->SetTag("MainCamera");
  camera->transform()->SetPosition({0.0f, 0.2f, -10.0f});
  auto* cam = camera->AddComponent<Camera>();
  // Half the view's height: 3.4 units tall and, at 1280x720, about 6.04 wide, which the 6.05 by
  // 3.4 sky just covers.
  cam->orthographicSize = 1.7f;
  cam->backgroundColor = Color::FromHex(0x18202e);

  if ((parts & kSky) != 0) {
    GameObject* sky = GameObject::Create("Sky");
    sky->transform()->SetPosition({0.0f, 0.2f});
    sky->AddComponent<SpriteRenderer>(Sprite::Rect({6.05f, 3.4f}), Color::FromHex(0x33415a), -100);
  }

  auto limb = Sprite::Capsule({0.05f, 0.25f});
  auto head = Sprite::Circle(0.18f);
  for (int i = 0; i < ((parts & kLimbs) != 0 ? 500 : 0); ++i) {
    GameObject* part = GameObject::Create("Limb");
    const float t = static_cast<float>(i);
    // Positions come from the index, not from random numbers, so each run draws the same picture.
    // Limb 100 gets x = 37.7 mod 6 - 3 = -1.3 and y = 12.3 mod 2.4 - 1 = -0.7.
    part->transform()->SetPosition({std::fmod(t * 0.377f, 6.0f) - 3.0f, std::fmod(t * 0.123f, 2.4f) - 1.0f});
    part->transform()->SetRotation(std::fmod(t * 37.0f, 360.0f));
    // Every tenth part is a head: 50 circles and 450 capsules, sharing two sprites.
    part->AddComponent<SpriteRenderer>(i % 10 == 0 ? head : limb, Color::FromHex(0x1d1a1c), 10);
  }
  auto streak = Sprite::Rect({0.16f, 2.56f});
  for (int i = 0; i < ((parts & kStrips) != 0 ? 50 : 0); ++i) {
    GameObject* tracer = GameObject::Create("Tracer");
    const float t = static_cast<float>(i);
    tracer->transform()->SetPosition({0.0f, std::fmod(t * 0.07f, 1.5f) - 0.5f});
    // Angles run from -100 to just under -80 degrees; tracer 7 gets -90 + 1 - 10 = -99.
    tracer->transform()->SetRotation(-90.0f + std::fmod(t * 3.0f, 20.0f) - 10.0f);
    auto* strip = tracer->AddComponent<TexturedStrip>();
    strip->texture = streak;
    strip->width = 0.189f;
    strip->length = 4.0f;
    strip->textureScale = {1.0f, 0.5f};
    strip->color = Color::FromHex(0xfff3b0);
    strip->sortingOrder = 10000;
  }
}

void RunFrames(benchmark::State& state, std::unique_ptr<RenderDevice> device) {
  StartBench();
  Screen::SetSize(1280, 720);
  SceneManager::RegisterScene("RenderBench", BuildBattleFrame);
  SceneManager::LoadSceneNow("RenderBench");
  Labels labels;
  // Registered by address, so it has to be removed below before labels goes out of scope.
  if ((parts & kLabels) != 0) RenderSystem::AddOverlay(&labels);
  {
    // The inner scope destroys the system, and the device moved into it, before EndBench and
    // before a caller closes the window.
    RenderSystem system(std::move(device));
    system.RenderFrame();  // rasterise once, as the game's first frame does
    for (auto _ : state) system.RenderFrame();
    state.counters["draw_calls"] = system.lastFrame().drawCalls;
    state.counters["textures"] = system.sprites().TextureCount();
    state.SetLabel(system.device().Name());
  }
  RenderSystem::RemoveOverlay(&labels);
  EndBench();
}

// The code above the device alone: culling, sorting, geometry, batching.
void BM_BattleFrameNullDevice(benchmark::State& state) {
  RunFrames(state, std::make_unique<NullRenderDevice>(1280, 720));
}
BENCHMARK(BM_BattleFrameNullDevice)->Unit(benchmark::kMillisecond);

void BM_BattleFrameSoftware(benchmark::State& state) {
  std::string error;
  auto device = SdlRenderDevice::Offscreen(1280, 720, error);
  if (!device) {
    state.SkipWithError(("no software target: " + error).c_str());
    return;
  }
  RunFrames(state, std::move(device));
}
BENCHMARK(BM_BattleFrameSoftware)->Unit(benchmark::kMillisecond);

// The software frame part by part: 1 sky, 2 limbs, 4 tracers, 8 labels.
void BM_SoftwarePart(benchmark::State& state) {
  parts = static_cast<int>(state.range(0));
  BM_BattleFrameSoftware(state);
  // Reached after a skip too, since that returns normally; otherwise later runs would draw just
  // one part.
  parts = kAll;
}
BENCHMARK(BM_SoftwarePart)->Arg(kSky)->Arg(kLimbs)->Arg(kStrips)->Arg(kLabels)->Unit(benchmark::kMillisecond);

// Needs a display with an accelerated renderer; skipped where there is none.
void BM_BattleFrameAccelerated(benchmark::State& state) {
  WindowSettings settings;
  settings.title = "RenderBench";
  std::string error;
  if (!WindowLoop::Open(settings, error)) {
    state.SkipWithError(("no display: " + error).c_str());
    return;
  }
  std::unique_ptr<RenderDevice> device = Backends::CreateWindowRenderDevice(error);
  const auto* sdl = dynamic_cast<const SdlRenderDevice*>(device.get());
  // The cast also gives null for a null device or another type. A software fallback is turned away
  // so its times are not reported as accelerated ones.
  if (sdl == nullptr || sdl->IsSoftware()) {
    // The device goes before the window it was made for.
    device.reset();
    WindowLoop::Close();
    state.SkipWithError("no accelerated renderer on this machine");
    return;
  }
  RunFrames(state, std::move(device));
  WindowLoop::Close();
}
BENCHMARK(BM_BattleFrameAccelerated)->Unit(benchmark::kMillisecond);
}  // namespace
