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
  if ((skipUnseen_ && shotState_ != ScreenshotState::Pending && !device_->DrawsPixels()) || (onlyShots_ && !shot)) {
    Screen::SetSize(device_->Width(), device_->Height());
    stats_ = {};
    return;
  }
  if (shot) device_->KeepNextFrame();

  Camera* camera = Camera::main();
  const Color clear = camera != nullptr ? camera->backgroundColor : Color::Black();
  std::size_t backdrop = 0;  // how many of the visible renderers form the still backdrop
  std::uint64_t signature = 0;
  bool fromBackdrop = false;
  if (camera != nullptr) {
    Screen::SetSize(device_->Width(), device_->Height());
    context_.SetView(camera);
    Renderer::CollectVisible(visible_);
    if (shortcuts_ && device_->CanKeepBackdrop()) {
      backdrop = BackdropLength();
      signature = BackdropSignature(backdrop, clear);
      fromBackdrop = backdrop > 0 && signature != 0 && backdropKept_ && signature == backdropSignature_ &&
                     device_->BeginFrameFromBackdrop();
    }
  }
  if (!fromBackdrop) device_->BeginFrame(clear);
  Screen::SetSize(device_->Width(), device_->Height());

  stats_ = {};
  if (camera != nullptr) {
    std::size_t first = 0;
    if (fromBackdrop) {
      first = backdrop;
    } else {
      context_.SetView(camera);  // the target's size may have changed
      FindFloor();
      DrawWorld(0, backdrop);
      if (backdrop > 0) {
        context_.Flush();
        signature = BackdropSignature(backdrop, clear);
        // Kept once the backdrop looks the same two frames running, so a moving view pays no copies.
        backdropKept_ = signature != 0 && signature == lastBackdropSignature_;
        if (backdropKept_) {
          device_->KeepBackdrop();
          backdropSignature_ = signature;
        }
      }
      first = backdrop;
    }
    if (fromBackdrop) FindFloor();
    lastBackdropSignature_ = signature;
    DrawWorld(first, visible_.size());
    stats_.renderers = static_cast<int>(visible_.size());
    stats_.backdropReused = fromBackdrop;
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
    context_.Flush();
    device_->SetClip(nullptr);
  }
  stats_.overlays = static_cast<int>(overlays.size());
  stats_.drawCalls = device_->DrawCallCount();
  device_->EndFrame();
  sprites_.EndFrame();
  if (shot) TakeScreenshot();
}

void RenderSystem::FindFloor() {
  floorAt_ = kNoFloor;
  floorTop_ = 0;
  if (!shortcuts_ || !device_->DrawsPixels()) return;
  const int w = device_->Width();
  const int h = device_->Height();
  for (std::size_t i = 0; i < visible_.size(); ++i) {
    PixelRect cover;
    if (visible_[i]->OpaqueCover(context_, cover) && cover.x <= 0 && cover.x + cover.w >= w && cover.y < h &&
        cover.y + cover.h >= h) {
      floorAt_ = i;
      floorTop_ = std::max(0, cover.y);
      return;
    }
  }
}

void RenderSystem::DrawWorld(std::size_t from, std::size_t to) {
  std::size_t i = from;
  if (floorAt_ != kNoFloor && i < floorAt_ && i < to) {
    // What is drawn before the floor shows only above it.
    const std::size_t hidden = std::min(floorAt_, to);
    if (floorTop_ > 0) {
      const PixelRect above{0, 0, device_->Width(), floorTop_};
      context_.Flush();
      device_->SetClip(&above);
      for (; i < hidden; ++i) visible_[i]->Draw(context_);
      context_.Flush();
      device_->SetClip(nullptr);
    }
    i = hidden;
  }
  for (; i < to; ++i) visible_[i]->Draw(context_);
}

std::size_t RenderSystem::BackdropLength() const {
  std::size_t n = 0;
  while (n < visible_.size() && visible_[n]->backdrop) ++n;
  return n;
}

std::uint64_t RenderSystem::BackdropSignature(std::size_t count, Color clear) const {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  Renderer::HashMix(hash, context_.view());
  const int size[2] = {device_->Width(), device_->Height()};
  Renderer::HashMix(hash, size);
  Renderer::HashMix(hash, clear);
  for (std::size_t i = 0; i < count; ++i) {
    Renderer::HashMix(hash, visible_[i]->creationSequence());
    if (!visible_[i]->HashAppearance(hash)) return 0;
  }
  return hash;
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
