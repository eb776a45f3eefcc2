/*
 * Checks how layers decide which colliders touch: first the table a new game starts with, then
 * damaged tables given as text or by path, and last boxes that fall in a scene. LayerMask,
 * PhysicsLayers and Physics2D read the same global table and matrix, so a load or change made
 * through one shows in the others. The damaged-data test therefore ends on the default file, and
 * the falling-box test ends with an engine reset.
 */
#include <gtest/gtest.h>

#include "engine/core/Console.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/runtime/Engine.h"
#include "tests/engine/physics/PhysicsTestKit.h"
#include "tests/support/HeadlessGame.h"

using namespace physics_test;

TEST(PhysicsLayers, TheShippedTableNamesTheLayersAndKeepsRagdollsApart) {
  HeadlessGame game;
  const int ground = LayerMask::NameToLayer("Ground");
  const int ragdoll = LayerMask::NameToLayer("Ragdoll");
  const int enemy = LayerMask::NameToLayer("Enemy");
  // The index is used as a shift count below, and shifting by -1 is undefined, so the test stops
  // here if the name is missing.
  ASSERT_GE(ground, 0);
  // The damaged-data test below asks for this layer by number, so renumbering it means changing
  // both places.
  EXPECT_EQ(ragdoll, 14);
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::NameToLayer("NoSuchLayer"), -1);
  EXPECT_EQ(LayerMask::LayerToName(ragdoll), "Ragdoll");
  // An unknown name adds no bit to the mask, although NameToLayer gives -1 for it.
  EXPECT_EQ(LayerMask::GetMask({"Ground", "Ragdoll", "NoSuchLayer"}).value, (1u << ground) | (1u << ragdoll));
  EXPECT_EQ(Physics2D::GetLayerCollisionMask(ragdoll), 1u << ground);
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(ragdoll, ground));
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(ragdoll, ragdoll));
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(enemy, enemy));
  // The matrix is symmetric.
  for (int a = 0; a < 32; ++a) {
    for (int b = 0; b < 32; ++b) {
      // Covers all 1024 ordered pairs, unnamed layers included; the assert stops at the first
      // mismatch.
      ASSERT_EQ(Physics2D::GetIgnoreLayerCollision(a, b), Physics2D::GetIgnoreLayerCollision(b, a)) << a << "," << b;
    }
  }
}

TEST(PhysicsLayers, DamagedDataIsReportedAndEverythingCollides) {
  HeadlessGame game;
  ConsoleCapture capture;
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"{ not json", "is not a JSON object"},
      {R"({"layers": {"40": "Far"}})", "layers.40"},
      {R"({"layers": {"3": "A", "4": "A"}})", "used by another layer"},
      {R"({"layers": {"3": "A"}, "collidesOnlyWith": {"A": ["Nope"]}})", "unknown layer \"Nope\""},
      {R"({"layers": {"3": "A"}, "collidesOnlyWith": {"B": []}})", "collidesOnlyWith.B"},
  };
  for (const Case& c : cases) {
    // Without this, a warning left from an earlier case could satisfy the checks of the next one.
    capture.Clear();
    EXPECT_FALSE(PhysicsLayers::LoadFromText(c.text, "Test.json")) << c.text;
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, c.message)) << c.text;
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Test.json")) << c.text;
  }
  // The sound part of a damaged file still applies; the rest collides.
  EXPECT_EQ(LayerMask::NameToLayer("A"), 3);
  // The last case's only rule names the unknown layer B, so nothing restricts layer 3 and it
  // collides even with itself.
  EXPECT_TRUE(PhysicsLayers::Collides(3, 3));
  EXPECT_FALSE(PhysicsLayers::LoadFromFile("/no/such/Layers.json"));
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "/no/such/Layers.json"));
  // The shipped table limits layer 14 to Ground; all 32 bits set means that no such limit remains
  // after the failed load.
  EXPECT_EQ(Physics2D::GetLayerCollisionMask(14), 0xFFFFFFFFu);
  EXPECT_TRUE(PhysicsLayers::LoadFromFile(PhysicsLayers::DefaultPath()));
}

TEST(PhysicsLayers, LayerChangesAndIgnoredPairsRefilterContacts) {
  HeadlessGame game;
  GameObject* shelfA = nullptr;
  GameObject* shelfB = nullptr;
  GameObject* onA = nullptr;
  GameObject* onB = nullptr;
  GameObject* pileLow = nullptr;
  GameObject* pileHigh = nullptr;
  const int ragdoll = LayerMask::NameToLayer("Ragdoll");
  game.LoadScene("Shelves", [&] {
    Ground();
    shelfA = Box("ShelfA", {-3.0f, 2.0f}, {1.0f, 0.2f});
    shelfB = Box("ShelfB", {3.0f, 2.0f}, {1.0f, 0.2f});
    onA = DynamicBox("OnA", {-3.0f, 2.5f});
    onB = DynamicBox("OnB", {3.0f, 2.5f});
    // Two ragdoll parts dropped on top of each other pass through each other.
    pileLow = DynamicBox("PileLow", {0.0f, 1.0f});
    pileHigh = DynamicBox("PileHigh", {0.0f, 2.0f});
    pileLow->SetLayer(ragdoll);
    pileHigh->SetLayer(ragdoll);
  });
  game.StepSeconds(1.5);
  // The shelf's top is at 2.0 + 0.1 = 2.1 and the box is 0.5 high, so it rests with its centre at
  // 2.1 + 0.25 = 2.35.
  EXPECT_NEAR(onA->transform()->position().y, 2.35f, 0.05f);
  EXPECT_NEAR(onB->transform()->position().y, 2.35f, 0.05f);
  EXPECT_NEAR(pileLow->transform()->position().y, 0.25f, 0.05f);
  // Both parts rest at half their height above the floor; had they collided, the upper one would
  // lie near 0.75.
  EXPECT_NEAR(pileHigh->transform()->position().y, 0.25f, 0.05f);

  // A resting box moved to the ragdoll layer drops through the shelf; an ignored pair too.
  onA->SetLayer(ragdoll);
  Physics2D::IgnoreCollision(onB->GetComponent<Collider2D>(), shelfB->GetComponent<Collider2D>());
  // The arguments are swapped on purpose: an ignored pair has no order.
  EXPECT_TRUE(Physics2D::GetIgnoreCollision(shelfB->GetComponent<Collider2D>(), onB->GetComponent<Collider2D>()));
  game.StepSeconds(1.5);
  EXPECT_NEAR(onA->transform()->position().y, 0.25f, 0.05f);
  EXPECT_NEAR(onB->transform()->position().y, 0.25f, 0.05f);

  // Back on a colliding layer and no longer ignored, they are stopped again.
  onA->SetLayer(0);
  Physics2D::IgnoreCollision(onB->GetComponent<Collider2D>(), shelfB->GetComponent<Collider2D>(), false);
  // Both boxes lie on the floor by now, so they must be lifted above the shelves before these can
  // stop them.
  onA->transform()->SetPosition({-3.0f, 3.0f, 0.0f});
  onB->transform()->SetPosition({3.0f, 3.0f, 0.0f});
  game.StepSeconds(1.5);
  EXPECT_NEAR(onA->transform()->position().y, 2.35f, 0.05f);
  EXPECT_NEAR(onB->transform()->position().y, 2.35f, 0.05f);

  // A run-time change of the matrix lasts until the engine resets.
  Physics2D::IgnoreLayerCollision(0, 0);
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(0, 0));
  Engine::Reset();
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(0, 0));
}
