#pragma once

#include <vector>

#include "engine/resources/Template.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

// Behind the menu: a dummy every five seconds somewhere in the rectangle of the two markers.
// No more than maxAlive dummies exist at once (a knocked-down one counts until it is gone),
// so a menu left open for hours costs what it costs in its first minute.
class MenuEnemySpawner : public Component {
 public:
  static constexpr double kInterval = 5.0;  // seconds between two dummies

  Template prefab;
  Ref<GameObject> spawnpoint1;
  Ref<GameObject> spawnpoint2;
  int maxAlive = 5;

  // Dummies of this spawner that still exist.
  int Alive() const;

 protected:
  void OnStart() override;

 private:
  Routine Spawn();
  void SpawnOne();
  mutable std::vector<Ref<GameObject>> dummies_;
};
