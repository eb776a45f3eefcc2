#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/World.h"
#include "tests/engine/physics/PhysicsTestKit.h"
#include "tests/support/HeadlessGame.h"

using namespace physics_test;

TEST(PhysicsContacts, CollisionReachesBothSidesOnceAfterTheStep) {
  HeadlessGame game;
  game.frameSeconds = 0.02;
  HookRecorder* boxHooks = nullptr;
  HookRecorder* groundHooks = nullptr;
  float boxYInHook = 100.0f;
  game.LoadScene("Drop", [&] {
    groundHooks = Ground()->AddComponent<HookRecorder>();
    GameObject* box = DynamicBox("Box", {0.0f, 1.0f});
    boxHooks = box->AddComponent<HookRecorder>();
    // The hook sees the pose the step produced: the box has already reached the ground.
    boxHooks->action = [box, &boxYInHook](HookRecorder&, const std::string&) {
      boxYInHook = box->transform()->position().y;
    };
  });
  game.StepFrames(60);

  ASSERT_EQ(boxHooks->Count("collision"), 1);
  ASSERT_EQ(groundHooks->Count("collision"), 1);
  const HookRecord& b = boxHooks->records[0];
  const HookRecord& g = groundHooks->records[0];
  EXPECT_EQ(b.other, "Ground");
  EXPECT_EQ(b.own, "Box");
  EXPECT_EQ(g.other, "Box");
  EXPECT_TRUE(g.otherHasBody);
  EXPECT_FALSE(b.otherHasBody);
  EXPECT_EQ(b.frame, g.frame);
  EXPECT_NEAR(boxYInHook, 0.25f, 0.08f);  // half the box's height above the floor
  EXPECT_NEAR(b.point.y, 0.0f, 0.05f);
  // Normals point from the other side towards the receiver; velocities are other - own.
  EXPECT_GT(b.normal.y, 0.9f);
  EXPECT_LT(g.normal.y, -0.9f);
  EXPECT_GT(b.relativeVelocity.y, 1.0f);
  EXPECT_LT(g.relativeVelocity.y, -1.0f);
  EXPECT_GE(b.contactCount, 1);
}

TEST(PhysicsContacts, HooksReachTheColliderObjectAndItsBodyObject) {
  HeadlessGame game;
  HookRecorder* rootHooks = nullptr;
  HookRecorder* childHooks = nullptr;
  HookRecorder* sensorHooks = nullptr;
  GameObject* root = nullptr;
  game.LoadScene("Parts", [&] {
    Ground();
    // A trigger band the figure falls through before it lands.
    GameObject* band = Box("Band", {0.0f, 1.5f}, {4.0f, 0.2f});
    band->GetComponent<Collider2D>()->SetTrigger(true);
    sensorHooks = band->AddComponent<HookRecorder>();
    root = GameObject::Create("Figure");
    root->transform()->SetPosition({0.0f, 3.0f, 0.0f});
    root->AddComponent<RigidBody2D>();
    rootHooks = root->AddComponent<HookRecorder>();
    GameObject* foot = Box("Foot", {0.0f, 2.6f}, {0.3f, 0.2f}, root);
    childHooks = foot->AddComponent<HookRecorder>();
  });
  game.StepSeconds(2.0);

  // The body object hears about its child's contacts as well as the child itself.
  EXPECT_EQ(childHooks->Count("trigger"), 1);
  EXPECT_EQ(rootHooks->Count("trigger"), 1);
  EXPECT_EQ(childHooks->Count("collision"), 1);
  EXPECT_EQ(rootHooks->Count("collision"), 1);
  ASSERT_EQ(sensorHooks->Count("trigger"), 1);
  EXPECT_EQ(sensorHooks->records[0].other, "Foot");
  EXPECT_EQ(sensorHooks->Count("collision"), 0);
  // It fell through the trigger and rests on the ground.
  EXPECT_NEAR(root->transform()->position().y, 0.5f, 0.05f);
}

