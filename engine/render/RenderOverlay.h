#pragma once

class RenderContext;
class RenderDevice;

// Something drawn in screen space over the world, such as a UI canvas. Register it with
// RenderSystem::AddOverlay; overlays draw after every world renderer, lower order first
// (equal orders in the order they were added). Remove it before it is destroyed.
class RenderOverlay {
 public:
  virtual ~RenderOverlay() = default;
  virtual int OverlayOrder() const { return 0; }
  // Draws in screen pixels through context.device() or the context's batch (flushed
  // after the call). Must not add or remove overlays.
  virtual void DrawOverlay(RenderContext& context) = 0;
  // The device the overlays drew on is about to be destroyed: let go of everything made
  // on it or pointing at it.
  virtual void DeviceGoing(RenderDevice& /*device*/) {}
};
