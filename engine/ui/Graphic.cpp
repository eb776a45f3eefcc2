/*
 * Gives drawn components their default layout behaviour: size, hit test and dirty marking all rest
 * on the element's rectangle.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

void Graphic::OnEnable() { UiSystem::MarkLayoutDirty(); }
void Graphic::OnDisable() { UiSystem::MarkLayoutDirty(); }

// Caches the lookup and adds a RectTransform when the object has none, so callers need no null
// check.
RectTransform* Graphic::rectTransform() {
  if (RectTransform* r = rect_.Get()) return r;
  RectTransform* r = gameObject()->GetComponent<RectTransform>();
  if (r == nullptr) r = gameObject()->AddComponent<RectTransform>();
  rect_ = r;
  return r;
}

Vector2 Graphic::PreferredSize() {
  const UiRect r = rectTransform()->rect();
  return {r.width, r.height};
}

bool Graphic::HitTest(Vector2 world) { return rectTransform()->ContainsWorldPoint(world); }
