/*
 * Runs a scene without a snapshot or stage flow: the HUD and wave 1 start as soon as the singleton
 * wakes, and the player is initialised in StartPlayer.
 */
#include "game/battle/MainGm.h"

#include "engine/core/Console.h"
#include "engine/scene/World.h"
#include "game/battle/EnemySpawner.h"
#include "game/battle/Player.h"
#include "game/foundation/Extensions.h"
#include "game/foundation/Log.h"

void MainGm::ShakeCamera(float amplitude, float frequency, float time) {
  Log::Info("MG Shake");
  StartRoutine(Extensions::SetShakeCamera(virtualCamera, amplitude, frequency, time));
}

void MainGm::AwakeSingleton() {
  if (BattleHud* hud = uI.Get()) hud->INLocationInit();
  if (EnemySpawner* spawner = World::FindObjectOfType<EnemySpawner>()) {
    spawner->StartSpawn(1);
  } else {
    Console::Warning("MainGm: no EnemySpawner in the scene; no wave is started");
  }
}

void MainGm::StartPlayer() {
  player = Player::I();
  if (::Player* p = player.Get()) p->Init();
}
