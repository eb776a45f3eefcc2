/*
 * Runs a frame from clearing to presenting: world renderers through the main camera, then overlays
 * in screen pixels, then a screenshot if one is due. Both passes share one RenderContext, whose
 * batch is flushed between them and after each overlay. The overlay list belongs to the process
 * and not to a system, so it outlives any RenderSystem. A screenshot request stays pending across
 * frames until its frame is drawn, then ends as written or failed.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/Console.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Renderer.h"

namespace {
struct OverlayEntry {
  RenderOverlay* overlay;
  std::uint64_t sequence;
};
// Never destroyed: overlays may unregister while the program exits.
std::vector<OverlayEntry>& Overlays() {
  static auto* overlays = new std::vector<OverlayEntry>();
  return *overlays;
}
std::uint64_t nextOverlaySequence = 1;
}  // namespace

// The cache and the context hold on to the device, so device_ must stay declared before them:
// members are built in that order and destroyed in reverse.
RenderSystem::RenderSystem(std::unique_ptr<RenderDevice> device)
    : device_(std::move(device)), sprites_(*device_), context_(*device_, sprites_) {}

RenderSystem::~RenderSystem() {
  // Runs while device_ is still alive, so overlays can release what they made on it. DeviceGoing
  // must not add or remove overlays, since this loop walks the live list.
  for (const OverlayEntry& e : Overlays()) e.overlay->DeviceGoing(*device_);
  sprites_.Clear();
}

void RenderSystem::AddOverlay(RenderOverlay* overlay) {
  if (overlay == nullptr) return;
  auto& all = Overlays();
  for (const auto& e : all) {
    if (e.overlay == overlay) return;
  }
  all.push_back({overlay, nextOverlaySequence++});
}

void RenderSystem::RemoveOverlay(RenderOverlay* overlay) {
  auto& all = Overlays();
  all.erase(std::remove_if(all.begin(), all.end(), [&](const OverlayEntry& e) { return e.overlay == overlay; }),
            all.end());
}

int RenderSystem::OverlayCount() { return static_cast<int>(Overlays().size()); }

void RenderSystem::ScheduleScreenshot(std::string path, std::int64_t frame) {
  shotPath_ = std::move(path);
  // A frame already counted cannot be captured, so an earlier number becomes the next frame: after
  // 10 frames, asking for 3 gives 11. A new request replaces a pending one.
  shotFrame_ = std::max<std::int64_t>(frames_ + 1, frame);
  shotState_ = ScreenshotState::Pending;
  shotError_.clear();
}

void RenderSystem::RenderFrame() {
  ++frames_;
  const bool shot = shotState_ == ScreenshotState::Pending && frames_ >= shotFrame_;
  // A pending shot lifts the first reason to skip from the moment it is scheduled, but the second
  // only on the shot's own frame. With onlyShots_ and a shot at frame 5, frames 1 to 4 return
  // here.
  if ((skipUnseen_ && shotState_ != ScreenshotState::Pending && !device_->DrawsPixels()) || (onlyShots_ && !shot)) {
    Screen::SetSize(device_->Width(), device_->Height());
    stats_ = {};
    return;
  }
  if (shot) device_->KeepNextFrame();

  Camera* camera = Camera::main();
  device_->BeginFrame(camera != nullptr ? camera->backgroundColor : Color::Black());
  Screen::SetSize(device_->Width(), device_->Height());

  stats_ = {};
  if (camera != nullptr) {
    context_.SetView(camera);
    Renderer::CollectVisible(visible_);
    for (Renderer* r : visible_) r->Draw(context_);
    stats_.renderers = static_cast<int>(visible_.size());
  }
  context_.SetView(nullptr);  // flushes the world batch

  // Overlays, lower order first; a copy, since drawing may not change the list but
  // an overlay could still be removed by a destructor run elsewhere.
  std::vector<OverlayEntry> overlays = Overlays();
  std::stable_sort(overlays.begin(), overlays.end(), [](const OverlayEntry& a, const OverlayEntry& b) {
    const int oa = a.overlay->OverlayOrder();
    const int ob = b.overlay->OverlayOrder();
    return oa != ob ? oa < ob : a.sequence < b.sequence;
  });
  for (const OverlayEntry& e : overlays) {
    e.overlay->DrawOverlay(context_);
    // Flushed before the clip is lifted, so the overlay's waiting triangles are still cut by it
    // and the next overlay starts unclipped.
    context_.Flush();
    device_->SetClip(nullptr);
  }
  stats_.overlays = static_cast<int>(overlays.size());
  stats_.drawCalls = device_->DrawCallCount();
  device_->EndFrame();
  sprites_.EndFrame();
  // Comes after EndFrame because ReadPixels returns the last finished frame.
  if (shot) TakeScreenshot();
}

void RenderSystem::TakeScreenshot() {
  std::vector<std::uint8_t> pixels;
  int w = 0;
  int h = 0;
  if (!device_->ReadPixels(pixels, w, h)) {
    // Leaving Pending here means a failed shot is not tried again on the next frame.
    shotState_ = ScreenshotState::Failed;
    shotError_ = "the " + device_->Name() + " renderer keeps no pixels to write";
  } else if (!ImageFile::SavePng(shotPath_, pixels, w, h, shotError_)) {
    shotState_ = ScreenshotState::Failed;
  } else {
    shotState_ = ScreenshotState::Written;
    Console::Info("Screenshot written to " + shotPath_);
    return;
  }
  Console::Error("Screenshot not written: " + shotError_);
}
