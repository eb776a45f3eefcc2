/*
 * Keeps counters in place of pixels: creating and destroying textures moves the live count,
 * BeginFrame resets the per-frame counts and DrawGeometry adds to them.
 */
#include "engine/render/null/NullRenderDevice.h"

NullRenderDevice::NullRenderDevice(int width, int height)
    : width_(width > 0 ? width : 1), height_(height > 0 ? height : 1) {}

void NullRenderDevice::SetSize(int width, int height) {
  if (width > 0) width_ = width;
  if (height > 0) height_ = height;
}

// Ids start at 1 and are not reused, and a refused size counts nothing.
TextureHandle NullRenderDevice::CreateTexture(int width, int height, const std::uint8_t* /*rgba*/) {
  if (width <= 0 || height <= 0) return {};
  ++liveTextures_;
  ++texturesCreated_;
  return TextureHandle{nextTexture_++};
}

void NullRenderDevice::DestroyTexture(TextureHandle texture) {
  if (texture) --liveTextures_;
}

void NullRenderDevice::BeginFrame(Color clear) {
  clear_ = clear;
  drawCalls_ = 0;
  triangles_ = 0;
}

void NullRenderDevice::DrawGeometry(TextureHandle /*texture*/, const RenderVertex* /*vertices*/, int /*vertexCount*/,
                                    const int* /*indices*/, int indexCount) {
  ++drawCalls_;
  // Only whole triangles count: 7 indices add 2, and a draw with indexCount 0 adds none.
  triangles_ += indexCount / 3;
}

void NullRenderDevice::SetClip(const PixelRect* /*rect*/) {}

bool NullRenderDevice::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
  rgba.clear();
  width = 0;
  height = 0;
  return false;
}
