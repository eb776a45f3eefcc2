#pragma once

#include <memory>

#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSprite.h"

// A picture or a flat panel filling its rectangle. Without a sprite it draws its colour;
// with a corner radius it is a rounded panel with an optional border ring (the look of
// every card and button of the game). With preserveAspect a sprite keeps its proportions,
// centred in the rectangle.
class Sprite;

class Image : public Graphic {
 public:
  const UiSprite& sprite() const { return sprite_; }
  void SetSprite(const UiSprite& sprite);
  // Shape or SVG art of the render service, rasterised at the size it is drawn at.
  const std::shared_ptr<Sprite>& art() const { return art_; }
  void SetSprite(std::shared_ptr<Sprite> art);
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool v) { preserveAspect_ = v; }
  // Rounded panel look, reference pixels; 0 radius draws a sharp rectangle.
  float cornerRadius() const { return cornerRadius_; }
  void SetCornerRadius(float r) { cornerRadius_ = r; }
  float borderWidth() const { return borderWidth_; }
  Color borderColor() const { return borderColor_; }
  void SetBorder(float width, Color color) {
    borderWidth_ = width;
    borderColor_ = color;
  }
  // Resizes the rectangle to the sprite's pixel size.
  void SetNativeSize();

  Vector2 PreferredSize() override;
  void Draw(UiRenderer& renderer) override;

 private:
  UiSprite sprite_;
  std::shared_ptr<Sprite> art_;
  bool preserveAspect_ = false;
  float cornerRadius_ = 0.0f;
  float borderWidth_ = 0.0f;
  Color borderColor_ = Color::Clear();
};
