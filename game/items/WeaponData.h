#pragma once

#include <array>
#include <string>

#include "game/items/ScriptableItem.h"

// The gun a weapon puts in the player's hand: its art (also the weapon's icon) and the
// points on it, in the art's own units (SVG user units, x right, y down).
struct GunShape {
  std::string art;                              // path in the assets folder, e.g. "Art/Weapons/Pistol.svg"
  float length = 0.4f;                          // world units the art's width is drawn at
  std::array<float, 2> grip{0.0f, 0.0f};        // where the hand holds it
  std::array<float, 2> gunPoint{0.0f, 0.0f};    // the muzzle
  std::array<float, 2> shellPoint{0.0f, 0.0f};  // where shells and magazines leave
  bool rifle = false;                           // drops no magazine on reload
};

// A weapon template: base numbers, firing mode, the gun and the stand-up pose.
class WeaponData : public ScriptableItem {
 public:
  bool SemiAutomatic = false;
  float CritChance = 0.01f;
  float CritDamage = 3.0f;
  int DamageMax = 0;
  int DamageMin = 0;
  float WeaponReload = 0.0f;  // seconds for a full reload
  int BolletCount = 0;        // magazine size
  float shotReload = 0.2f;    // seconds between two shots
  GunShape Gun;
  std::string pose;  // pose file in the assets folder
  std::string Tooltip;
  std::string Sound;     // firing sound name
  std::string Magasine;  // dropped magazine effect name
  float DpsMax = 0.0f, DpsMin = 0.0f, DpsOneMagazMax = 0.0f, DpsOneMagazMin = 0.0f, DpsOneMagazAverage = 0.0f;

  // Designer figures; no game rule reads them. Each stores its result and returns it.
  float CalcDpsMax();
  float CalcDpsMin();
  float CalcDpsOneMagazMax();
  float CalcDpsOneMagazMin();
  float CalcDpsOneMagazAverage();
  static float CalcDps(float shotReload, float realoadTime, int bulletCount, float damage, float critC, float critDmg,
                       float time, bool includeShootTime);
};
