#include "game/ui/MenuPages.h"

#include <algorithm>

#include "engine/anim/AnimatedProperty.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

void MenuPages::RegisterProperty() {
  AnimatedProperty::Register(
      kProperty,
      [](GameObject& o) {
        const MenuPages* pages = o.GetComponent<MenuPages>();
        return pages != nullptr ? pages->slide() : 0.0f;
      },
      [](GameObject& o, float value) {
        if (MenuPages* pages = o.GetComponent<MenuPages>()) pages->SetSlide(value);
      });
}

void MenuPages::SetSlide(float slide) {
  // Clamping keeps an overshooting animation from pulling either page past its end position.
  slide_ = std::clamp(slide, 0.0f, 1.0f);
  Place();
}

void MenuPages::Place() {
  const RectTransform* own = gameObject()->GetComponent<RectTransform>();
  // The page off the screen lies a whole canvas away: inside a safe area narrower than the
  // screen, a page's width alone would leave its edge showing in the inset.
  const Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
  const RectTransform* root = canvas != nullptr ? canvas->rootCanvas()->rectTransform() : nullptr;
  const float width = std::max(own != nullptr ? own->width() : 0.0f, root != nullptr ? root->width() : 0.0f);
  if (RectTransform* map = mapPage.Get()) map->SetAnchoredPosition({slide_ * width, 0.0f});
  if (RectTransform* inventory = inventoryPage.Get()) inventory->SetAnchoredPosition({(slide_ - 1.0f) * width, 0.0f});
}
