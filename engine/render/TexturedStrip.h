#pragma once

#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

// A rectangle of a texture in the texture's own pixels, from its top-left corner. A zero
// width or height means the whole texture.
struct TextureRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
};

// A textured strip in the world (a shot tracer): `length` along the object's local y axis
// and `width` along its x axis, centred on the object and turned and scaled with it. The
// texture rectangle is repeated textureScale.x times across and textureScale.y times along
// the strip (fractions show part of the rectangle); the texture is drawn at its own pixel
// size, so frames of a sprite sheet are addressed in its pixels.
class TexturedStrip : public Renderer {
 public:
  std::shared_ptr<Sprite> texture;  // null: flat colour
  Color color = Color::White();
  float width = 0.1f;   // world units
  float length = 1.0f;  // world units
  Vector2 textureScale = {1.0f, 1.0f};
  TextureRect textureRect;

  void Draw(RenderContext& context) override;

  // At most this many repeats a side are drawn (a runaway scale stays cheap).
  static constexpr int kMaxRepeats = 256;
};
