/*
 * Ties together the equipped weapon, the animation, the sounds and the life of the player's
 * figure. Init puts the weapon into the hand and fills PlayerStats from it; Update drives
 * PlayerAIM while isAlive holds. Shots come back through the aim's OnShoot list, reloads through
 * the weapon's Reload list, and hits and revivals through MyEventSystem. PlayerDeath and Awakining
 * mirror each other over isAlive, the animator's "Death" flag and the tilt of the figure.
 */
#include "game/battle/Player.h"

#include <algorithm>
#include <climits>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/BonePath.h"
#include "engine/anim/Pose.h"
#include "engine/core/Console.h"
#include "engine/physics/Collider2D.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "game/battle/BattleFeatures.h"
#include "game/battle/BattleRefs.h"
#include "game/battle/DroppingItem.h"
#include "game/battle/Enemy.h"
#include "game/battle/HoldvaneGameManager.h"
#include "game/battle/PlayerFigure.h"
#include "game/battle/PlayerStats.h"
#include "game/battle/RangeWeapon.h"
#include "game/battle/WeaponTracer.h"
#include "game/foundation/EventKey.h"
#include "game/foundation/Log.h"
#include "game/foundation/MyEventSystem.h"
#include "game/foundation/SoundManager.h"
#include "game/foundation/UIEvents.h"
#include "game/items/Inventory.h"
#include "game/items/InventoryEquipment.h"
#include "game/items/ItemMath.h"
#include "game/items/PlayerEquipment.h"
#include "game/items/WeaponData.h"
#include "game/items/WeaponItem.h"

// Looks in the cache, then in the scene, then makes a player from the template. Null still comes
// back, after an error message, when the template yields none, so Kill and the perks test the
// result.
Player* Player::I() {
  if (Player* cached = i_.Get()) return cached;
  if (Player* found = World::FindObjectOfType<Player>()) {
    i_ = found;
    return found;
  }
  // A scene without a player gets one out of sight, so callers always have a player.
  PlayerFigure::Register();
  const Template survivor = Resources::Load("Player/PlayerSurvivor");
  GameObject* made = survivor ? survivor.Instantiate({0.0f, 25.0f, 0.0f}, 0.0f) : nullptr;
  i_ = made != nullptr ? made->GetComponent<Player>() : nullptr;
  if (i_.Get() == nullptr) Console::Error("Player/PlayerSurvivor could not be made: there is no player");
  return i_.Get();
}

std::shared_ptr<PlayerAmmo> Player::CurAmmo() { return PlayerEquipment::CurrentAmmo; }

RangeWeapon* Player::CurWeapon() { return BattleRefs::Weapon.Get(); }

void Player::Init() {
  ++initCount;
  const std::shared_ptr<InventoryEquipment> equipment = Inventory::GetEquipment();
  RangeWeapon* weapon = InstallWeapon(equipment);
  BattleRefs::Weapon = weapon;
  PlayerEquipment::Init(equipment, weapon);
  // The reaction is attached after PlayerEquipment::Init has loaded the first magazine, so that
  // load plays no sound or clip. Clearing the list first keeps a repeated Init from playing each
  // reload twice.
  if (weapon != nullptr) {
    weapon->Reload.Clear();
    weapon->Reload.Add(this, [this] { ReloadWeapon(); });
  }
  Log::Info("PLayer Equip");
}

// Returns null when there is no equipment, no weapon template or no hand point; equipedWeapon has
// been replaced by then, but PlayerStats keeps its earlier numbers.
RangeWeapon* Player::InstallWeapon(const std::shared_ptr<InventoryEquipment>& equipment) {
  equipedWeapon = equipment ? equipment->Weapon : nullptr;
  const WeaponData* data = equipedWeapon ? dynamic_cast<const WeaponData*>(equipedWeapon->GetData()) : nullptr;
  GameObject* hand = weaponPos.Get();
  if (data == nullptr || hand == nullptr) {
    Console::Warning("The player has no weapon to hold: no equipped weapon template or no hand point");
    return nullptr;
  }
  // Removed at once rather than later, so that the hand's first child, and the weapon
  // PlayerAIM::Init finds among the children, is the new one.
  if (hand->transform()->childCount() > 0) DestroyImmediate(hand->transform()->GetChild(0)->gameObject());
  RangeWeapon* weapon = RangeWeapon::Create(*data, hand);
  weapon->Init(_playerAIM.Get(), equipedWeapon);
  // Starts the combat numbers afresh from this weapon and replays the collected perks on them, so
  // changing the weapon does not lose the perks.
  PlayerStats::SetStats(*equipedWeapon);
  StartRoutine(Standup(data->pose));
  return weapon;
}

