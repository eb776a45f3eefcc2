/*
 * Draws a sprite as textured quads: one when simple, a grid when tiled and up to nine when sliced.
 * Draw turns the object's transform into an origin and two scaled axes, applies the flips to those
 * axes and hands them to the routine for the mode. Corners are laid out in local units around the
 * pivot, which sits at the local origin, and only then mapped to the screen. The texture is asked
 * for again on every draw, as the sprite cache may free one that goes unused.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderContext.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/Transform.h"

namespace {
// Bounds a tiled sprite to 256 x 256 = 65536 quads.
constexpr int kMaxTilesPerSide = 256;

// Rounds up so the texture is not smaller than its area on screen, with a little slack for float
// error: 64.0005 stays 64, while 64.2 becomes 65.
int Pixels(float v) { return std::max(1, static_cast<int>(std::ceil(v - 1e-3f))); }

// An object's frame in world units: its origin and its local x and y axes (scaled).
struct Axes {
  Vector2 origin, ax, ay;
};
// Subtracting the transformed origin from the transformed unit points leaves rotation and scale
// without the position. The length of each axis is thus the object's scale along it, and z is
// dropped.
Axes WorldAxes(const Transform& t) {
  const Vector3 o = t.TransformPoint({0.0f, 0.0f, 0.0f});
  const Vector3 x = t.TransformPoint({1.0f, 0.0f, 0.0f});
  const Vector3 y = t.TransformPoint({0.0f, 1.0f, 0.0f});
  return {{o.x, o.y}, {x.x - o.x, x.y - o.y}, {y.x - o.x, y.y - o.y}};
}
}  // namespace

Vector2 SpriteRenderer::DrawnSize() const {
  if (!sprite) return {};
  const Vector2 natural = sprite->size();
  if (drawMode == SpriteDrawMode::Simple) return natural;
  return {size.x > 0.0f ? size.x : natural.x, size.y > 0.0f ? size.y : natural.y};
}

void SpriteRenderer::Draw(RenderContext& context) {
  if (!sprite || color.a <= 0.0f) return;
  const Axes frame = WorldAxes(*transform());
  const Vector2 origin = frame.origin;
  Vector2 ax = frame.ax;
  Vector2 ay = frame.ay;
  // Negating an axis mirrors about the local origin, which is the pivot, and leaves its length
  // alone, so the texture size asked for does not change.
  if (flipX) ax = -ax;
  if (flipY) ay = -ay;
  const float ppu = context.PixelsPerUnit();
  if (drawMode == SpriteDrawMode::Tiled) {
    DrawTiled(context, origin, ax, ay, ppu);
    return;
  }
  if (drawMode == SpriteDrawMode::Sliced) {
    DrawSliced(context, origin, ax, ay, ppu);
    return;
  }
  const Vector2 s = sprite->size();
  // With the pivot at 0.5, 0.5 a 2 x 1 sprite spans -1 to 1 and -0.5 to 0.5.
  const float x0 = -sprite->pivot.x * s.x;
  const float y0 = -sprite->pivot.y * s.y;
  const float x1 = x0 + s.x;
  const float y1 = y0 + s.y;
  const TextureHandle texture =
      context.sprites().Get(*sprite, Pixels(ax.Magnitude() * s.x * ppu), Pixels(ay.Magnitude() * s.y * ppu));
  if (!texture) return;
  auto at = [&](float lx, float ly) { return context.WorldToScreen(origin + ax * lx + ay * ly); };
  const Vector2 corners[4] = {at(x0, y0), at(x1, y0), at(x1, y1), at(x0, y1)};
  // Texture rows run from the top, so the bottom corners take v = 1.
  const Vector2 uv[4] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
  context.DrawQuad(texture, corners, uv, color);
}

// Mixes in the values Draw reads from this object, its transform and its sprite. A new field that
// changes the picture must be added here as well, or a change to it would leave the hash as it
// was.
bool SpriteRenderer::HashAppearance(std::uint64_t& hash) const {
  const Axes axes = WorldAxes(*transform());
  const float frame[6] = {axes.origin.x, axes.origin.y, axes.ax.x, axes.ax.y, axes.ay.x, axes.ay.y};
  HashMix(hash, frame);
  HashMix(hash, color);
  HashMix(hash, sortingOrder);
  const int modes[3] = {static_cast<int>(drawMode), flipX ? 1 : 0, flipY ? 1 : 0};
  HashMix(hash, modes);
  HashMix(hash, size);
  // Sprite ids start at 1, so 0 stands for no sprite.
  const std::uint64_t id = sprite ? sprite->id() : 0;
  HashMix(hash, id);
  // Pivot and border are public and can change on a living sprite, so the id alone would not show
  // it.
  if (sprite) {
    HashMix(hash, sprite->pivot);
    HashMix(hash, sprite->border);
  }
  return true;
}

bool SpriteRenderer::OpaqueCover(const RenderContext& context, PixelRect& cover) const {
  // A plain rectangle is opaque white in every texel; an opaque tint keeps it opaque.
  if (!sprite || sprite->kind() != Sprite::Kind::Rect || sprite->isFallback() || drawMode != SpriteDrawMode::Simple ||
      !(color.a >= 1.0f)) {
    return false;
  }
  const Axes frame = WorldAxes(*transform());
  const Vector2 origin = frame.origin;
  const Vector2 ax = frame.ax;
  const Vector2 ay = frame.ay;
  const Camera::Affine& v = context.view();
  // A turned rectangle does not fill its bounding box, so no cover is claimed for it.
  if (ax.y != 0.0f || ay.x != 0.0f || v.b != 0.0f || v.c != 0.0f) return false;  // turned
  const Vector2 s = sprite->size();
  const float lx0 = -sprite->pivot.x * s.x;
  const float ly0 = -sprite->pivot.y * s.y;
  const Vector2 p0 = context.WorldToScreen(origin + ax * lx0 + ay * ly0);
  const Vector2 p1 = context.WorldToScreen(origin + ax * (lx0 + s.x) + ay * (ly0 + s.y));
  // Sorting the two corners keeps the order right when a negative scale or the screen's y
  // direction swaps them.
  const float x0 = std::min(p0.x, p1.x);
  const float x1 = std::max(p0.x, p1.x);
  const float y0 = std::min(p0.y, p1.y);
  const float y1 = std::max(p0.y, p1.y);
  if (!(x1 - x0 < 1e6f && y1 - y0 < 1e6f)) return false;  // not finite, or absurdly large
  // Whole pixels whose centres lie well inside, one pixel to spare on each side.
  const float left = std::ceil(std::max(x0, -1e6f) - 0.5f) + 1.0f;
  // For x0 = 10 and x1 = 20, left is ceil(9.5) + 1 = 11 and right is floor(19.5) - 1 = 18. Both
  // ends are included, so the cover below is 18 - 11 + 1 = 8 pixels wide.
  const float right = std::floor(std::min(x1, 1e6f) - 0.5f) - 1.0f;
  const float top = std::ceil(std::max(y0, -1e6f) - 0.5f) + 1.0f;
  const float bottom = std::floor(std::min(y1, 1e6f) - 0.5f) - 1.0f;
  // A rectangle only a few pixels across has nothing left after the margins.
  if (right < left || bottom < top) return false;
  cover = {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left) + 1,
           static_cast<int>(bottom - top) + 1};
  return true;
}

void SpriteRenderer::DrawTiled(RenderContext& context, Vector2 origin, Vector2 ax, Vector2 ay, float ppu) {
  Vector2 tile = sprite->size();
  const Vector2 area = DrawnSize();
  if (area.x <= 0.0f || area.y <= 0.0f) return;
  // Too many tiles for one side: fewer, larger ones still cover the area.
  tile.x = std::max(tile.x, area.x / static_cast<float>(kMaxTilesPerSide));
  // An area 1000 units long with 1-unit tiles gets tiles of 1000 / 256 = 3.90625 units instead.
  tile.y = std::max(tile.y, area.y / static_cast<float>(kMaxTilesPerSide));
  const TextureHandle texture =
      context.sprites().Get(*sprite, Pixels(ax.Magnitude() * tile.x * ppu), Pixels(ay.Magnitude() * tile.y * ppu));
  if (!texture) return;
  const float x0 = -sprite->pivot.x * area.x;
  const float y0 = -sprite->pivot.y * area.y;
  // The slack keeps a quotient such as 3.00005 at three tiles rather than adding a sliver of a
  // fourth.
  const int nx = std::min(kMaxTilesPerSide, std::max(1, static_cast<int>(std::ceil(area.x / tile.x - 1e-4f))));
  const int ny = std::min(kMaxTilesPerSide, std::max(1, static_cast<int>(std::ceil(area.y / tile.y - 1e-4f))));
  auto at = [&](float lx, float ly) { return context.WorldToScreen(origin + ax * lx + ay * ly); };
  for (int j = 0; j < ny; ++j) {
    const float ty0 = y0 + static_cast<float>(j) * tile.y;
    // The last row is cut at the edge of the area instead of running past it.
    const float ty1 = std::min(ty0 + tile.y, y0 + area.y);
    const float fv = (ty1 - ty0) / tile.y;  // part of the tile shown, from its bottom
    for (int i = 0; i < nx; ++i) {
      const float tx0 = x0 + static_cast<float>(i) * tile.x;
      const float tx1 = std::min(tx0 + tile.x, x0 + area.x);
      const float fu = (tx1 - tx0) / tile.x;
      const Vector2 corners[4] = {at(tx0, ty0), at(tx1, ty0), at(tx1, ty1), at(tx0, ty1)};
      // A cut tile shows only the matching part of the texture. With an area 2.5 units wide and
      // 1-unit tiles, the third tile has fu = 0.5 and shows its left half; fv keeps the bottom
      // part in the same way.
      const Vector2 uv[4] = {{0.0f, 1.0f}, {fu, 1.0f}, {fu, 1.0f - fv}, {0.0f, 1.0f - fv}};
      context.DrawQuad(texture, corners, uv, color);
    }
  }
}

void SpriteRenderer::DrawSliced(RenderContext& context, Vector2 origin, Vector2 ax, Vector2 ay, float ppu) {
  const Vector2 natural = sprite->size();
  const Vector2 area = DrawnSize();
  if (area.x <= 0.0f || area.y <= 0.0f) return;
  // Rasterised at the natural size, not the stretched one, so the borders are drawn at their own
  // scale and the middle is enlarged from the texture.
  const TextureHandle texture = context.sprites().Get(*sprite, Pixels(ax.Magnitude() * natural.x * ppu),
                                                      Pixels(ay.Magnitude() * natural.y * ppu));
  if (!texture) return;
  const SpriteBorder& b = sprite->border;
  float left = std::clamp(b.left, 0.0f, natural.x);
  // The right border gets at most what the left one leaves, so the cuts in the texture cannot
  // cross.
  float right = std::clamp(b.right, 0.0f, natural.x - left);
  float bottom = std::clamp(b.bottom, 0.0f, natural.y);
  float top = std::clamp(b.top, 0.0f, natural.y - bottom);
  // Borders wider than the drawn size shrink in proportion.
  const float kx = left + right > area.x ? area.x / (left + right) : 1.0f;
  // With bottom and top at 0.5 each and a drawn height of 0.6, ky is 0.6 and each border shrinks
  // to 0.3, which leaves no middle row.
  const float ky = bottom + top > area.y ? area.y / (bottom + top) : 1.0f;
  const float x0 = -sprite->pivot.x * area.x;
  const float y0 = -sprite->pivot.y * area.y;
  const float xs[4] = {x0, x0 + left * kx, x0 + area.x - right * kx, x0 + area.x};
  const float ys[4] = {y0, y0 + bottom * ky, y0 + area.y - top * ky, y0 + area.y};
  // The texture is cut at the unshrunk borders, so a shrunk border still shows its whole part of
  // the picture. The divisors are above zero because the Sprite constructor enforces a minimum
  // side.
  const float us[4] = {0.0f, left / natural.x, 1.0f - right / natural.x, 1.0f};
  const float vs[4] = {1.0f, 1.0f - bottom / natural.y, top / natural.y, 0.0f};
  auto at = [&](float lx, float ly) { return context.WorldToScreen(origin + ax * lx + ay * ly); };
  for (int j = 0; j < 3; ++j) {
    // Skips rows without height, such as those of a zero border or of a middle squeezed away.
    if (ys[j + 1] - ys[j] <= 0.0f) continue;
    for (int i = 0; i < 3; ++i) {
      if (xs[i + 1] - xs[i] <= 0.0f) continue;
      const Vector2 corners[4] = {at(xs[i], ys[j]), at(xs[i + 1], ys[j]), at(xs[i + 1], ys[j + 1]),
                                  at(xs[i], ys[j + 1])};
      const Vector2 uv[4] = {{us[i], vs[j]}, {us[i + 1], vs[j]}, {us[i + 1], vs[j + 1]}, {us[i], vs[j + 1]}};
      context.DrawQuad(texture, corners, uv, color);
    }
  }
}
