#pragma once

#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

enum class SpriteDrawMode {
  Simple,  // the sprite at its natural size times the object's scale
  Tiled,   // the sprite repeated at its natural size over `size`, from the bottom-left
  Sliced,  // the sprite stretched to `size`, its border keeping its natural size
};

// Draws a sprite at its object's position, rotation and scale, placed by the sprite's pivot.
class SpriteRenderer : public Renderer {
 public:
  SpriteRenderer() = default;
  explicit SpriteRenderer(std::shared_ptr<Sprite> sprite, Color tint = Color::White(), int order = 0)
      : sprite(std::move(sprite)), color(tint) {
    sortingOrder = order;
  }

  std::shared_ptr<Sprite> sprite;
  // Multiplies the sprite's colours; alpha 0 draws nothing.
  Color color = Color::White();
  // Mirror the sprite about its pivot.
  bool flipX = false;
  bool flipY = false;
  SpriteDrawMode drawMode = SpriteDrawMode::Simple;
  // The drawn size in world units for Tiled and Sliced (before the object's scale); a
  // zero component takes the sprite's own.
  Vector2 size;

  // The drawn size in world units before the object's scale.
  Vector2 DrawnSize() const;
  void Draw(RenderContext& context) override;
  bool HashAppearance(std::uint64_t& hash) const override;
  bool OpaqueCover(const RenderContext& context, PixelRect& cover) const override;

 private:
  void DrawTiled(RenderContext& context, Vector2 origin, Vector2 ax, Vector2 ay, float ppu);
  void DrawSliced(RenderContext& context, Vector2 origin, Vector2 ax, Vector2 ay, float ppu);
};
