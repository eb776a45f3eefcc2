#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"

class RenderContext;
struct PixelRect;

// Base of everything drawn in the world. Each frame the render system draws the enabled
// renderers of active objects by sortingOrder (lower first), equal orders in creation order.
class Renderer : public Component {
 public:
  Renderer();
  ~Renderer() override;

  int sortingOrder = 0;
  // Part of the scene's still backdrop (sky, hills, ground). While the view, the screen and
  // every backdrop renderer look as they did, a device that can keep a picture starts the
  // frame from the backdrop it drew before instead of drawing it again. Only the renderers
  // first in the drawing order form the backdrop: one drawn after a renderer that is not
  // part of it is drawn as usual.
  bool backdrop = false;

  // Draws through the context (world positions map through context.view()).
  virtual void Draw(RenderContext& context) = 0;
  // Mixes everything that decides this renderer's picture into `hash` (see HashMix); false
  // when that cannot be told, which keeps the renderer out of the cached backdrop.
  virtual bool HashAppearance(std::uint64_t& hash) const {
    (void)hash;
    return false;
  }
  // The screen pixels this renderer is sure to paint opaquely through the context's view (an
  // opaque rectangle along the screen's axes, shrunk to whole pixels); false when it cannot
  // say. What it covers need not be drawn before it.
  virtual bool OpaqueCover(const RenderContext& context, PixelRect& cover) const {
    (void)context;
    (void)cover;
    return false;
  }
  // FNV-1a over the bytes of a value, for HashAppearance.
  template <typename T>
  static void HashMix(std::uint64_t& hash, const T& value) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    for (std::size_t i = 0; i < sizeof(T); ++i) hash = (hash ^ bytes[i]) * 0x100000001b3ull;
  }

  std::uint64_t creationSequence() const { return sequence_; }
  // Every renderer that exists, drawable or not, in creation order.
  static const std::vector<Renderer*>& All();
  // The renderers to draw this frame, sorted.
  static void CollectVisible(std::vector<Renderer*>& out);

 private:
  std::uint64_t sequence_;
};
