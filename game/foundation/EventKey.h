/*
 * Numbers the event bus channels and pairs each number with its name, so that a channel can be
 * turned into text and text back into a channel.
 */
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "game/kinds/EnumTraits.h"

// Channels of the event bus. The values are fixed.
enum class EventKey : std::int32_t {
  RefreshItems = 0,
  UseItem = 1,
  DestroyAllEnemies = 2,
  FallingWalls = 3,
  AttackWall = 4,
  AttackPlayer = 5,
  Awakining = 6,
  ShowEventPanel = 7,
  PlayerDeath = 8,
  HideEventPanel = 9,
  StageComplete = 10,
  OnRevardedBideoFinished = 11,
};

// The value's name ("StageComplete"); the number as text for values without a name.
std::string ToString(EventKey key);

template <>
struct EnumTraits<EventKey> {
  // A new channel needs a row here and a larger array size. Too small a size fails to compile; too
  // large a size leaves pairs with a null name, which name lookups such as TryParseToEnum would
  // then compare against.
  static constexpr std::array<std::pair<EventKey, const char*>, 12> entries{{
      {EventKey::RefreshItems, "RefreshItems"},
      {EventKey::UseItem, "UseItem"},
      {EventKey::DestroyAllEnemies, "DestroyAllEnemies"},
      {EventKey::FallingWalls, "FallingWalls"},
      {EventKey::AttackWall, "AttackWall"},
      {EventKey::AttackPlayer, "AttackPlayer"},
      {EventKey::Awakining, "Awakining"},
      {EventKey::ShowEventPanel, "ShowEventPanel"},
      {EventKey::PlayerDeath, "PlayerDeath"},
      {EventKey::HideEventPanel, "HideEventPanel"},
      {EventKey::StageComplete, "StageComplete"},
      {EventKey::OnRevardedBideoFinished, "OnRevardedBideoFinished"},
  }};
};