bool Player::IsPistol() const {
  const WeaponData* data = equipedWeapon ? dynamic_cast<const WeaponData*>(equipedWeapon->GetData()) : nullptr;
  return data != nullptr && data->titleName == "Pistol";
}

// False without a template as well, so PLayerAIM_OnShoot then goes on to IsPistol, which is also
// false, and ends at the revolver's sound.
bool Player::Rifled() const {
  const WeaponData* data = equipedWeapon ? dynamic_cast<const WeaponData*>(equipedWeapon->GetData()) : nullptr;
  return data != nullptr && data->SemiAutomatic && data->titleName != "Pistol";
}

// A ReloadTime of 2 seconds plays the clip at speed 0.5. The floor of 0.05 seconds keeps a zero
// time from dividing by zero and limits the speed to 20.
void Player::ReloadWeapon() {
  const WeaponData* data = equipedWeapon ? dynamic_cast<const WeaponData*>(equipedWeapon->GetData()) : nullptr;
  const bool semi = data != nullptr && data->SemiAutomatic;
  Animator* a = animator.Get();
  // The reload clips last one second: played at 1 / ReloadTime they end with the reload.
  if (a != nullptr) a->SetFloat("ReloadSpeed", 1.0f / std::max(PlayerStats::ReloadTime, 0.05f));
  if (!semi) {
    SoundManager::PlaySound(Sound::RevolverReload, 1.0f, false);
    if (a != nullptr) a->SetTrigger("Reload");
  } else if (IsPistol()) {
    SoundManager::PlaySound(Sound::PistolReload, 1.0f, false);
    if (a != nullptr) a->SetTrigger("Reload");
  } else {
    SoundManager::PlaySound(Sound::RiflReload, 1.0f, false);
    if (a != nullptr) a->SetTrigger("Reload2");
  }
}

// Runs for a miss too: the tracer is then drawn to the point aimed at, and UseFeature receives a
// null enemy and object.
void Player::PLayerAIM_OnShoot(const PlayerAIM::OnShootEventArgs& e) {
  Animator* a = animator.Get();
  if (Rifled()) {
    if (a != nullptr) a->SetTrigger("Shoot2");
    SoundManager::PlaySound(Sound::RifleShot, 1.0f, false);
  } else {
    SoundManager::PlaySound(IsPistol() ? Sound::PistolShot : Sound::RevolverShot, 1.0f, false);
    if (a != nullptr) a->SetTrigger("Shoot");
  }
  if (HoldvaneGameManager* gm = BattleRefs::HoldvaneGM.Get()) gm->ShakeCamera(0.01f, 0.1f);
  if (WeaponTracer* tracer = WeaponTracer::I.Get()) {
    tracer->CreateWeaponTracer(e.GunEndPointPosition, e.ShootPosition, TraceType::Shoot);
  }
  if (PlayerEquipment::IsHaveFeature()) UseFeature(e.ShootPosition, e.Enemy.Get(), e.GO.Get());
}

