/*
 * Asks for the nearest enemy and for filtered lists of enemies while the manager's list goes from
 * empty to filled, then holds a destroyed entry, and finally loses its manager. The steps build on
 * each other, so their order matters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/GameObject.h"
#include "game/battle/Enemy.h"
#include "game/battle/EnemyQueries.h"
#include "game/battle/HoldvaneGameManager.h"
#include "tests/support/HeadlessGame.h"

TEST(EnemyQueriesTest, NearestAndWithinRadius) {
  HeadlessGame game;
  HoldvaneGameManager* gm = nullptr;
  std::vector<Enemy*> enemies;
  game.LoadScene("S", [&] {
    gm = GameObject::Create("GM")->AddComponent<HoldvaneGameManager>();
    // Two enemies share x = 2 to create a tie, and the nearest to the origin is third, so
    // returning the first entry would fail.
    for (float x : {3.0f, 2.0f, 1.0f, 2.0f}) {
      GameObject* o = GameObject::Create("enemy");
      o->transform()->SetPosition({x, 0});
      enemies.push_back(o->AddComponent<Enemy>());
    }
  });
  EXPECT_EQ(EnemyQueries::GetEnemyNear({0, 0}).Get(), nullptr) << "no enemies listed yet";
  for (Enemy* e : enemies) gm->Enemies.emplace_back(e);
  EXPECT_EQ(EnemyQueries::GetEnemies({0, 0}, 2.0f), (std::vector<Ref<Enemy>>{enemies[2]}))
      << "an enemy at exactly the radius is left out";
  // Entries 1 and 3 are both at distance 0 from this point.
  EXPECT_EQ(EnemyQueries::GetEnemyNear({2, 0}).Get(), enemies[1]) << "ties go to the earlier one";
  EXPECT_EQ(EnemyQueries::GetEnemies({0, 0}, [](const Ref<Enemy>&) { return true; }).size(), 4u);

  // A dead enemy stays listed until it takes itself off; the queries pass over it.
  DestroyImmediate(enemies[2]->gameObject());
  // With the one at x = 1 gone, the tie at x = 2 decides again.
  EXPECT_EQ(EnemyQueries::GetEnemyNear({0, 0}).Get(), enemies[1]);
  EXPECT_TRUE(EnemyQueries::GetEnemies({0, 0}, 2.0f).empty());
  EXPECT_EQ(EnemyQueries::GetEnemies({0, 0}, [](const Ref<Enemy>&) { return true; }).size(), 3u);

  // Once the manager is gone there is nothing to ask.
  DestroyImmediate(gm->gameObject());
  EXPECT_FALSE(EnemyQueries::GetEnemyNear({0, 0}).IsAlive());
  EXPECT_TRUE(EnemyQueries::GetEnemies({0, 0}, 100.0f).empty());
}
