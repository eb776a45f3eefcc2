#pragma once

#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

// Flies a pick-up to the player along a curved path in one second, once enabled (its pick-up
// enables it after resting). The path ends on the player even when the player moves.
class Spirit : public Component {
 public:
  AnimationCurve ax;
  AnimationCurve ay;
  std::vector<float> timeKeys;
  std::vector<float> valueKeys;
  std::vector<float> valueKeys2;
  std::vector<float> timeKeys2;  // kept with the template; unused
  float t = 1.0f;
  float dist = 0.0f;
  Ref<GameObject> target;

  void Hide();

 protected:
  void OnEnable() override;
  void Update() override;
};
