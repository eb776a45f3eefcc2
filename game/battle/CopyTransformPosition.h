#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

// Keeps one node at another's position: every frame `to` is moved to where `from` is.
// Nothing while either is missing.
class CopyTransformPosition : public Component {
 public:
  Ref<GameObject> from;
  Ref<GameObject> to;

 protected:
  void Update() override;
};
