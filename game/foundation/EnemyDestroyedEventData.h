#pragma once

// What a destroyed enemy is worth.
struct EnemyDestroyedEventData {
  int exp = 0;
  int coins = 0;
  int expWeapon = 1;
  EnemyDestroyedEventData() = default;
  EnemyDestroyedEventData(int Exp, int Coins) : exp(Exp), coins(Coins) {}
};
