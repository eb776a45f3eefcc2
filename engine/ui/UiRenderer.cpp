/*
 * Turns local rectangles into vertices in device pixels and hands them to the render device. Begin
 * must come first: it binds the device and resets clips, quad count and group alpha, while End
 * removes clips that were left over. Each draw multiplies its colour by the group alpha and maps
 * corners through the element's Transform, flipping y. Rounded panels are nine-sliced from small
 * textures generated on first use and cached per radius and border in pixels. Without a device,
 * the draw calls do nothing.
 */
#include "engine/ui/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Transform.h"

// The device may be gone by the time the renderer is: textures are only ever released
// explicitly, while their device lives.
UiRenderer::~UiRenderer() = default;

void UiRenderer::ReleaseTextures() {
  // Handles are destroyed on the device that made them, so this has to run before Begin switches
  // to another device, which just forgets them.
  if (device_ != nullptr) {
    for (auto& [key, t] : rounded_) {
      if (t.fill) device_->DestroyTexture(t.fill);
      if (t.ring) device_->DestroyTexture(t.ring);
    }
  }
  rounded_.clear();
}

void UiRenderer::Begin(RenderDevice* device) {
  if (device != device_) {
    rounded_.clear();  // made on the previous device, which releases them itself
    device_ = device;
  }
  // The cached textures survive from frame to frame on the same device; clips, count and alpha
  // start over. Canvas scale and sprites are left as they were set.
  clips_.clear();
  drawnQuads_ = 0;
  groupAlpha_ = 1.0f;
  if (device_ != nullptr) device_->SetClip(nullptr);
}

void UiRenderer::End() {
  if (device_ != nullptr && !clips_.empty()) device_->SetClip(nullptr);
  clips_.clear();
}

// Maps the local origin and the two unit points once, so that further points cost a few
// multiplications instead of a Transform call each. World y counts up from the bottom: at a height
// of 1080, world y 80 becomes device y 1000.
UiRenderer::Mapping UiRenderer::MappingOf(const Transform& transform) const {
  const float height = device_ != nullptr ? static_cast<float>(device_->Height()) : 0.0f;
  const Vector3 o = transform.TransformPoint({0.0f, 0.0f, 0.0f});
  const Vector3 x = transform.TransformPoint({1.0f, 0.0f, 0.0f});
  const Vector3 y = transform.TransformPoint({0.0f, 1.0f, 0.0f});
  // Device pixels are y down.
  return {{o.x, height - o.y}, {x.x - o.x, o.y - x.y}, {y.x - o.x, o.y - y.y}};
}

namespace {
// Halves round up for negative values too (2.5 gives 3, -0.5 gives 0), so neighbouring edges round
// in the same direction.
float Snap(float v) { return std::floor(v + 0.5f); }
}  // namespace

Vector2 UiRenderer::ToDevice(const Transform& transform, Vector2 local) const {
  const Vector3 w = transform.TransformPoint({local.x, local.y, 0.0f});
  const float height = device_ != nullptr ? static_cast<float>(device_->Height()) : 0.0f;
  return {w.x, height - w.y};
}

void UiRenderer::DrawQuad(const Transform& transform, const UiRect& local, Color color, TextureHandle texture,
                          Vector2 uvMin, Vector2 uvMax) {
  color.a *= groupAlpha_;
  if (device_ == nullptr || color.a <= 0.0f || local.width == 0.0f || local.height == 0.0f) return;
  const Mapping map = MappingOf(transform);
  RenderVertex v[4];
  // Corners run top-left, top-right, bottom-right, bottom-left, with uvMin at the top-left, as the
  // first texture row is the top one.
  v[0].position = map(local.x, local.yMax());
  v[1].position = map(local.xMax(), local.yMax());
  v[2].position = map(local.xMax(), local.y);
  v[3].position = map(local.x, local.y);
  v[0].uv = {uvMin.x, uvMin.y};
  v[1].uv = {uvMax.x, uvMin.y};
  v[2].uv = {uvMax.x, uvMax.y};
  v[3].uv = {uvMin.x, uvMax.y};
  for (auto& vertex : v) vertex.color = color;
  static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
  device_->DrawGeometry(texture, v, 4, kIndices, 6);
  ++drawnQuads_;
}

