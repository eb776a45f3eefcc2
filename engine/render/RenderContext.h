#pragma once

#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteCache.h"

// What a renderer or an overlay draws with during one frame: the device, the sprite
// texture cache, the world-to-screen mapping of the camera being drawn, and a batch that
// joins consecutive triangles of one texture into one draw call. Drawing straight on
// the device is allowed after Flush.
class RenderContext {
 public:
  RenderContext(RenderDevice& device, SpriteCache& sprites) : device_(device), sprites_(sprites) {}

  RenderDevice& device() { return device_; }
  SpriteCache& sprites() { return sprites_; }

  // Uses the camera's view; null maps world units to pixels one to one.
  void SetView(const Camera* camera);
  Vector2 WorldToScreen(Vector2 world) const { return view_.Apply(world); }
  const Camera::Affine& view() const { return view_; }
  // Screen pixels per world unit of the current view.
  float PixelsPerUnit() const { return pixelsPerUnit_; }

  // A quad in screen pixels: corners and texture coordinates in the same order (any
  // winding); colour multiplies the texture. A null texture draws flat colour.
  void DrawQuad(TextureHandle texture, const Vector2 (&corners)[4], const Vector2 (&uv)[4], Color color);
  void DrawTriangles(TextureHandle texture, const RenderVertex* vertices, int vertexCount, const int* indices,
                     int indexCount);
  // Sends the batch to the device.
  void Flush();

 private:
  RenderDevice& device_;
  SpriteCache& sprites_;
  Camera::Affine view_;
  float pixelsPerUnit_ = 1.0f;
  TextureHandle batchTexture_;
  std::vector<RenderVertex> vertices_;
  std::vector<int> indices_;
};
