/*
 * Builds a static landscape from a layout: sky bands, two rows of elliptical hills and an optional
 * ground strip with an edge line. The sky, hills and ground each hang under the given parent, and
 * their pieces are placed relative to them. Draw order, not creation order, stacks them from the
 * sky forward to the edge.
 */
#include "game/battle/Landscape.h"

#include <memory>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"

namespace {
GameObject* Place(const char* name, Vector2 local, GameObject* parent) {
  GameObject* o = GameObject::Create(name, parent);
  o->transform()->SetLocalPosition({local.x, local.y, 0.0f});
  return o;
}

// The landscape never changes while the view holds still: it is drawn as the backdrop.
void Draw(GameObject* o, std::shared_ptr<Sprite> sprite, Color colour, int order) {
  o->AddComponent<SpriteRenderer>(std::move(sprite), colour, order)->backdrop = true;
}
}  // namespace

namespace Landscape {
// Sets only the two hill rows; the rest keeps the defaults of Layout.
Layout Battle() {
  Layout layout;
  layout.far = {{-3.6f, 1.6f, 0.9f}, {-1.2f, 2.2f, 0.7f}, {1.4f, 1.8f, 1.0f}, {3.8f, 2.4f, 0.8f}};
  layout.near = {{-2.6f, 1.4f, 0.45f}, {0.2f, 1.9f, 0.55f}, {2.9f, 1.5f, 0.5f}};
  return layout;
}

Parts Build(float groundTop, const Layout& layout, GameObject* parent) {
  Parts parts;
  // Offsets are taken from the parent's origin, so a parent at the scene's origin places the
  // parts in world units.
  parts.sky = Place("Sky", {0.0f, 0.0f}, parent);
  // At least two bands, or the division by bands - 1 below would be by zero. Five bands blend at
  // 0, 0.25, 0.5, 0.75 and 1.
  const int bands = layout.bands > 1 ? layout.bands : 2;
  for (int i = 0; i < bands; ++i) {
    const float f = static_cast<float>(i) / static_cast<float>(bands - 1);
    GameObject* band =
        Place("Band", {0.0f, groundTop + layout.bandBase + layout.bandStep * static_cast<float>(i)}, parts.sky);
    // Each higher band draws over the one below it. Up to 20 bands (-100 to -81) stay behind the
    // far hills at -80.
    Draw(band, Sprite::Rect(layout.bandSize), Color::Lerp(kSkyHorizon, kSkyTop, f), -100 + i);
  }
  parts.hills = Place("Hills", {0.0f, 0.0f}, parent);
  // Hills are centred on the ground line, so each rises by its halfHeight above it.
  for (const Hill& h : layout.far) {
    Draw(Place("Far", {h.x, groundTop}, parts.hills), Sprite::Ellipse({h.halfWidth * 2.0f, h.halfHeight * 2.0f}),
         kHillsFar, -80);
  }
  for (const Hill& h : layout.near) {
    Draw(Place("Near", {h.x, groundTop}, parts.hills), Sprite::Ellipse({h.halfWidth * 2.0f, h.halfHeight * 2.0f}),
         kHillsNear, -70);
  }
  if (layout.ground) {
    const Vector2 size = layout.groundSize;
    // Placed by its centre, so half the height down puts its top at groundTop.
    parts.ground = Place("Ground", {0.0f, groundTop - size.y * 0.5f}, parent);
    Draw(parts.ground, Sprite::Rect(size), kGround, -60);
    // Half of the 0.05 thickness is taken off, so the edge's top is flush with the ground's top.
    Draw(Place("Edge", {0.0f, size.y * 0.5f - 0.025f}, parts.ground), Sprite::Rect({size.x, 0.05f}), kGroundEdge, -59);
  }
  return parts;
}
}  // namespace Landscape
