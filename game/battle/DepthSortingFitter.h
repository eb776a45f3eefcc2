#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class SpriteRenderer;

// Fixes the draw order and tint of a set of sprites once, when created (only with
// enableSorting on).
class DepthSortingFitter : public Component {
 public:
  // A colour as four bytes: red, green, blue, alpha.
  struct Color32 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
  };

  int depth = 0;
  Color32 color;
  bool enableSorting = false;
  std::vector<Ref<SpriteRenderer>> spritesAnimated;

 protected:
  void OnCreate() override;
};
