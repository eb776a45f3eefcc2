#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"

class RenderContext;

// Base of everything drawn in the world. Each frame the render system draws the enabled
// renderers of active objects by sortingOrder (lower first), equal orders in creation order.
class Renderer : public Component {
 public:
  Renderer();
  ~Renderer() override;

  int sortingOrder = 0;

  // Draws through the context (world positions map through context.view()).
  virtual void Draw(RenderContext& context) = 0;

  std::uint64_t creationSequence() const { return sequence_; }
  // Every renderer that exists, drawable or not, in creation order.
  static const std::vector<Renderer*>& All();
  // The renderers to draw this frame, sorted.
  static void CollectVisible(std::vector<Renderer*>& out);

 private:
  std::uint64_t sequence_;
};
