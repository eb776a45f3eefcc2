/*
 * Gives each effect or helper template a typed key with a fixed number, and pairs that key with
 * its text name.
 */
#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "game/kinds/EnumTraits.h"

// Templates loaded by key from the "GameAsset" resource folder; a value's name is its
// template's name there.
enum class GameAsset : std::int32_t {
  ShootEfffect = 0,
  BloodSpray = 1,
  RevolwerShells = 2,
  Magas = 3,
  Shell = 4,
  Explosion = 5,
  Fire = 6,
  SimpleShel = 7,
  RevolwerShell = 8,
  DamageInfo = 9,
  AudioSourcePrefab = 10,
  InfoCheker = 11,
};

// The pairs are kept by hand beside the enum: a new value needs its own pair and a larger array
// size. The text has to match the template's name in the resource folder letter for letter,
// unusual spellings included.
template <>
struct EnumTraits<GameAsset> {
  static constexpr std::array<std::pair<GameAsset, const char*>, 12> entries{{
      {GameAsset::ShootEfffect, "ShootEfffect"},
      {GameAsset::BloodSpray, "BloodSpray"},
      {GameAsset::RevolwerShells, "RevolwerShells"},
      {GameAsset::Magas, "Magas"},
      {GameAsset::Shell, "Shell"},
      {GameAsset::Explosion, "Explosion"},
      {GameAsset::Fire, "Fire"},
      {GameAsset::SimpleShel, "SimpleShel"},
      {GameAsset::RevolwerShell, "RevolwerShell"},
      {GameAsset::DamageInfo, "DamageInfo"},
      {GameAsset::AudioSourcePrefab, "AudioSourcePrefab"},
      {GameAsset::InfoCheker, "InfoCheker"},
  }};
};
