#pragma once

#include "engine/scene/Component.h"

// The barricade. (Stand-in until the battle is built: only the hit points the run
// snapshot carries.)
class Wall : public Component {
 public:
  int WallHP = 0;
  int MaxWallHP = 0;
};
