#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

// The player's figure. (Stand-in until the battle is built: only what the scene bases use.)
class Player : public Component {
 public:
  static Player* I() { return i_.Get(); }
  void Init() { ++initCount; }
  int initCount = 0;

 protected:
  void OnCreate() override { i_ = this; }

 private:
  static inline Ref<Player> i_;
};
