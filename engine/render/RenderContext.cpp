/*
 * Gathers screen-space triangles into one vertex list and one index list, and hands them to the
 * device as a single draw call. A batch holds one texture, so a draw with another texture, or one
 * that would overfill the batch, first sends what is waiting; triangles therefore reach the device
 * in the order they were drawn. Code that draws straight on the device, or ends a pass, must call
 * Flush first.
 */
#include "engine/render/RenderContext.h"

namespace {
constexpr std::size_t kMaxBatchVertices = 16384;
}

void RenderContext::SetView(const Camera* camera) {
  Flush();
  if (camera != nullptr) {
    view_ = camera->WorldToScreenMatrix();
    pixelsPerUnit_ = camera->PixelsPerUnit();
  } else {
    view_ = Camera::Affine{};
    pixelsPerUnit_ = 1.0f;
  }
}

void RenderContext::DrawQuad(TextureHandle texture, const Vector2 (&corners)[4], const Vector2 (&uv)[4], Color color) {
  // Wholly off the target: nothing to send.
  const float w = static_cast<float>(device_.Width());
  const float h = static_cast<float>(device_.Height());
  // All four corners must lie beyond the same edge. On a target 800 wide, a quad reaching from x
  // -10 to 810 has every corner outside yet is kept.
  if ((corners[0].x < 0 && corners[1].x < 0 && corners[2].x < 0 && corners[3].x < 0) ||
      (corners[0].y < 0 && corners[1].y < 0 && corners[2].y < 0 && corners[3].y < 0) ||
      (corners[0].x > w && corners[1].x > w && corners[2].x > w && corners[3].x > w) ||
      (corners[0].y > h && corners[1].y > h && corners[2].y > h && corners[3].y > h)) {
    return;
  }
  if (texture != batchTexture_ || vertices_.size() + 4 > kMaxBatchVertices) {
    Flush();
    batchTexture_ = texture;
  }
  const int base = static_cast<int>(vertices_.size());
  for (int i = 0; i < 4; ++i) vertices_.push_back(RenderVertex{corners[i], color, uv[i]});
  const int quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
  indices_.insert(indices_.end(), quad, quad + 6);
}

void RenderContext::DrawTriangles(TextureHandle texture, const RenderVertex* vertices, int vertexCount,
                                  const int* indices, int indexCount) {
  if (vertexCount <= 0) return;
  // A mesh above the limit is not split: it starts an empty batch and goes out whole.
  if (texture != batchTexture_ || vertices_.size() + static_cast<std::size_t>(vertexCount) > kMaxBatchVertices) {
    Flush();
    batchTexture_ = texture;
  }
  const int base = static_cast<int>(vertices_.size());
  vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
  if (indices == nullptr) {
    for (int i = 0; i < vertexCount; ++i) indices_.push_back(base + i);
  } else {
    // The caller's indices count from its own first vertex; with 8 vertices waiting, its index 2
    // becomes 10.
    for (int i = 0; i < indexCount; ++i) indices_.push_back(base + indices[i]);
  }
}

void RenderContext::Flush() {
  if (!vertices_.empty()) {
    device_.DrawGeometry(batchTexture_, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                         static_cast<int>(indices_.size()));
  }
  vertices_.clear();
  indices_.clear();
}
