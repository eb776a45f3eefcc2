#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace {
std::uint64_t nextCanvasIndex = 0;
}

void Canvas::OnCreate() {
  creationIndex_ = ++nextCanvasIndex;
  if (gameObject()->GetComponent<RectTransform>() == nullptr) gameObject()->AddComponent<RectTransform>();
  UiSystem::RegisterCanvas(this);
  UiSystem::FitCanvas(this);
}

// The fit to the screen is redone with the layout.
void Canvas::SetReferenceResolution(Vector2 r) {
  referenceResolution_ = r;
  UiSystem::MarkLayoutDirty();
}
void Canvas::SetMatchWidthOrHeight(float m) {
  match_ = m;
  UiSystem::MarkLayoutDirty();
}
void Canvas::SetMinimumPointsPerPixel(float points) {
  minimumPointsPerPixel_ = points > 0.0f ? points : 0.0f;
  UiSystem::MarkLayoutDirty();
}
void Canvas::SetMinimumReferenceHeight(float pixels) {
  minimumReferenceHeight_ = pixels > 0.0f ? pixels : 0.0f;
  UiSystem::MarkLayoutDirty();
}

// A canvas shown again is laid out for what changed while it was hidden.
void Canvas::OnEnable() { UiSystem::MarkLayoutDirty(); }
void Canvas::OnDisable() { UiSystem::MarkLayoutDirty(); }

void Canvas::OnDestroy() { UiSystem::UnregisterCanvas(this); }

RectTransform* Canvas::rectTransform() const { return gameObject()->GetComponent<RectTransform>(); }

bool Canvas::isRootCanvas() const {
  const GameObject* p = gameObject()->parent();
  return p == nullptr || p->GetComponentInParent<Canvas>() == nullptr;
}

Canvas* Canvas::rootCanvas() const {
  Canvas* root = const_cast<Canvas*>(this);
  for (const GameObject* o = gameObject()->parent(); o != nullptr; o = o->parent()) {
    // The walk goes on past each canvas found, so the outermost one wins.
    if (auto* c = o->GetComponent<Canvas>()) root = c;
  }
  return root;
}

float Canvas::scaleFactor() const {
  const Canvas* root = rootCanvas();
  return root->scale_;
}

void Canvas::FitToScreen(int screenWidth, int screenHeight) {
  if (!isRootCanvas() || screenWidth <= 0 || screenHeight <= 0) return;
  const float w = static_cast<float>(screenWidth);
  const float h = static_cast<float>(screenHeight);
  const float logW = std::log2(w / referenceResolution_.x);
  const float logH = std::log2(h / referenceResolution_.y);
  const float fitted = std::exp2(logW + (logH - logW) * match_);
  // On a small screen (a phone) the reference is laid out on less room rather than drawn
  // smaller than people can touch and read...
  scale_ = std::max(fitted, minimumPointsPerPixel_ * Screen::density());
  // ...but a canvas whose cards need their height keeps it: they are drawn a little smaller.
  if (minimumReferenceHeight_ > 0.0f) scale_ = std::min(scale_, std::max(fitted, h / minimumReferenceHeight_));
  RectTransform* rt = rectTransform();
  if (rt == nullptr) return;
  rt->SetRootRect({w / scale_, h / scale_});
  Transform* t = gameObject()->transform();
  const Vector3 position{w * 0.5f, h * 0.5f, 0.0f};
  const Vector3 scale{scale_, scale_, 1.0f};
  if (t->localPosition() != position) t->SetLocalPosition(position);
  if (t->localScale() != scale) t->SetLocalScale(scale);
  if (t->localRotation() != 0.0f) t->SetLocalRotation(0.0f);
}
