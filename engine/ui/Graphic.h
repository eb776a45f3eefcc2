#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class RectTransform;
class UiRenderer;

// Something drawn inside an element's rectangle (an image, a text). Its colour is
// multiplied by a tint that selectables set for hover/press/disabled; pointer hits are
// tested against the rectangle when it is a raycast target.
class Graphic : public Component {
 public:
  Color color() const { return color_; }
  virtual void SetColor(Color c) { color_ = c; }
  void SetAlpha(float a) { SetColor(color_.WithAlpha(a)); }
  Color tint() const { return tint_; }
  void SetTint(Color t) { tint_ = t; }
  // The colour the graphic is drawn in: colour times tint.
  Color drawColor() const { return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a}; }
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool value) { raycastTarget_ = value; }

  RectTransform* rectTransform();
  // Size the content would like (a text's lines, a sprite's pixels); the rectangle's size
  // when it has no preference.
  virtual Vector2 PreferredSize();
  // Whether a world point (screen pixels, y up) hits this graphic.
  virtual bool HitTest(Vector2 world);

  // Draws through the renderer; called only while the graphic is enabled on an active object.
  virtual void Draw(UiRenderer& renderer) = 0;

 protected:
  // An enabled graphic's preferred size counts in layouts.
  void OnEnable() override;
  void OnDisable() override;

 private:
  Color color_ = Color::White();
  Color tint_ = Color::White();
  bool raycastTarget_ = true;
  Ref<RectTransform> rect_;
};
