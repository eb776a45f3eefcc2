#pragma once

#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

// On every copy the object pool makes: when the copy is destroyed by other means (with
// the body part it hung on, with its scene), takes it out of its pool list.
class PoolableHelper : public Component {
 public:
  using PoolList = std::vector<Ref<GameObject>>;
  std::shared_ptr<PoolList> poolWithThisObject;

 protected:
  void OnDestroy() override;
};
