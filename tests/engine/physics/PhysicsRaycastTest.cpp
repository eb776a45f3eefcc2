#include <gtest/gtest.h>

#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "tests/engine/physics/PhysicsTestKit.h"
#include "tests/support/HeadlessGame.h"

using namespace physics_test;

namespace {
// Along the x axis: a wall at x = 2 (Wall layer), an enemy at 4 (Enemy layer, with a body),
// a trigger at 6, a concave polygon at 8 and a capsule at 10 (Default).
void BuildRange() {
  GameObject* wall = Box("Wall", {2.0f, 0.0f}, {0.5f, 2.0f});
  wall->SetLayer(LayerMask::NameToLayer("Wall"));
  GameObject* enemy = Box("Enemy", {4.0f, 0.0f}, {0.5f, 2.0f});
  enemy->SetLayer(LayerMask::NameToLayer("Enemy"));
  auto* body = enemy->AddComponent<RigidBody2D>();
  body->SetBodyType(BodyType2D::Kinematic);
  GameObject* zone = Box("Zone", {6.0f, 0.0f}, {0.5f, 2.0f});
  zone->GetComponent<Collider2D>()->SetTrigger(true);
  GameObject* hook = GameObject::Create("Hook");
  hook->transform()->SetPosition({8.0f, 0.0f, 0.0f});
  // An L: its notch faces the ray coming from below-left.
  hook->AddComponent<PolygonCollider2D>(
      std::vector<Vector2>{{-0.5f, -1.0f}, {0.5f, -1.0f}, {0.5f, 1.0f}, {0.2f, 1.0f}, {0.2f, -0.7f}, {-0.5f, -0.7f}});
  GameObject* pill = GameObject::Create("Pill");
  pill->transform()->SetPosition({10.0f, 0.0f, 0.0f});
  pill->AddComponent<CapsuleCollider2D>(Vector2{0.4f, 2.0f}, CapsuleDirection2D::Vertical);
}
}  // namespace

