#pragma once

#include "engine/math/Vector2.h"
#include "engine/render/RenderDevice.h"

// A picture an Image can show: a device texture (or part of it) and its size in pixels.
struct UiSprite {
  TextureHandle texture;
  Vector2 uvMin{0.0f, 0.0f};
  Vector2 uvMax{1.0f, 1.0f};
  Vector2 size{0.0f, 0.0f};  // pixels of the picture, for native size and aspect

  explicit operator bool() const { return static_cast<bool>(texture); }
  bool operator==(const UiSprite&) const = default;
};