TEST(PhysicsContacts, DestroyingFromAHookIsSafe) {
  HeadlessGame game;
  HookRecorder* groundHooks = nullptr;
  int landed = 0;
  game.LoadScene("Destroy", [&] {
    groundHooks = Ground()->AddComponent<HookRecorder>();
    // Three boxes that land in the same step; the ground destroys each one it touches,
    // at once or at the end of the frame, and one box destroys itself.
    for (int i = 0; i < 3; ++i) DynamicBox("Box" + std::to_string(i), {static_cast<float>(i) * 2.0f, 0.5f});
    GameObject* self = DynamicBox("Self", {-2.0f, 0.5f});
    auto* selfHooks = self->AddComponent<HookRecorder>();
    selfHooks->action = [self](HookRecorder&, const std::string&) { DestroyImmediate(self); };
    groundHooks->action = [&landed](HookRecorder&, const std::string& other) {
      if (other == "Self") return;
      ++landed;
      GameObject* o = GameObject::Find(other);
      if (o == nullptr) return;
      if (other == "Box1") {
        Destroy(o);
      } else {
        DestroyImmediate(o);
      }
    };
  });
  game.StepSeconds(1.0);

  EXPECT_EQ(landed, 3);
  EXPECT_EQ(GameObject::Find("Self"), nullptr);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(GameObject::Find("Box" + std::to_string(i)), nullptr);
  EXPECT_EQ(PhysicsSystem::Instance().BodyCount(), 0u);
  game.StepFrames(5);  // the world steps on without them
}

TEST(PhysicsContacts, InactiveObjectsLeaveTheWorldAndComeBack) {
  HeadlessGame game;
  game.frameSeconds = 0.02;
  GameObject* shelf = nullptr;
  GameObject* box = nullptr;
  game.LoadScene("Shelf", [&] {
    Ground();
    shelf = Box("Shelf", {0.0f, 2.0f}, {2.0f, 0.2f});
    box = DynamicBox("Box", {0.0f, 2.5f});
  });
  game.StepSeconds(1.0);
  EXPECT_NEAR(box->transform()->position().y, 2.35f, 0.05f);

  // A deactivated body keeps its place; its collider no longer stops anything.
  box->SetActive(false);
  game.StepSeconds(0.5);
  EXPECT_NEAR(box->transform()->position().y, 2.35f, 0.05f);
  shelf->SetActive(false);
  box->SetActive(true);
  game.StepSeconds(1.5);
  EXPECT_NEAR(box->transform()->position().y, 0.25f, 0.05f);

  // The shelf is back where it was, and stops the next box.
  shelf->SetActive(true);
  GameObject* second = nullptr;
  Instantiate([&] { return second = DynamicBox("Second", {0.0f, 3.0f}); });
  game.StepSeconds(1.5);
  EXPECT_NEAR(second->transform()->position().y, 2.35f, 0.05f);
}

TEST(PhysicsContacts, TriggersHearBodiesThatAreNotDynamic) {
  HeadlessGame game;
  game.frameSeconds = 0.02;
  HookRecorder* zoneHooks = nullptr;
  HookRecorder* pickupHooks = nullptr;
  HookRecorder* wallHooks = nullptr;
  GameObject* pickup = nullptr;
  game.LoadScene("Collect", [&] {
    GameObject* zone = Box("Zone", {2.0f, 0.0f}, {1.0f, 1.0f});
    zone->GetComponent<Collider2D>()->SetTrigger(true);
    zoneHooks = zone->AddComponent<HookRecorder>();
    wallHooks = Box("Wall", {4.0f, 0.0f}, {0.2f, 1.0f})->AddComponent<HookRecorder>();
    // A pick-up flown by its Transform: a kinematic trigger.
    pickup = DynamicBox("Pickup", {0.0f, 0.0f}, {0.2f, 0.2f});
    pickup->GetComponent<RigidBody2D>()->SetBodyType(BodyType2D::Kinematic);
    pickup->GetComponent<Collider2D>()->SetTrigger(true);
    pickupHooks = pickup->AddComponent<HookRecorder>();
  });
  auto flyTo = [&](float x) {
    while (std::fabs(pickup->transform()->position().x - x) > 1e-3f) {
      const float px = pickup->transform()->position().x;
      pickup->transform()->SetPosition({px + std::clamp(x - px, -0.1f, 0.1f), 0.0f, 0.0f});
      game.StepFrames(1);
    }
  };
  flyTo(2.0f);
  EXPECT_EQ(zoneHooks->Count("trigger"), 1);
  ASSERT_EQ(pickupHooks->Count("trigger"), 1);
  EXPECT_EQ(pickupHooks->records[0].other, "Zone");
  flyTo(3.0f);  // out, and in again
  flyTo(2.0f);
  EXPECT_EQ(zoneHooks->Count("trigger"), 2);
  flyTo(4.0f);  // through a static wall: triggers pass through it and hear it
  EXPECT_EQ(wallHooks->Count("trigger"), 1);
  EXPECT_EQ(pickupHooks->Count("trigger"), 3);
  // Deactivated while inside, then back: a new entry.
  pickup->SetActive(false);
  game.StepFrames(1);
  pickup->SetActive(true);
  game.StepFrames(1);
  EXPECT_EQ(wallHooks->Count("trigger"), 2);
}
