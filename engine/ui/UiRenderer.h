#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/UiRect.h"

class SpriteCache;
class Transform;

// Draws interface geometry through the render device: quads and nine-sliced quads in an
// element's local space (reference pixels, y up) carried through its Transform to device
// pixels, a stack of clip rectangles, and the procedural textures of rounded panels.
class UiRenderer {
 public:
  UiRenderer() = default;
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // Starts drawing onto a device; a different device starts a fresh texture cache.
  void Begin(RenderDevice* device);
  void End();
  // Releases the procedural textures on the current device (while it still lives).
  void ReleaseTextures();
  RenderDevice* device() const { return device_; }
  // The render service's sprite textures on this device (null when drawn without it).
  SpriteCache* sprites() const { return sprites_; }
  void SetSprites(SpriteCache* sprites) { sprites_ = sprites; }
  // Device pixels per reference pixel of the canvas being drawn.
  void SetCanvasScale(float scale) { canvasScale_ = scale; }
  // Alpha of the canvas groups around what is being drawn; multiplies every colour.
  float groupAlpha() const { return groupAlpha_; }
  void SetGroupAlpha(float alpha) { groupAlpha_ = alpha; }
  float canvasScale() const { return canvasScale_; }

  // A textured (or flat, with an empty texture) quad over the local rectangle.
  void DrawQuad(const Transform& transform, const UiRect& local, Color color, TextureHandle texture = {},
                Vector2 uvMin = {0, 0}, Vector2 uvMax = {1, 1});
  // A nine-sliced quad: the texture's borders (pixels) are drawn borderLocal reference
  // pixels wide and the middle stretches.
  // skipCentre leaves out the middle cell (a border ring's middle is empty).
  void DrawSliced(const Transform& transform, const UiRect& local, Color color, TextureHandle texture, int textureSize,
                  float borderTexels, float borderLocal, bool skipCentre = false);
  // A rounded panel: fill, then an optional border ring, radius and width in reference pixels.
  void DrawRoundedRect(const Transform& transform, const UiRect& local, float radius, Color fill, float borderWidth,
                       Color border);

  // Clipping in device pixels; nested clips intersect.
  void PushClip(const Transform& transform, const UiRect& local);
  void PopClip();
  bool HasClip() const { return !clips_.empty(); }
  // False when the local rectangle lies wholly outside the current clip.
  bool IsVisible(const Transform& transform, const UiRect& local) const;

  int drawnQuads() const { return drawnQuads_; }

 private:
  struct RoundedTextures {
    TextureHandle fill;
    TextureHandle ring;
    int size = 0;
    int slice = 0;
  };
  const RoundedTextures& Rounded(int radiusPx, int borderPx);
  // The element's local-to-device mapping, read once per draw.
  struct Mapping {
    Vector2 origin;
    Vector2 xAxis;
    Vector2 yAxis;
    Vector2 operator()(float x, float y) const {
      return {origin.x + xAxis.x * x + yAxis.x * y, origin.y + xAxis.y * x + yAxis.y * y};
    }
  };
  Mapping MappingOf(const Transform& transform) const;
  Vector2 ToDevice(const Transform& transform, Vector2 local) const;
  void ApplyClip();

  RenderDevice* device_ = nullptr;
  SpriteCache* sprites_ = nullptr;
  float canvasScale_ = 1.0f;
  float groupAlpha_ = 1.0f;
  std::vector<PixelRect> clips_;
  std::map<std::uint64_t, RoundedTextures> rounded_;
  std::vector<RenderVertex> vertices_;
  std::vector<int> indices_;
  int drawnQuads_ = 0;
};