void UiRenderer::DrawSliced(const Transform& transform, const UiRect& local, Color color, TextureHandle texture,
                            int textureSize, float borderTexels, float borderLocal, bool skipCentre) {
  color.a *= groupAlpha_;
  if (device_ == nullptr || color.a <= 0.0f || textureSize <= 0) return;
  // Corners shrink together when the rectangle is smaller than two borders.
  const float bx = std::min(borderLocal, local.width * 0.5f);
  const float by = std::min(borderLocal, local.height * 0.5f);
  const float xs[4] = {local.x, local.x + bx, local.xMax() - bx, local.xMax()};
  const float ys[4] = {local.yMax(), local.yMax() - by, local.y + by, local.y};  // top to bottom
  const float t = borderTexels / static_cast<float>(textureSize);
  // When a corner is cut short, its texture range is cut in the same ratio, so the texture keeps
  // its scale. With borderLocal 20 and a width of 30, bx is 15 and the corner shows the outer 75
  // percent of its texels. The tiny lower bound avoids dividing by zero for a border of 0.
  const float us[4] = {0.0f, t * (bx / std::max(borderLocal, 1e-6f)), 1.0f - t * (bx / std::max(borderLocal, 1e-6f)),
                       1.0f};
  const float vs[4] = {0.0f, t * (by / std::max(borderLocal, 1e-6f)), 1.0f - t * (by / std::max(borderLocal, 1e-6f)),
                       1.0f};
  vertices_.clear();
  indices_.clear();
  const Mapping map = MappingOf(transform);
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      RenderVertex v;
      // Whole pixels: the slices then meet without hairline gaps in software rendering.
      const Vector2 d = map(xs[col], ys[row]);
      // The flat middle in DrawRoundedRect snaps the same coordinates in the same way; the two
      // must stay alike or a seam opens between them.
      v.position = {Snap(d.x), Snap(d.y)};
      v.uv = {us[col], vs[row]};
      v.color = color;
      vertices_.push_back(v);
    }
  }
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      if (skipCentre && row == 1 && col == 1) continue;
      const int i = row * 4 + col;
      // Two triangles per cell in the 4 by 4 vertex grid. Row 1, column 2 gives i = 6 and the
      // triangles 6, 7, 11 and 6, 11, 10.
      indices_.insert(indices_.end(), {i, i + 1, i + 5, i, i + 5, i + 4});
    }
  }
  device_->DrawGeometry(texture, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                        static_cast<int>(indices_.size()));
  // Counts one per call, however many cells were drawn.
  ++drawnQuads_;
}

namespace {
// Signed distance from p to a rounded box centred at the origin (negative inside).
float RoundedBoxDistance(float px, float py, float halfW, float halfH, float radius) {
  const float qx = std::fabs(px) - (halfW - radius);
  const float qy = std::fabs(py) - (halfH - radius);
  const float ox = std::max(qx, 0.0f);
  const float oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}
}  // namespace

