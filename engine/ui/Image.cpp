/*
 * Draws one quad or rounded panel per image, choosing in order: art rasterised through the sprite
 * cache, a ready UiSprite, a rounded or bordered panel, a flat colour. Setters that change the
 * picture also mark the layout dirty when the image's preferred size may count in it.
 */
#include "engine/ui/Image.h"

#include <cmath>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteCache.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"

namespace {
// A sprite's pixel size is the image's preferred size: a change puts the layout out of date
// when that size counts in one.
void PreferredSizeChanged(const Image& image) {
  const RectTransform* rt = image.gameObject()->GetComponent<RectTransform>();
  if (rt == nullptr || rt->PreferredSizeCounts()) UiSystem::MarkLayoutDirty();
}
}  // namespace

void Image::SetSprite(const UiSprite& sprite) {
  if (sprite_ == sprite) return;
  // Swapping sprites of equal size, as in an animation, changes no preferred size and so costs no
  // layout pass.
  if (static_cast<bool>(sprite_) != static_cast<bool>(sprite) || sprite_.size != sprite.size) {
    PreferredSizeChanged(*this);
  }
  sprite_ = sprite;
}

void Image::SetSprite(std::shared_ptr<Sprite> art) {
  if (art_ == art) return;
  PreferredSizeChanged(*this);
  art_ = std::move(art);
}

void Image::SetNativeSize() {
  if (!sprite_) return;
  RectTransform* rt = rectTransform();
  // Both anchors collapse to the minimum corner; with no span between them the size delta is the
  // full size.
  rt->SetAnchors(rt->anchorMin(), rt->anchorMin());
  rt->SetSizeDelta(sprite_.size);
}

Vector2 Image::PreferredSize() {
  if (sprite_) return sprite_.size;
  if (art_) return {static_cast<float>(art_->nativePixelWidth()), static_cast<float>(art_->nativePixelHeight())};
  return Graphic::PreferredSize();
}

void Image::Draw(UiRenderer& renderer) {
  RectTransform* rt = rectTransform();
  UiRect r = rt->rect();
  const Transform& t = *gameObject()->transform();
  const Color c = drawColor();
  if (art_ && renderer.sprites() != nullptr) {
    Vector2 size{static_cast<float>(art_->nativePixelWidth()), static_cast<float>(art_->nativePixelHeight())};
    if (preserveAspect_ && size.x > 0.0f && size.y > 0.0f && r.width > 0.0f && r.height > 0.0f) {
      // The smaller ratio fits both axes: 200x100 art in a 100x100 rectangle gives k = 0.5, so
      // 100x50 placed 25 up.
      const float k = std::fmin(r.width / size.x, r.height / size.y);
      r = {r.x + (r.width - size.x * k) * 0.5f, r.y + (r.height - size.y * k) * 0.5f, size.x * k, size.y * k};
    }
    const Vector3 scale = t.lossyScale();
    // The texture is requested in whole pixels at the drawn scale, rounded up; the absolute value
    // keeps a mirrored element's size positive.
    const int w = static_cast<int>(std::ceil(std::fabs(r.width * scale.x)));
    const int h = static_cast<int>(std::ceil(std::fabs(r.height * scale.y)));
    if (w <= 0 || h <= 0) return;
    const TextureHandle texture = renderer.sprites()->Get(*art_, w, h);
    // Without a texture nothing is drawn, and the return below keeps the flat panel from appearing
    // instead.
    if (texture) renderer.DrawQuad(t, r, c, texture);
    return;
  }
  if (sprite_) {
    if (preserveAspect_ && sprite_.size.x > 0.0f && sprite_.size.y > 0.0f && r.width > 0.0f && r.height > 0.0f) {
      const float spriteAspect = sprite_.size.x / sprite_.size.y;
      const float rectAspect = r.width / r.height;
      // A relatively wider sprite fills the width, otherwise the height: aspect 2 in a 100x100
      // rectangle gives height 50, with 25 left above and below.
      if (spriteAspect > rectAspect) {
        const float h = r.width / spriteAspect;
        r = {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
      } else {
        const float w = r.height * spriteAspect;
        r = {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
      }
    }
    renderer.DrawQuad(t, r, c, sprite_.texture, sprite_.uvMin, sprite_.uvMax);
    return;
  }
  if (cornerRadius_ > 0.0f || borderWidth_ > 0.0f) {
    // The fill colour already includes the tint; the border needs it separately to follow hover
    // and disabled states.
    const Color k = tint();
    const Color border{borderColor_.r * k.r, borderColor_.g * k.g, borderColor_.b * k.b, borderColor_.a * k.a};
    renderer.DrawRoundedRect(t, r, cornerRadius_, c, borderWidth_, border);
    return;
  }
  renderer.DrawQuad(t, r, c);
}
