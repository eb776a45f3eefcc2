#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class Player;

// The scene's camera controller; the last one created is the one reached.
class CameraControll : public Component {
 public:
  static inline Ref<CameraControll> cameraControll;

  // Nothing to do for the player: the follow-camera rig places the camera.
  void Init(Player* player) { (void)player; }

 protected:
  void OnCreate() override { cameraControll = this; }
};