// The pose is applied while the animator has no controller, because a running animation would
// write over the bones. The string is taken by value since the routine goes on after the caller's
// own string may be gone.
Routine Player::Standup(std::string pose) {
  Animator* a = animator.Get();
  // Holds the controller over the waits. A second Standup begun in that time finds none here and
  // leaves the reattaching to the first.
  std::shared_ptr<const AnimatorController> controller = a != nullptr ? a->controller() : nullptr;
  if (a != nullptr) a->SetController(nullptr);
  co_await WaitSeconds(0.1);
  if (!pose.empty()) {
    const nlohmann::json& data = Resources::LoadJson(pose);
    if (data.is_object()) {
      // The leading :: picks the engine's pose type; inside this class, plain Pose is the member
      // function that tips the figure.
      if (auto loaded = ::Pose::FromJson(data, pose)) {
        // The pose is written for the full figure rig. A figure with one stroke per limb takes the
        // upper bone's angle on the whole limb (the full rig's arms turn the other way round);
        // other bones it lacks are left out.
        struct Stand {
          const char* from;
          const char* to;
          float sign;
        };
        static constexpr Stand kStandIns[] = {
            {"UpperArmBack", "ArmBack", -1.0f}, {"ThighFront", "LegFront", 1.0f}, {"ThighBack", "LegBack", 1.0f}};
        ::Pose own(loaded->name());
        for (const auto& e : loaded->entries()) {
          if (BonePath::Find(gameObject(), e.bone) != nullptr) {
            own.Set(e.bone, e.angle, e.position);
            continue;
          }
          for (const Stand& in : kStandIns) {
            if (e.bone != in.from || BonePath::Find(gameObject(), in.to) == nullptr) continue;
            if (e.angle) own.Set(in.to, *e.angle * in.sign);
          }
        }
        own.ApplyTo(gameObject());
      }
    } else {
      // Said once for each pose: the figure stands up at every stage.
      static std::set<std::string> told;
      if (told.insert(pose).second) {
        Console::Warning("The stand-up pose \"" + pose + "\" could not be read; the figure keeps its pose");
      }
    }
  }
  // The animator is fetched again after this wait, because the component may have gone while the
  // routine slept.
  co_await WaitSeconds(0.1);
  if (Animator* again = animator.Get(); again != nullptr && controller) {
    // Attaching clears triggers; a revival's "Awake" fired meanwhile still plays.
    const bool awake = again->GetBool("Awake");
    again->SetController(controller);
    if (awake) again->SetTrigger("Awake");
  }
  co_await WaitSeconds(1.0);
}

void Player::UseFeature(Vector3 shootPosition, Enemy* enemy, GameObject* gO) {
  BattleFeatures::UseFeature(shootPosition, enemy, gO);
}

// OnEnable subscribes to the shots only when _playerAIM is set, so the references have to be taken
// here, before it runs.
void Player::OnCreate() {
  i_ = this;
  animator = gameObject()->GetComponent<Animator>();
  _playerAIM = gameObject()->GetComponent<PlayerAIM>();
}

void Player::OnStart() { StartRoutine(StartAim()); }

// PlayerAIM::Init looks for the weapon among the children; the frame's delay gives Player::Init
// the time to put it there.
Routine Player::StartAim() {
  co_await NextFrame();
  if (PlayerAIM* aim = _playerAIM.Get()) aim->Init();
}

void Player::Update() {
  if (!isAlive) return;
  if (PlayerAIM* aim = _playerAIM.Get()) aim->AIMUpdate();
}

// Clearing isAlive stops the aiming in Update and keeps further hits from reporting another death.
// Kill comes here without that test, so each of its calls sends the event. The flag is handed to
// the listeners unchanged.
void Player::PlayerDeath(bool firstdeathCheck) {
  isAlive = false;
  if (Animator* a = animator.Get()) a->SetBool("Death", true);
  Pose(true);
  MyEventSystem::TriggerEvent(EventKey::PlayerDeath, firstdeathCheck);
}

// Undoes PlayerDeath. The enemies are told to go before isAlive is set again, and GameOver is
// cleared last. Health returns to 1, so a single hit of 1 or more is deadly again. Without a
// weapon template the stand-up pose is left out, but the revival goes on.
void Player::Awakining() {
  const std::shared_ptr<InventoryEquipment> equipment = Inventory::GetEquipment();
  const WeaponData* data =
      equipment && equipment->Weapon ? dynamic_cast<const WeaponData*>(equipment->Weapon->GetData()) : nullptr;
  if (data != nullptr) StartRoutine(Standup(data->pose));
  MyEventSystem::TriggerEvent(EventKey::DestroyAllEnemies);
  health = 1;
  isAlive = true;
  if (Animator* a = animator.Get()) {
    a->SetTrigger("Awake");
    a->SetBool("Death", false);
  }
  Pose(false);
  if (HoldvaneGameManager* gm = BattleRefs::HoldvaneGM.Get()) gm->GameOver = false;
}

