#include "game/battle/EnemySpawner.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <string>

#include "engine/core/Console.h"
#include "engine/core/Random.h"
#include "game/battle/BattleRefs.h"
#include "game/battle/Enemy.h"
#include "game/battle/HoldvaneGameManager.h"
#include "game/battle/Player.h"
#include "game/battle/Wall.h"
#include "game/foundation/EventKey.h"
#include "game/foundation/MyEventSystem.h"
#include "game/items/ItemMath.h"
#include "game/persistence/SaveSystem.h"

namespace {
int LiveEnemies() {
  HoldvaneGameManager* gm = BattleRefs::HoldvaneGM.Get();
  if (gm == nullptr) return 0;
  return static_cast<int>(
      std::count_if(gm->Enemies.begin(), gm->Enemies.end(), [](const Ref<Enemy>& e) { return e.IsAlive(); }));
}

bool GameOver() {
  HoldvaneGameManager* gm = BattleRefs::HoldvaneGM.Get();
  return gm != nullptr && gm->GameOver;
}
}  // namespace

int EnemySpawner::WaveSize(int WaveNumber) const {
  // Counts saturate: a stage far beyond any run's reach must not wrap to a negative count.
  const long long count =
      static_cast<long long>(CompletleCount) * ItemMath::Truncate(coef * static_cast<float>(WaveNumber));
  return static_cast<int>(std::clamp<long long>(count, INT_MIN, INT_MAX));
}

void EnemySpawner::StartSpawn(int WaveNumber) {
  CompletleCount = WaveSize(WaveNumber);
  Wave = WaveNumber;
  CurrentCount = ItemMath::AddSaturating(CurrentCount, ItemMath::Truncate(static_cast<float>(WaveNumber) * 0.5f));
  // Corpses of an earlier stage went with its scene.
  CurDestroyEnemyCount = 0;
  StartRoutine(Spawn());
  DisplayedEnemyCount = CompletleCount;
  BossStageCheck();
  if (HoldvaneGameManager* gm = BattleRefs::HoldvaneGM.Get()) gm->UIUpdate();
}

void EnemySpawner::BossStageCheck() {
  HoldvaneGameManager* gm = BattleRefs::HoldvaneGM.Get();
  if (gm == nullptr) return;
  if (std::find(std::begin(kBossStages), std::end(kBossStages), gm->CurrentStage) != std::end(kBossStages)) {
    bossStage = true;
  }
}

Routine EnemySpawner::Spawn() {
  iter_ = 0;
  co_await WaitSeconds(delay);
  bool released = false;
  while (!released) {
    if (LiveEnemies() >= CurrentCount) {
      co_await WaitSeconds(delay);
      continue;
    }
    for (int i = 0;; ++i) {
      if (i >= CurrentCount) {
        co_await WaitSeconds(delay);
        break;
      }
      if (iter_ >= CompletleCount) {
        released = true;
        break;
      }
      co_await WaitSeconds(0.05);
      if (!ReleaseOne()) co_return;
    }
  }
  // The end check. The stage never completes while the player lies dead: after a
  // resurrection it does, or never.
  while (LiveEnemies() > 0 || GameOver()) co_await WaitSeconds(3.0);
  if (SaveSystem::maxStage <= 4) {
    if (HoldvaneGameManager* gm = BattleRefs::HoldvaneGM.Get()) gm->DropItem();
    co_await WaitSeconds(2.5);
    while (GameOver()) co_await WaitSeconds(3.0);
  }
  MyEventSystem::TriggerEvent(EventKey::StageComplete);
}

bool EnemySpawner::ReleaseOne() {
  Template chosen = prefab;
  if (bossStage) {
    bossStage = false;
    chosen = boss1;
  }
  GameObject* a = spawnpoint1.Get();
  GameObject* b = spawnpoint2.Get();
  Vector3 at;
  if (a != nullptr && b != nullptr) {
    const Vector3 p = a->transform()->position();
    const Vector3 q = b->transform()->position();
    at.x = Random::Range(std::min(p.x, q.x), std::max(p.x, q.x));
    at.y = Random::Range(std::min(p.y, q.y), std::max(p.y, q.y));
  }
  iter_ += 1;
  GameObject* made = chosen ? chosen.Instantiate(at, 0.0f) : nullptr;
  Enemy* enemy = made != nullptr ? made->GetComponent<Enemy>() : nullptr;
  if (enemy == nullptr) {
    if (made != nullptr) Destroy(made);
    EndRun(chosen);
    return false;
  }
  // A boss is measured against the stage's ordinary enemies.
  if (enemy->Boss && prefab) enemy->OrdinaryHP = prefab.Reader().IntIn("HP", 2, 1, 1000000);
  if (HoldvaneGameManager* gm = BattleRefs::HoldvaneGM.Get()) gm->Enemies.push_back(enemy);
  return true;
}

void EnemySpawner::EndRun(const Template& chosen) {
  if (failed_) return;
  failed_ = true;
  const std::string what = chosen ? "\"" + chosen.Path() + "\" makes no enemy" : "there is no enemy template";
  Console::Error(fmt::format("EnemySpawner: {}; stage {} cannot be played, so the run ends", what, Wave));
  // As leaving the run from the pause panel: the wall falls, the player dies with no revive
  // offer (a pending one becomes the result) and the result pays what the run gathered.
  HoldvaneGameManager* gm = BattleRefs::HoldvaneGM.Get();
  if (::Wall* wall = gm != nullptr ? gm->GetWall() : nullptr) wall->FallingWalls();
  Player::Kill(false);
}
