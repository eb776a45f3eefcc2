#pragma once

#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "game/items/FeaturesData.h"
#include "game/kinds/ItemQuality.h"
#include "game/kinds/ItemType.h"

class ScriptableItem;

// Every item the player owns, a weapon or a kind of ammunition, as the inventory, the
// equipment, the save file and the interface see it. The public fields are the item's
// whole persistent state.
class IItem {
 public:
  virtual ~IItem() = default;

  int ID = 0;  // identity; 0 while none is assigned
  bool itsNew = false;
  bool isEquiped = false;
  int lvl = 0;
  int MaxLvl = 0;
  int amountInStack = 0;                        // copies this inventory entry stands for
  std::vector<FeaturesData> AvailableFeatures;  // unlocked at the item's quality, by required quality
  std::vector<FeaturesData> NextFeatures;       // unlocking at higher qualities, by required quality
  ItemType IType = ItemType::None;
  ItemQuality IQuality = ItemQuality::common;

  // Three or more copies: enough to fuse.
  bool HaveStack() const { return amountInStack > 2; }

  virtual Color GetColor() const;
  // A new item of the next quality made from this one.
  virtual std::shared_ptr<IItem> Merge() const = 0;
  // Same ID (two items without an identity compare equal); false for no item.
  virtual bool Compare(const IItem* item) const;
  // The template of IType; null when there is none. Templates live for the process.
  virtual const ScriptableItem* GetData() const;
  // Level + 1 and the stat growth; the caller checks MaxLvl and the price.
  virtual void Upgrade() = 0;

  // Logs the change (warning level, through Log) and sets isEquiped.
  void SetEquiped(bool eq);
  // MaxLvl = 5 x quality value + 5.
  void SetMaxLvl();
  // Fills both slot lists for a new item from its template.
  void CreateFeatures();
  // Copies the slot lists of the item this one was fused from and unlocks the slots of
  // this item's quality.
  void UpgradeFeatures(const IItem& item);

  // A number derived from this object's identity, assigned on first request: stable for
  // the object's life, never 0, and never one in use: distinct from every live item's
  // identity and from every ID read back from a file in this process, also after the
  // counter has gone round the 32-bit range.
  int IdentityHash() const;
  // Keeps identities handed out from now on clear of an ID read from a file.
  static void ReserveIdentity(int id);
  // Back to a new process: the IDs read from files are forgotten and numbering starts
  // from 1 again; identities of items still alive stay taken.
  static void ResetIdentities();

 protected:
  IItem() = default;
  IItem(const IItem&) = default;
  IItem& operator=(const IItem&) = default;

 private:
  // The object's own identity: a copy of the item is another object and gets its own when
  // asked; the number is free again once the object is gone.
  struct Identity {
    int value = 0;
    Identity() = default;
    Identity(const Identity&) {}
    Identity& operator=(const Identity&) { return *this; }
    ~Identity();
  };
  mutable Identity identity_;
};

using ItemList = std::vector<std::shared_ptr<IItem>>;