const UiRenderer::RoundedTextures& UiRenderer::Rounded(int radiusPx, int borderPx) {
  // Radius in the upper 32 bits, border in the lower, so different pairs cannot share a key.
  const std::uint64_t key = (static_cast<std::uint64_t>(radiusPx) << 32) | static_cast<std::uint32_t>(borderPx);
  auto found = rounded_.find(key);
  if (found != rounded_.end()) return found->second;
  RoundedTextures textures;
  textures.slice = radiusPx + 2;
  // Leaves a few uniform texels between the corners for the stretched cells to sample. Radius 16
  // gives a slice of 18 and a size of 40.
  textures.size = textures.slice * 2 + 4;
  const int size = textures.size;
  const float half = static_cast<float>(size) * 0.5f;
  // Colour bytes stay white and the shape lives in alpha alone, so the vertex colour tints the
  // texture freely.
  std::vector<std::uint8_t> fill(static_cast<std::size_t>(size * size * 4), 255);
  std::vector<std::uint8_t> ring(fill.size(), 255);
  const float r = static_cast<float>(radiusPx);
  const float b = static_cast<float>(borderPx);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float px = static_cast<float>(x) + 0.5f - half;
      const float py = static_cast<float>(y) + 0.5f - half;
      // The shape's edge sits one texel inside the texture so the outer texels stay clear.
      const float outer = RoundedBoxDistance(px, py, half - 1.0f, half - 1.0f, r);
      const float inner = RoundedBoxDistance(px, py, half - 1.0f - b, half - 1.0f - b, std::max(r - b, 0.0f));
      // Coverage falls from 1 to 0 over one texel around the edge: distance -0.5 is full, 0 is
      // half, 0.5 is clear. On straight sides the texel centres fall exactly on those ends, so
      // sides stay sharp and the curves are smoothed.
      const float outerCover = std::clamp(0.5f - outer, 0.0f, 1.0f);
      const float innerCover = borderPx > 0 ? std::clamp(0.5f - inner, 0.0f, 1.0f) : outerCover;
      const std::size_t i = static_cast<std::size_t>((y * size + x) * 4);
      fill[i + 3] = static_cast<std::uint8_t>(std::lround(outerCover * 255.0f));
      ring[i + 3] = static_cast<std::uint8_t>(std::lround(std::max(outerCover - innerCover, 0.0f) * 255.0f));
    }
  }
  textures.fill = device_->CreateTexture(size, size, fill.data());
  if (borderPx > 0) textures.ring = device_->CreateTexture(size, size, ring.data());
  // Map nodes do not move, so the returned reference outlives later insertions; it ends when the
  // cache is cleared.
  return rounded_.emplace(key, textures).first->second;
}

void UiRenderer::DrawRoundedRect(const Transform& transform, const UiRect& local, float radius, Color fill,
                                 float borderWidth, Color border) {
  if (device_ == nullptr) return;
  const float scale = canvasScale_ > 0.0f ? canvasScale_ : 1.0f;
  const int radiusPx = std::clamp(static_cast<int>(std::lround(radius * scale)), 0, 256);
  const int borderPx =
      borderWidth > 0.0f ? std::clamp(static_cast<int>(std::lround(borderWidth * scale)), 1, std::max(radiusPx, 1)) : 0;
  const RoundedTextures& t = Rounded(radiusPx, borderPx);
  // One texel of the texture is one device pixel at the canvas scale.
  const float borderLocal = static_cast<float>(t.slice + 1) / scale;
  const auto texels = static_cast<float>(t.slice + 1);
  // The texture's clear outer texel lies outside the rectangle.
  const float pad = 1.0f / scale;
  const UiRect outer{local.x - pad, local.y - pad, local.width + 2 * pad, local.height + 2 * pad};
  // The middle of the fill is flat colour: cheaper to fill than a textured quad.
  DrawSliced(transform, outer, fill, t.fill, t.size, texels, borderLocal, true);
  const float bx = std::min(borderLocal, outer.width * 0.5f);
  const float by = std::min(borderLocal, outer.height * 0.5f);
  if (outer.width > 2.0f * bx && outer.height > 2.0f * by) {
    const Mapping map = MappingOf(transform);
    const Vector2 a = map(outer.x + bx, outer.y + by);
    const Vector2 b = map(outer.xMax() - bx, outer.yMax() - by);
    const Vector2 c = map(outer.x + bx, outer.yMax() - by);
    const Vector2 d = map(outer.xMax() - bx, outer.y + by);
    RenderVertex v[4];
    v[0].position = {Snap(c.x), Snap(c.y)};
    v[1].position = {Snap(b.x), Snap(b.y)};
    v[2].position = {Snap(d.x), Snap(d.y)};
    v[3].position = {Snap(a.x), Snap(a.y)};
    Color flat = fill;
    // This quad goes straight to the device, so it applies the group alpha itself; DrawSliced does
    // that on its own and must be given the plain fill.
    flat.a *= groupAlpha_;
    for (auto& vertex : v) vertex.color = flat;
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    if (flat.a > 0.0f) device_->DrawGeometry({}, v, 4, kIndices, 6);
  }
  if (t.ring && border.a > 0.0f) DrawSliced(transform, outer, border, t.ring, t.size, texels, borderLocal, true);
}

