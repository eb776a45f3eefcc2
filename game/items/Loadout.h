#pragma once

#include <optional>
#include <string>

#include "game/kinds/ItemQuality.h"
#include "game/kinds/ItemType.h"

// A developer's starting equipment for a fresh install (`--loadout`, `--loadout-ammo`): the
// weapon, and optionally a special ammunition, that replace the starting pistol. Each is made
// by the item factory at its quality and level 1 (its features rolled by the game's random
// generator) and then upgraded to its level one step at a time, as the game upgrades.
struct Loadout {
  struct Piece {
    ItemType kind = ItemType::None;
    ItemQuality quality = ItemQuality::common;
    int level = 1;
  };
  std::optional<Piece> weapon;
  std::optional<Piece> ammo;

  bool Empty() const { return !weapon && !ammo; }
  // "KIND:QUALITY:LEVEL" (a weapon kind; the level from 1 to the quality's highest). False
  // with a one-line reason naming what is wrong.
  static bool ParseWeapon(const std::string& text, Piece& out, std::string& error);
  // "KIND" or "KIND:QUALITY:LEVEL" of a special ammunition.
  static bool ParseAmmo(const std::string& text, Piece& out, std::string& error);
  // The highest level of an item of the quality.
  static int MaxLevel(ItemQuality quality);
  // Puts the loadout into the fresh inventory: the starting weapon leaves the list, the
  // loadout's items are added and equipped.
  void Apply() const;

  // The loadout a fresh install of this process starts with (none: the starting pistol).
  static Loadout Starting;
};