TEST(PhysicsRaycast, ClosestHitRespectsMaskLengthAndTriggers) {
  HeadlessGame game;
  game.LoadScene("Range", BuildRange);
  game.StepFrames(1);
  const LayerMask all = Physics2D::kDefaultRaycastLayers;
  const LayerMask noWall = all.value & ~LayerMask::GetMask({"Wall"}).value;
  const LayerMask enemyOnly = LayerMask::GetMask({"Enemy"});
  struct Case {
    Vector2 origin;
    Vector2 direction;
    float distance;
    LayerMask mask;
    bool triggers;
    const char* expected;  // "" for no hit
    float expectedDistance;
  };
  const Case cases[] = {
      {{0, 0}, {1, 0}, Physics2D::kInfinity, all, false, "Wall", 1.75f},
      {{0, 0}, {3, 0}, 100.0f, noWall, false, "Enemy", 3.75f},  // direction length is irrelevant
      {{0, 0}, {1, 0}, 3.7f, noWall, false, "", 0.0f},          // too short to reach the enemy
      {{0, 0}, {1, 0}, 3.8f, enemyOnly, false, "Enemy", 3.75f},
      {{5, 0}, {1, 0}, 100.0f, all, false, "Hook", 3.2f},  // the trigger is passed through
      {{5, 0}, {1, 0}, 100.0f, all, true, "Zone", 0.75f},
      {{5, 0}, {-1, 0}, 100.0f, all, false, "Enemy", 0.75f},
      {{7.85f, 0.5f}, {0, -1}, 100.0f, all, false, "Hook", 1.2f},  // down the notch of the L
      {{10.0f, 3.0f}, {0, -1}, 100.0f, all, false, "Pill", 2.0f},  // onto the round end
      {{4.0f, 0.0f}, {1, 0}, 1.0f, enemyOnly, false, "", 0.0f},    // starts inside: no hit
      {{0, 0}, {0, 0}, 100.0f, all, false, "", 0.0f},              // no direction
      {{0, 0}, {1, 0}, -1.0f, all, false, "", 0.0f},               // negative length
      {{0, 5}, {1, 0}, 100.0f, all, false, "", 0.0f},              // passes above everything
  };
  for (const Case& c : cases) {
    Physics2D::queriesHitTriggers = c.triggers;
    const RaycastHit2D hit = Physics2D::Raycast(c.origin, c.direction, c.distance, c.mask);
    Physics2D::queriesHitTriggers = false;
    const std::string label =
        std::string(c.expected) + " from " + std::to_string(c.origin.x) + "," + std::to_string(c.origin.y);
    if (c.expected[0] == '\0') {
      EXPECT_FALSE(hit) << label << " hit " << (hit ? hit.gameObject->name() : "");
      continue;
    }
    ASSERT_TRUE(hit) << label;
    EXPECT_EQ(hit.gameObject->name(), c.expected) << label;
    EXPECT_NEAR(hit.distance, c.expectedDistance, 0.02f) << label;
    const Vector2 d = c.direction.Normalized();
    EXPECT_NEAR(hit.point.x, c.origin.x + d.x * hit.distance, 1e-3f) << label;
    EXPECT_NEAR(hit.point.y, c.origin.y + d.y * hit.distance, 1e-3f) << label;
    EXPECT_LT(Vector2::Dot(hit.normal, d), -0.9f) << label;  // faces the ray
  }

  const RaycastHit2D enemy = Physics2D::Raycast({0, 0}, {1, 0}, 10.0f, enemyOnly);
  ASSERT_TRUE(enemy);
  EXPECT_NE(enemy.rigidbody, nullptr);
  EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 10.0f, all).rigidbody, nullptr);

  const auto hits = Physics2D::RaycastAll({0, 0}, {1, 0}, 100.0f, all);
  ASSERT_EQ(hits.size(), 4u);
  EXPECT_EQ(hits[0].gameObject->name(), "Wall");
  EXPECT_EQ(hits[3].gameObject->name(), "Pill");
  EXPECT_EQ(Physics2D::OverlapPoint({4.1f, 0.5f})->gameObject()->name(), "Enemy");
  EXPECT_EQ(Physics2D::OverlapPoint({6.0f, 0.0f}), nullptr);  // a trigger
  // A circle between the wall and the enemy reaches both only when it is wide enough.
  EXPECT_EQ(Physics2D::OverlapCircleAll({3.0f, 0.0f}, 0.7f).size(), 0u);
  EXPECT_EQ(Physics2D::OverlapCircleAll({3.0f, 0.0f}, 0.8f).size(), 2u);
  EXPECT_EQ(Physics2D::OverlapCircleAll({3.0f, 0.0f}, 0.8f, enemyOnly).size(), 1u);
}

TEST(PhysicsRaycast, RaysSeeTransformsAsTheyAreNow) {
  HeadlessGame game;
  game.LoadScene("Range", BuildRange);
  game.StepFrames(1);
  // Moved, disabled and deactivated colliders are seen at once, without a physics step.
  GameObject* wall = GameObject::Find("Wall");
  wall->transform()->SetPosition({1.0f, 0.0f, 0.0f});
  EXPECT_NEAR(Physics2D::Raycast({0, 0}, {1, 0}).distance, 0.75f, 1e-3f);
  wall->GetComponent<Collider2D>()->SetEnabled(false);
  EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}).gameObject->name(), "Enemy");
  GameObject::Find("Enemy")->GetComponent<RigidBody2D>()->SetSimulated(false);
  EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}).gameObject->name(), "Hook");
  GameObject::Find("Hook")->SetActive(false);
  EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}).gameObject->name(), "Pill");
  wall->GetComponent<Collider2D>()->SetEnabled(true);
  EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}).gameObject->name(), "Wall");
}
