#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/TextAnchor.h"

class Button;
class Image;
class RectTransform;
class ScrollRect;
class Slider;
class Text;
class Toggle;
class ToggleGroup;
class Transform;

// Builders of interface elements in the current theme (UiTheme). Every element is a
// GameObject with a RectTransform, placed by the caller (anchors, size, position).
class Ui {
 public:
  // A root canvas (screen-space, scaled from 1920x1080 by height) with the sorting order.
  static RectTransform* CreateCanvas(const std::string& name, int sortingOrder = 0, Transform* parent = nullptr);
  static RectTransform* CreateElement(const std::string& name, RectTransform* parent);
  static Image* CreateImage(const std::string& name, RectTransform* parent, Color color);
  // A rounded card: panel colour, border and radius of the theme.
  static Image* CreatePanel(const std::string& name, RectTransform* parent);
  // A label filling its parent unless placed otherwise; labels take no pointer hits.
  static Text* CreateText(const std::string& name, RectTransform* parent, const std::string& text, float size,
                          Color color, TextAnchor alignment = TextAnchor::MiddleCenter);
  // A rounded button with a centred label (child "Text").
  static Button* CreateButton(const std::string& name, RectTransform* parent, const std::string& label,
                              bool primary = false);
  // A check box with a label at its right; the check mark is the toggle's graphic.
  static Toggle* CreateToggle(const std::string& name, RectTransform* parent, const std::string& label,
                              ToggleGroup* group = nullptr);
  // A horizontal slider: track, fill and a round handle.
  static Slider* CreateSlider(const std::string& name, RectTransform* parent);
  // A vertical scroll view: a clipping viewport filling it and a content rectangle
  // anchored to the top, as wide as the viewport.
  static ScrollRect* CreateScrollView(const std::string& name, RectTransform* parent);
};
