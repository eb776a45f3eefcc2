#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class Collider2D;

// Makes every pair of the listed colliders ignore each other when it starts.
class IgnoreCollision : public Component {
 public:
  std::vector<Ref<Collider2D>> colliders;

 protected:
  void OnStart() override;
};
