/*
 * Converts the device's safe area from screen pixels into anchor fractions for the RectTransform
 * beside it, immediately on enabling and whenever Apply is called.
 */
#include "engine/ui/SafeArea.h"

#include <algorithm>

#include "engine/platform/Device.h"
#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

void SafeArea::OnEnable() {
  UiSystem::MarkLayoutDirty();
  Apply();
}

void SafeArea::OnDisable() { UiSystem::MarkLayoutDirty(); }

void SafeArea::Apply() {
  auto* rt = gameObject()->GetComponent<RectTransform>();
  const auto w = static_cast<float>(Screen::width());
  const auto h = static_cast<float>(Screen::height());
  // Keeps the divisions below off zero; the anchors stay as they were.
  if (rt == nullptr || w <= 0.0f || h <= 0.0f) return;
  const auto area = Device::SafeArea();
  if (area.width <= 0.0f || area.height <= 0.0f) return;
  // Screen pixels are y down; anchors are fractions from the lower left.
  const Vector2 min{std::clamp(area.x / w, 0.0f, 1.0f), std::clamp(1.0f - (area.y + area.height) / h, 0.0f, 1.0f)};
  // Height 2000, area y 100, height 1800: min y is 1 - 1900/2000 = 0.05, max y 0.95.
  const Vector2 max{std::clamp((area.x + area.width) / w, 0.0f, 1.0f), std::clamp(1.0f - area.y / h, 0.0f, 1.0f)};
  rt->SetAnchors(min, max);
  // A leftover size delta would make the rectangle differ from the anchored area.
  rt->SetSizeDelta({0.0f, 0.0f});
  rt->SetAnchoredPosition({0.0f, 0.0f});
}
