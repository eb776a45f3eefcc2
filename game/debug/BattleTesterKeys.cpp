/*
 * Turns three key presses into battle actions, polled once a frame. Both damaging keys go through
 * one helper that raises a hit event on the enemy's own damage method, so nothing here touches
 * health directly. The game manager is looked up afresh on each press; without one the kill key
 * does nothing.
 */
#include "game/debug/BattleTesterKeys.h"

#include <vector>

#include "engine/platform/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/battle/BattleRefs.h"
#include "game/battle/Enemy.h"
#include "game/battle/EnemyHelth.h"
#include "game/battle/EnemyQueries.h"
#include "game/battle/HoldvaneGameManager.h"
#include "game/foundation/Extensions.h"
#include "game/ui/UI.h"

namespace {
void Hit(Enemy* enemy, float damage) {
  // The hit lands 0.6 above the enemy's position: an enemy at y = -1 is hit at y = -0.4.
  const Vector3 at = enemy->transform()->position();
  enemy->TackeDamage(HitEventArgs(enemy, damage, false, {at.x, at.y + 0.6f}));
}
}  // namespace

void BattleTesterKeys::KillAll() {
  HoldvaneGameManager* gm = BattleRefs::HoldvaneGM.Get();
  if (gm == nullptr) return;
  // A copy: each death takes the enemy off the manager's list.
  const std::vector<Ref<Enemy>> living = gm->Enemies;
  for (const Ref<Enemy>& ref : living) {
    // The list holds references, so an enemy gone before its turn reads as null and is passed
    // over.
    Enemy* enemy = ref.Get();
    if (enemy == nullptr) continue;
    const EnemyHelth* health = enemy->helth.Get();
    // The damage equals the health left, so 35 health takes a hit of 35. With no health component,
    // or health at 0 or below, a hit of 1 is still sent.
    Hit(enemy, static_cast<float>(health != nullptr && health->hp > 0 ? health->hp : 1));
  }
}

void BattleTesterKeys::HitNearest(int damage) {
  HoldvaneGameManager* gm = BattleRefs::HoldvaneGM.Get();
  GameObject* wall = gm != nullptr ? gm->FirstTarget.Get() : nullptr;
  // Without a manager or barricade the search starts from the world's origin.
  const Vector3 from = wall != nullptr ? wall->transform()->position() : Vector3{};
  if (Enemy* enemy = EnemyQueries::GetEnemyNear(from).Get()) Hit(enemy, static_cast<float>(damage));
}

void BattleTesterKeys::Update() {
  if (Input::GetKeyDown(KeyCode::K)) KillAll();
  if (Input::GetKeyDown(KeyCode::H)) HitNearest(hitDamage);
  if (Input::GetKeyDown(KeyCode::A)) SwitchAutoShooting();
}

void BattleTesterKeys::SwitchAutoShooting() {
  // Through the HUD's switch, so the switch shows the state it sets.
  HoldvaneGameManager* gm = BattleRefs::HoldvaneGM.Get();
  UI* hud = gm != nullptr ? gm->uI.As<UI>() : nullptr;
  if (Toggle* toggle = hud != nullptr ? hud->AutoAim.Get() : nullptr) {
    toggle->SetIsOn(!toggle->isOn());
    return;
  }
  // Reached only without a HUD switch; the return above keeps one press from flipping the state
  // twice.
  HoldvaneGameManager::AutoShooting = !HoldvaneGameManager::AutoShooting;
}
