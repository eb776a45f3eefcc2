#pragma once

#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/ContactReceiver.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/items/AmmoItem.h"
#include "game/items/IItem.h"
#include "game/items/WeaponItem.h"

class HoldvaneGameManager;
class SpriteRenderer;

// A coin pile or an item on the field: it rests for a second, then its Spirit flies it to
// the player, and touching the player (or a collector) adds it to the run. It counts for the
// run once, however many colliders touch it and whether or not the stage completed first.
class DroppingItem : public Component, public ContactReceiver {
 public:
  std::shared_ptr<IItem> Item;
  int Coins = 0;
  Ref<SpriteRenderer> spriteRenderer;  // an item's tile, on its quality's colour; a coin's face
  Ref<SpriteRenderer> icon;            // an item's kind, fitted inside the tile
  Ref<SpriteRenderer> glow;
  Ref<GameObject> beam;  // shown over a kind the player has never owned
  bool flyToPlayer = true;
  static constexpr double kRestSeconds = 1.0;

  static DroppingItem* SpawnDroppingItem(Vector3 position, std::shared_ptr<WeaponItem> item);
  static DroppingItem* SpawnDroppingItem(Vector3 position, std::shared_ptr<AmmoItem> item);
  static DroppingItem* SpawnDroppingCoins(Vector3 position, int Coins);

  void SetItem(std::shared_ptr<IItem> item);
  std::shared_ptr<IItem> GetItem() const { return Item; }
  void SetCoins(int coins) { Coins = coins; }
  int GetCoins() const { return Coins; }
  void DestroySelf();
  void OnStageCompleate();

  // Adds the item and coins to the run (once) and removes the pick-up.
  void Collect();
  // Adds the item and coins to the run once; the pick-up stays and flies on.
  void CreditToRun(HoldvaneGameManager& manager);
  bool Credited() const { return credited_; }
  // Whether no item of the kind is in the inventory or among the run's pick-ups so far.
  static bool IsNewKind(ItemType kind);
  // The scale that fits an icon of the natural size into a square of `side` world units.
  static float FitScale(Vector2 natural, float side);
  // The pick-ups on the field.
  static const std::vector<Ref<DroppingItem>>& Live() { return live_; }
  static void ResetState() { live_.clear(); }

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 public:
  void OnTriggerEnter(Collider2D* other) override;

 private:
  Routine RestThenFly();
  bool credited_ = false;
  static inline std::vector<Ref<DroppingItem>> live_;
};