void UiRenderer::ApplyClip() {
  if (device_ == nullptr) return;
  if (clips_.empty()) {
    device_->SetClip(nullptr);
  } else {
    device_->SetClip(&clips_.back());
  }
}

void UiRenderer::PushClip(const Transform& transform, const UiRect& local) {
  Vector2 corners[4] = {ToDevice(transform, {local.x, local.y}), ToDevice(transform, {local.x, local.yMax()}),
                        ToDevice(transform, {local.xMax(), local.yMax()}),
                        ToDevice(transform, {local.xMax(), local.y})};
  float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const auto& c : corners) {
    minX = std::min(minX, c.x);
    maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y);
    maxY = std::max(maxY, c.y);
  }
  // Rounds outwards so that partly covered pixels stay: 10.4 to 20.2 becomes x 10 and width 11. A
  // rotated element is clipped to its bounding box, since the device takes upright rectangles.
  PixelRect r{static_cast<int>(std::floor(minX)), static_cast<int>(std::floor(minY)), 0, 0};
  r.w = static_cast<int>(std::ceil(maxX)) - r.x;
  r.h = static_cast<int>(std::ceil(maxY)) - r.y;
  if (!clips_.empty()) {
    const PixelRect& o = clips_.back();
    const int x0 = std::max(r.x, o.x);
    const int y0 = std::max(r.y, o.y);
    const int x1 = std::min(r.x + r.w, o.x + o.w);
    const int y1 = std::min(r.y + r.h, o.y + o.h);
    // Clips that do not overlap leave a size of 0, never a negative one: 0 to 100 with 150 to 200
    // gives max(0, 100 - 150) = 0.
    r = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  }
  clips_.push_back(r);
  ApplyClip();
}

void UiRenderer::PopClip() {
  // Popping an empty stack is harmless. ApplyClip then restores the enclosing clip, or none.
  if (!clips_.empty()) clips_.pop_back();
  ApplyClip();
}

bool UiRenderer::IsVisible(const Transform& transform, const UiRect& local) const {
  // Without a clip everything counts as visible, even off the screen.
  if (clips_.empty() || device_ == nullptr) return true;
  const Mapping map = MappingOf(transform);
  const Vector2 a = map(local.x, local.y);
  const Vector2 b = map(local.xMax(), local.yMax());
  const Vector2 c = map(local.x, local.yMax());
  const Vector2 d = map(local.xMax(), local.y);
  const float minX = std::min({a.x, b.x, c.x, d.x});
  const float maxX = std::max({a.x, b.x, c.x, d.x});
  const float minY = std::min({a.y, b.y, c.y, d.y});
  const float maxY = std::max({a.y, b.y, c.y, d.y});
  const PixelRect& clip = clips_.back();
  // Compares bounding boxes with touching edges included, so it may keep a rotated element that is
  // really outside but does not drop one that shows.
  return maxX >= static_cast<float>(clip.x) && minX <= static_cast<float>(clip.x + clip.w) &&
         maxY >= static_cast<float>(clip.y) && minY <= static_cast<float>(clip.y + clip.h);
}
