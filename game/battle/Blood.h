/*
 * Holds the scene's blood templates and gives static callers access to them through one current
 * instance.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/resources/Template.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class GameObject;
class Transform;

enum class BloodType : std::int32_t {
  Burst = 0,
  Simple = 1,
  Flows = 2,
};

// The scene's blood effects, spawned through the effect pool for 3 seconds.
class Blood : public Component {
 public:
  std::vector<Template> bloodsBurst;
  std::vector<Template> bloodsSimple;
  std::vector<Template> bloodsFlows;
  static inline Ref<Blood> instance;

  static GameObject* Spawn(Transform* parent, Vector3 position, float angleZ, BloodType type);
  static GameObject* Spawn(Transform* parent, Vector3 position);

 protected:
  // Set at creation and again at start, so with several in a scene the last to start is the one
  // used.
  void OnCreate() override { instance = this; }
  void OnStart() override { instance = this; }
};
