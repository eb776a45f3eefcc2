/*
 * Gives each sound a fixed number and a name, and both are used as lookups. SoundAssets::SetSource
 * takes the number as a position in its settings table, while LoadSettings matches the name
 * against the entries of the settings file.
 */
#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "game/kinds/EnumTraits.h"

// The game's sound clips; each value's name is its clip in "Audio/Sounds". The values are fixed.
enum class Sound : std::int32_t {
  RifleShot = 0,
  PistolShot = 1,
  RevolverShot = 2,
  RiflReload = 3,
  PistolReload = 4,
  RevolverReload = 5,
  Exsplosion = 6,
  PlayerMove = 7,
  WallHit = 8,
  ExpAmmo = 9,
  EnemyDeath = 10,
  EnemyDeath1 = 11,
  EnemyDeath2 = 12,
  EnemyDeath3 = 13,
  EnemyDeath4 = 14,
  BossFall = 15,
  NewDrop = 16,
  NewBest = 17,
};

template <>
struct EnumTraits<Sound> {
  // Kept in value order without gaps, 0 to 17, like the table positions SetSource reads. Renaming
  // a string here makes settings entries with the old name be reported as unknown and skipped.
  static constexpr std::array<std::pair<Sound, const char*>, 18> entries{{
      {Sound::RifleShot, "RifleShot"},
      {Sound::PistolShot, "PistolShot"},
      {Sound::RevolverShot, "RevolverShot"},
      {Sound::RiflReload, "RiflReload"},
      {Sound::PistolReload, "PistolReload"},
      {Sound::RevolverReload, "RevolverReload"},
      {Sound::Exsplosion, "Exsplosion"},
      {Sound::PlayerMove, "PlayerMove"},
      {Sound::WallHit, "WallHit"},
      {Sound::ExpAmmo, "ExpAmmo"},
      {Sound::EnemyDeath, "EnemyDeath"},
      {Sound::EnemyDeath1, "EnemyDeath1"},
      {Sound::EnemyDeath2, "EnemyDeath2"},
      {Sound::EnemyDeath3, "EnemyDeath3"},
      {Sound::EnemyDeath4, "EnemyDeath4"},
      {Sound::BossFall, "BossFall"},
      {Sound::NewDrop, "NewDrop"},
      {Sound::NewBest, "NewBest"},
  }};
};
