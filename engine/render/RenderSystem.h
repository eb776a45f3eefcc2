#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderOverlay.h"
#include "engine/render/SpriteCache.h"

class Renderer;

// Draws each frame (step 7): clears with the main camera's background, draws the world
// renderers by sorting order through the main camera, then the overlays by their order,
// then presents. It owns the device and the device's sprite textures.
class RenderSystem : public EngineSystem {
 public:
  explicit RenderSystem(std::unique_ptr<RenderDevice> device);
  ~RenderSystem() override;

  RenderDevice& device() { return *device_; }
  SpriteCache& sprites() { return sprites_; }

  void OnRender() override { RenderFrame(); }
  void RenderFrame();

  // For a device nobody looks at (headless, or a window without a renderer): frames on a
  // device that keeps no pixels are then counted but not drawn, unless a screenshot is
  // pending. The screen still takes the device's size every frame.
  void SetSkipUnseenFrames(bool skip) { skipUnseen_ = skip; }
  bool skipsUnseenFrames() const { return skipUnseen_; }
  // For an off-screen picture only its screenshot is looked at: the frames before the shot's
  // frame are counted but not drawn.
  void SetDrawOnlyScreenshots(bool only) { onlyShots_ = only; }
  // The kept backdrop and the floor (see Renderer::backdrop, Renderer::OpaqueCover) spare
  // drawing that the picture does not show; off, every renderer is drawn in full every frame
  // (to compare pictures). On by default.
  void SetShortcuts(bool on) { shortcuts_ = on; }

  // Overlays are process-wide, so UI can register whether or not a render system exists.
  static void AddOverlay(RenderOverlay* overlay);
  static void RemoveOverlay(RenderOverlay* overlay);
  static int OverlayCount();

  // Writes the frame numbered `frame` (1 = the first frame this system draws) as a PNG.
  enum class ScreenshotState { None, Pending, Written, Failed };
  void ScheduleScreenshot(std::string path, std::int64_t frame);
  ScreenshotState screenshotState() const { return shotState_; }
  const std::string& screenshotError() const { return shotError_; }

  std::int64_t framesRendered() const { return frames_; }
  struct FrameStats {
    int renderers = 0;  // world renderers drawn
    int overlays = 0;
    int drawCalls = 0;
    bool backdropReused = false;  // the frame began from the kept backdrop
  };
  // Zero for a frame that was not drawn.
  const FrameStats& lastFrame() const { return stats_; }

 private:
  void TakeScreenshot();
  // The leading visible renderers that belong to the backdrop, and a hash of how they look
  // through the current view (0 when one of them cannot tell).
  std::size_t BackdropLength() const;
  // The floor: the first visible renderer that paints the whole width opaquely from some row
  // to the bottom. What comes before it is drawn above that row only.
  void FindFloor();
  // Draws visible renderers [from, to), clipped above the floor where they come before it.
  void DrawWorld(std::size_t from, std::size_t to);
  std::uint64_t BackdropSignature(std::size_t count, Color clear) const;

  std::unique_ptr<RenderDevice> device_;
  SpriteCache sprites_;
  RenderContext context_;
  std::vector<Renderer*> visible_;
  std::int64_t frames_ = 0;
  bool onlyShots_ = false;
  bool skipUnseen_ = false;
  bool shortcuts_ = true;
  FrameStats stats_;
  static constexpr std::size_t kNoFloor = static_cast<std::size_t>(-1);
  std::size_t floorAt_ = kNoFloor;
  int floorTop_ = 0;
  bool backdropKept_ = false;
  std::uint64_t backdropSignature_ = 0;      // what the kept backdrop shows
  std::uint64_t lastBackdropSignature_ = 0;  // what the last frame's backdrop showed
  std::string shotPath_;
  std::int64_t shotFrame_ = -1;
  ScreenshotState shotState_ = ScreenshotState::None;
  std::string shotError_;
};
