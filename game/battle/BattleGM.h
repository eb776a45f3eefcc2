#pragma once

#include <vector>

#include "engine/scene/Ref.h"
#include "game/foundation/GM.h"

class Enemy;
class Player;

// A battle scene's manager: the foundation's manager base with the battle's figures.
template <class T>
class BattleGM : public GM<T> {
 public:
  Ref<Player> player;  // filled when the manager starts (StartPlayer)
  std::vector<Ref<Enemy>> Enemies;
};