void Player::OnPlayerDamage(int damage) {
  // INT_MIN has no positive counterpart, so negating it would overflow; INT_MAX is added in its
  // place. With health 1, a damage of 3 leaves -2, which counts as dead.
  health = ItemMath::AddSaturating(health, damage > INT_MIN ? -damage : INT_MAX);
  if (health <= 0 && isAlive) PlayerDeath(true);
}

// From level 59 the player reaches 60 and true is returned; at 60 nothing is gained and no panel
// is shown. The game manager's lvlUp is written in both cases, so a refused level-up also clears
// an earlier true.
bool Player::LvlUp() {
  const bool gained = lvl != MAX_LVL;
  if (gained) {
    lvl += 1;
    MyEventSystem::TriggerEvent(EventKey::ShowEventPanel, UIEvents::LevelUp);
  }
  if (HoldvaneGameManager* gm = BattleRefs::HoldvaneGM.Get()) gm->lvlUp = gained;
  return gained;
}

// Does nothing without a game manager; with one, the bar is refreshed even when it has no wall.
void Player::IncreeseBarrikadeHealt(bool big) {
  HoldvaneGameManager* gm = BattleRefs::HoldvaneGM.Get();
  if (gm == nullptr) return;
  if (::Wall* wall = gm->GetWall()) wall->AddHP(big ? 10 : 5);
  gm->ResetWallHP();
}

void Player::Repair() {
  HoldvaneGameManager* gm = BattleRefs::HoldvaneGM.Get();
  if (gm == nullptr) return;
  if (::Wall* wall = gm->GetWall()) wall->Heal(5);
  gm->ResetWallHP();
}

// I() makes a player when the scene has none, so the death event can be sent from such a scene
// too.
void Player::Kill(bool first) {
  if (Player* p = I()) p->PlayerDeath(first);
}

void Player::OnTriggerEnter(Collider2D* other) {
  if (other == nullptr) return;
  // The search goes up through the parents, so a collider on a child of the pick-up collects it as
  // well.
  if (DroppingItem* pickup = other->gameObject()->GetComponentInParent<DroppingItem>()) pickup->Collect();
}

void Player::OnEnable() {
  MyEventSystem::StartListening(EventKey::AttackPlayer, this, &Player::OnPlayerDamage);
  MyEventSystem::StartListening(EventKey::Awakining, this, &Player::Awakining);
  if (PlayerAIM* aim = _playerAIM.Get()) {
    aim->OnShoot.Add(this, [this](const PlayerAIM::OnShootEventArgs& e) { PLayerAIM_OnShoot(e); });
  }
}

// Takes back exactly what OnEnable registered under this object, so switching the player off and
// on leaves one listener of each kind.
void Player::OnDisable() {
  MyEventSystem::StopListening(EventKey::AttackPlayer, this, &Player::OnPlayerDamage);
  MyEventSystem::StopListening(EventKey::Awakining, this, &Player::Awakining);
  if (PlayerAIM* aim = _playerAIM.Get()) aim->OnShoot.Remove(this);
}

void Player::Pose(bool lying) {
  // The animator's "Death" and "Awake" clips lay the figure down and stand it up; a figure
  // without them tips over backwards as a whole and stands up again in place.
  const Animator* a = animator.Get();
  // An index of 0 or more means the controller has a "Death" state, and the clips then move the
  // figure; turning the node too would add a second tilt.
  if (a != nullptr && a->controller() && a->controller()->FindState("Death") >= 0) return;
  transform()->SetLocalRotation(lying ? 80.0f : 0.0f);
}
