#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/BenchStart.h"
#include "engine/render/sdl/SdlRenderDevice.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiPointer.h"
#include "engine/ui/UiSystem.h"

namespace {
// Keeps no pixels but asks for them, so labels are really rasterised: the interface's own
// cost without the fill rate of a renderer.
class DiscardDevice : public RenderDevice {
 public:
  int Width() const override { return 1920; }
  int Height() const override { return 1080; }
  TextureHandle CreateTexture(int, int, const std::uint8_t*) override { return TextureHandle{++next_}; }
  void DestroyTexture(TextureHandle) override {}
  void BeginFrame(Color) override { calls_ = 0; }
  void DrawGeometry(TextureHandle, const RenderVertex*, int, const int*, int) override { ++calls_; }
  void SetClip(const PixelRect*) override {}
  void EndFrame() override {}
  bool ReadPixels(std::vector<std::uint8_t>&, int&, int&) override { return false; }
  int DrawCallCount() const override { return calls_; }

 private:
  std::uint32_t next_ = 0;
  int calls_ = 0;
};

// A 200-element screen: 100 rounded cards in a 10 x 10 grid, each with a label.
std::vector<Text*> BuildScreen() {
  std::vector<Text*> labels;
  StartBench();
  SceneManager::RegisterScene("UiBench", [&labels] {
    RectTransform* canvas = Ui::CreateCanvas("Canvas");
    for (int i = 0; i < 100; ++i) {
      Image* card = Ui::CreatePanel("Card", canvas);
      card->rectTransform()->Place({0.0f, 1.0f}, {20.0f + (i % 10) * 186.0f, -20.0f - (i / 10) * 104.0f},
                                   {176.0f, 96.0f});
      labels.push_back(
          Ui::CreateText("Label", card->rectTransform(), fmt::format("Item {} x{}", i, i % 9), 28.0f, Color::White()));
    }
  });
  SceneManager::LoadSceneNow("UiBench");
  UiSystem::SetScreenSize(1920, 1080);
  return labels;
}

void Frame(RenderDevice& device, const UiPointer& pointer) {
  UiSystem::ProcessPointer(pointer);
  device.BeginFrame(Color::Black());
  UiSystem::Draw(device);
  device.EndFrame();
}

void RunScreen(benchmark::State& state, RenderDevice& device, bool changing) {
  const auto labels = BuildScreen();
  UiPointer pointer;
  pointer.present = true;
  pointer.position = {400.0f, 300.0f};
  Frame(device, pointer);
  int frame = 0;
  for (auto _ : state) {
    if (changing) {
      ++frame;
      for (std::size_t i = 0; i < labels.size(); ++i) labels[i]->SetText(fmt::format("Gold {}", frame * 7 + i));
    }
    Frame(device, pointer);
  }
  state.counters["quads"] = UiSystem::LastDrawnQuads();
  UiSystem::ForgetDevice();
  EndBench();
}

// Layout, pointer routing and drawing of the whole screen, labels unchanged.
void BM_UiScreenUnchangedLabels(benchmark::State& state) {
  DiscardDevice device;
  RunScreen(state, device, false);
}
// The same with every one of the 100 labels getting new text each frame.
void BM_UiScreenEveryLabelChanging(benchmark::State& state) {
  DiscardDevice device;
  RunScreen(state, device, true);
}
// A headless frame's interface work on the same screen (no pointer, nothing drawn): settled,
// nothing is laid out; the relayout variant marks the layout out of date every frame, as
// every frame laid out before the layout knew when it was out of date.
void RunHeadless(benchmark::State& state, bool relayout) {
  BuildScreen();
  UiPointer pointer;
  pointer.present = false;
  UiSystem::ProcessPointer(pointer);
  for (auto _ : state) {
    if (relayout) UiSystem::MarkLayoutDirty();
    UiSystem::ProcessPointer(pointer);
  }
  state.counters["passes"] = static_cast<double>(UiSystem::layoutPasses());
  EndBench();
}
void BM_UiScreenHeadlessFrame(benchmark::State& state) { RunHeadless(state, false); }
void BM_UiScreenHeadlessFrameRelayout(benchmark::State& state) { RunHeadless(state, true); }

// Unchanged labels drawn by the software renderer into a 1920x1080 picture (fill included).
void BM_UiScreenSoftwareRenderer(benchmark::State& state) {
  std::string error;
  auto device = SdlRenderDevice::Offscreen(1920, 1080, error);
  if (!device) {
    state.SkipWithError(error.c_str());
    return;
  }
  RunScreen(state, *device, false);
}
BENCHMARK(BM_UiScreenUnchangedLabels)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiScreenEveryLabelChanging)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiScreenSoftwareRenderer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiScreenHeadlessFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiScreenHeadlessFrameRelayout)->Unit(benchmark::kMicrosecond);
}  // namespace
