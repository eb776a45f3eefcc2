/*
 * Runs small scenes through a headless game to check how rigid bodies, hinges, welds and colliders
 * share poses with the Transforms of their objects. Each test makes its own HeadlessGame and
 * builds its objects inside the LoadScene callback, which also fills the pointers that the rest of
 * the test reads. Changes are then made between calls that step the game, because poses and
 * contacts are settled by the physics steps, and the expectations are read after them. HingedBar
 * and BarTipDistanceFromPin work as a pair: the first pins the left end of a bar at height 3, the
 * second measures how far that end has drifted from the pin. Tolerances leave room for solver
 * error, so the expected numbers come from geometry, such as a half height of 0.25 for a box at
 * rest.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsPose.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/runtime/Engine.h"
#include "tests/engine/physics/PhysicsTestKit.h"
#include "tests/support/HeadlessGame.h"

using namespace physics_test;

namespace {
// Slides its object to the right every fixed step, as an animation would.
class Slider : public Component {
 public:
  // With fixed steps of 0.02 s this adds up to about one unit a second, so one second of stepping
  // should carry the object past 0.9.
  void FixedUpdate() override { transform()->Translate({0.02f, 0.0f, 0.0f}); }
};

// A 1 x 0.1 bar on a hinge at its left end, pinned to the world at (x, 3).
HingeJoint2D* HingedBar(GameObject*& bar, float x) {
  // The centre lies half a bar length right of the pin: for x = 3 it is 3.5, and the local anchor
  // of -0.5 lands back on 3.
  bar = Box("Bar", {x + 0.5f, 3.0f}, {1.0f, 0.1f});
  bar->AddComponent<RigidBody2D>();
  auto* hinge = bar->AddComponent<HingeJoint2D>();
  hinge->SetAnchor({-0.5f, 0.0f});
  return hinge;
}

// Measures the pinned end, not the swinging one. A result near zero means that the joint holds,
// whatever angle the bar has reached.
float BarTipDistanceFromPin(GameObject* bar, float x) {
  const Vector3 tip = bar->transform()->TransformPoint({-0.5f, 0.0f, 0.0f});
  return Vector2::Distance({tip.x, tip.y}, {x, 3.0f});
}
}  // namespace

TEST(PhysicsBodies, ForcesImpulsesMovesAndMass) {
  HeadlessGame game;
  game.frameSeconds = 0.02;  // one physics step a frame
  RigidBody2D* a = nullptr;
  RigidBody2D* b = nullptr;
  RigidBody2D* k = nullptr;
  game.LoadScene("Space", [&] {
    a = DynamicBox("A", {0, 0})->GetComponent<RigidBody2D>();
    b = DynamicBox("B", {0, 5})->GetComponent<RigidBody2D>();
    k = DynamicBox("K", {0, -5})->GetComponent<RigidBody2D>();
    k->SetBodyType(BodyType2D::Kinematic);
  });
  // Without gravity, the velocities below come from the applied impulses and forces alone.
  Physics2D::SetGravity({0, 0});
  // Set before the impulse, since the same push of 1 gives 1 / 2 = 0.5 here and 1 to the body of
  // mass 1.
  b->SetMass(2.0f);
  EXPECT_NEAR(b->mass(), 2.0f, 1e-5f);
  a->AddForce({1.0f, 0.0f}, ForceMode2D::Impulse);
  b->AddForce({1.0f, 0.0f}, ForceMode2D::Impulse);
  EXPECT_NEAR(a->velocity().x, 1.0f, 1e-4f);  // at once
  EXPECT_NEAR(b->velocity().x, 0.5f, 1e-4f);
  k->AddForce({100.0f, 0.0f}, ForceMode2D::Impulse);  // kinematic bodies ignore forces
  EXPECT_EQ(k->velocity().x, 0.0f);
  // 50 * 0.02 s / mass 1 adds 1.0 to the velocity. A force still acting in the second step would
  // bring it to 2.0.
  a->AddForce({0.0f, 50.0f});  // a force acts over the next step only
  game.StepFrames(1);
  EXPECT_NEAR(a->velocity().y, 1.0f, 1e-3f);
  game.StepFrames(1);
  EXPECT_NEAR(a->velocity().y, 1.0f, 1e-3f);

  // MovePosition reaches its target in one step and leaves no velocity behind.
  k->MovePosition({1.0f, -5.0f});
  k->MoveRotation(90.0f);
  game.StepFrames(1);
  EXPECT_NEAR(k->transform()->position().x, 1.0f, 1e-4f);
  EXPECT_NEAR(k->rotation(), 90.0f, 1e-3f);
  EXPECT_NEAR(k->transform()->rotation(), 90.0f, 1e-3f);
  EXPECT_NEAR(k->velocity().x, 0.0f, 1e-4f);
  const float before = a->transform()->position().y;
  // A dynamic body keeps its own velocity through the move: it ends at the target plus 1.0 * 0.02
  // of ordinary travel. The velocity stays 1, not the 50 that one unit in 0.02 s would suggest.
  a->MovePosition({a->position().x, before + 1.0f});
  game.StepFrames(1);
  EXPECT_NEAR(a->transform()->position().y, before + 1.0f + 0.02f, 1e-3f);
  EXPECT_NEAR(a->velocity().y, 1.0f, 1e-3f);
}

TEST(PhysicsBodies, KinematicFollowsItsTransformUntilItTurnsDynamic) {
  HeadlessGame game;
  GameObject* part = nullptr;
  game.LoadScene("Switch", [&] {
    Ground();
    part = DynamicBox("Part", {0.0f, 2.0f});
    part->GetComponent<RigidBody2D>()->SetBodyType(BodyType2D::Kinematic);
    part->AddComponent<Slider>();
  });
  auto* body = part->GetComponent<RigidBody2D>();
  game.StepSeconds(1.0);
  // Driven by its Transform, untouched by gravity.
  EXPECT_NEAR(part->transform()->position().y, 2.0f, 1e-4f);
  // The body may trail its Transform by one slide of 0.02, hence the margin of 0.03.
  EXPECT_NEAR(body->position().x, part->transform()->position().x, 0.03f);
  EXPECT_GT(body->position().x, 0.9f);

  // A non-simulated dynamic body still follows its Transform.
  body->SetSimulated(false);
  // Simulation goes off first, so the body is not a simulated dynamic one at any point here and
  // gravity cannot take it.
  body->SetBodyType(BodyType2D::Dynamic);
  game.StepSeconds(0.5);
  EXPECT_NEAR(part->transform()->position().y, 2.0f, 1e-4f);
  // The ray ends at 5 - 2.8 = 2.2, just below the box's top at 2.25, so it would hit if the
  // collider were still in the world.
  EXPECT_FALSE(Physics2D::Raycast({part->transform()->position().x, 5.0f}, {0, -1}, 2.8f));

  // Simulated again, it falls from where the Transform put it and drives the Transform.
  part->GetComponent<Slider>()->SetEnabled(false);
  const float x = part->transform()->position().x;
  body->SetSimulated(true);
  game.StepSeconds(1.5);
  EXPECT_NEAR(part->transform()->position().y, 0.25f, 0.05f);
  EXPECT_NEAR(part->transform()->position().x, x, 0.05f);
  EXPECT_TRUE(body->IsSleeping() || std::fabs(body->velocity().y) < 0.05f);
}

TEST(PhysicsBodies, DynamicBodiesWriteWorldPosesUnderRotatedMirroredParents) {
  HeadlessGame game;
  GameObject* upper = nullptr;
  GameObject* lower = nullptr;
  game.LoadScene("Chain", [&] {
    Ground();
    GameObject* figure = GameObject::Create("Figure");
    figure->transform()->SetPosition({1.0f, 1.0f, 0.0f});
    figure->transform()->SetLocalRotation(30.0f);
    figure->transform()->SetLocalScale({-1.0f, 1.0f, 1.0f});
    // Two dynamic parts, one inside the other, as ragdoll limbs are.
    upper = DynamicBox("Upper", {1.0f, 2.0f}, {0.2f, 0.6f}, figure);
    lower = DynamicBox("Lower", {1.0f, 1.4f}, {0.2f, 0.6f}, upper);
    auto* knee = lower->AddComponent<HingeJoint2D>();
    knee->SetConnectedBody(upper->GetComponent<RigidBody2D>());
    knee->SetAnchor({0.0f, 0.3f});
  });
  // Checked after every frame because writing Upper's Transform also carries its child Lower
  // along. Lower's world pose must still match its own body afterwards.
  for (int i = 0; i < 40; ++i) {
    game.StepFrames(1);
    for (GameObject* o : {upper, lower}) {
      auto* body = o->GetComponent<RigidBody2D>();
      const PhysicsPose pose = PhysicsPose::Of(*o->transform());
      ASSERT_NEAR(pose.position.x, body->position().x, 1e-3f) << o->name() << " frame " << i;
      ASSERT_NEAR(pose.position.y, body->position().y, 1e-3f) << o->name() << " frame " << i;
      // The pose angle is in radians and the body's in degrees. The remainder folds whole turns
      // away, so 359.99 and 0 count as equal.
      ASSERT_NEAR(std::remainder(pose.angle * Mathf::kRad2Deg - body->rotation(), 360.0f), 0.0f, 0.05f) << o->name();
      ASSERT_LT(pose.scale.x, 0.0f);  // the mirror stays
    }
  }
  EXPECT_LT(upper->transform()->position().y, 1.0f);  // it fell
}

TEST(PhysicsBodies, HingesHoldWithinLimitsAndLetGoWhenDisabled) {
  HeadlessGame game;
  GameObject* limited = nullptr;
  GameObject* free = nullptr;
  HingeJoint2D* limitedHinge = nullptr;
  HingeJoint2D* freeHinge = nullptr;
  game.LoadScene("Hinges", [&] {
    // The floor lies far below, so it cannot hold up a bar that its hinge has let go.
    Ground(-10.0f);
    limitedHinge = HingedBar(limited, 0.0f);
    limitedHinge->SetUseLimits(true);
    limitedHinge->SetLimits({-20.0f, 20.0f});
    GameObject* other = GameObject::Create("Other");
    other->transform()->SetPosition({3.0f, 0.0f, 0.0f});
    freeHinge = HingedBar(free, 3.0f);
    free->GetComponent<RigidBody2D>()->SetAngularDrag(10.0f);  // let the swing die down
    free->transform()->SetParent(other->transform());
  });
  // A mirrored copy of a bar whose limits only let it droop: it droops the mirrored way.
  GameObject* mirrored = nullptr;
  Instantiate([&] {
    GameObject* mirror = GameObject::Create("Mirror");
    mirror->transform()->SetPosition({6.0f, 0.0f, 0.0f});
    mirror->transform()->SetLocalScale({-1.0f, 1.0f, 1.0f});
    // The mirror turns the bar around: its anchor lands at world x = 6 and its other end at 5.
    mirrored = Box("MirroredBar", {5.5f, 3.0f}, {1.0f, 0.1f}, mirror);
    mirrored->AddComponent<RigidBody2D>();
    auto* hinge = mirrored->AddComponent<HingeJoint2D>();
    hinge->SetAnchor({-0.5f, 0.0f});
    hinge->SetUseLimits(true);
    // The limits are in the mirrored object's own sense. In world terms the bar droops
    // counter-clockwise; limits applied unmirrored would block that and keep it level.
    hinge->SetLimits({-20.0f, 0.0f});
    return mirror;
  });
  game.StepSeconds(3.0);
  const Vector3 mirroredTip = mirrored->transform()->TransformPoint({0.5f, 0.0f, 0.0f});
  // At full droop the free end is near x = 6 - cos 20° = 5.06 and y = 3 - sin 20° = 2.66.
  EXPECT_LT(mirroredTip.x, 5.2f);
  EXPECT_NEAR(mirroredTip.y, 3.0f - std::sin(20.0f * Mathf::kDeg2Rad), 0.03f);
  EXPECT_NEAR(mirrored->GetComponent<HingeJoint2D>()->jointAngle(), -20.0f, 2.0f);
  // The free bar hangs straight down from its pin; the limited one stops at -20 degrees.
  EXPECT_NEAR(BarTipDistanceFromPin(free, 3.0f), 0.0f, 0.02f);
  // The remainder lets 270 degrees pass as -90, while the joint angle below is compared without
  // folding.
  EXPECT_NEAR(std::remainder(free->transform()->rotation(), 360.0f), -90.0f, 3.0f);
  EXPECT_NEAR(freeHinge->jointAngle(), -90.0f, 3.0f);
  EXPECT_NEAR(BarTipDistanceFromPin(limited, 0.0f), 0.0f, 0.02f);
  EXPECT_NEAR(limited->transform()->rotation(), -20.0f, 2.0f);
  EXPECT_TRUE(limitedHinge->IsActing());

  // Disabled, the hinge frees the bar; enabled again it pins the bar where it is then.
  limitedHinge->SetEnabled(false);
  EXPECT_FALSE(limitedHinge->IsActing());
  game.StepSeconds(0.5);
  // Within its limits the bar's centre cannot sink below 3 - 0.5 * sin 20° = 2.83, so a height
  // under 2 shows that it was released.
  EXPECT_LT(limited->transform()->position().y, 2.0f);
  limitedHinge->SetEnabled(true);
  // Read before the next step, while the bar is still where the hinge caught it; after a step
  // there would be no starting point to compare with.
  const Vector3 pin = limited->transform()->TransformPoint({-0.5f, 0.0f, 0.0f});
  game.StepSeconds(0.5);
  const Vector3 pinLater = limited->transform()->TransformPoint({-0.5f, 0.0f, 0.0f});
  EXPECT_NEAR(pinLater.x, pin.x, 0.05f);
  EXPECT_NEAR(pinLater.y, pin.y, 0.05f);
}

TEST(PhysicsBodies, FixedJointsCarryTheirPartnerAndBreakWithIt) {
  HeadlessGame game;
  GameObject* hip = nullptr;
  GameObject* torso = nullptr;
  FixedJoint2D* weld = nullptr;
  game.LoadScene("Weld", [&] {
    Ground();
    hip = DynamicBox("Hip", {0.0f, 2.0f});
    torso = DynamicBox("Torso", {1.0f, 2.5f});
    torso->AddComponent<CapsuleCollider2D>();
    weld = torso->AddComponent<FixedJoint2D>();
    weld->SetConnectedBody(hip->GetComponent<RigidBody2D>());
  });
  // Knock them over together: the offset between them holds.
  hip->GetComponent<RigidBody2D>()->AddForce({3.0f, 2.0f}, ForceMode2D::Impulse);
  for (int i = 0; i < 45; ++i) {
    game.StepFrames(1);
    // Measured in the hip's own frame, where the starting offset is (1 - 0, 2.5 - 2) = (1, 0.5).
    // Tumbling together leaves it unchanged, while a slipping weld shows.
    const Vector3 local = hip->transform()->InverseTransformPoint(torso->transform()->position());
    ASSERT_NEAR(local.x, 1.0f, 0.03f) << i;
    ASSERT_NEAR(local.y, 0.5f, 0.03f) << i;
  }
  // A destroyed partner breaks the joint for good.
  DestroyImmediate(hip);
  game.StepFrames(2);
  EXPECT_FALSE(weld->IsActing());
  game.StepSeconds(2.0);
  EXPECT_LT(torso->transform()->position().y, 1.0f);
}

TEST(PhysicsBodies, CollidersMoveToABodyAddedLaterAndBackWhenItGoes) {
  HeadlessGame game;
  GameObject* crate = nullptr;
  GameObject* cart = nullptr;
  HookRecorder* crateHooks = nullptr;
  HookRecorder* wheelHooks = nullptr;
  game.LoadScene("Crate", [&] {
    Ground();
    crate = Box("Crate", {0.0f, 2.0f}, {0.5f, 0.5f});
    // The lid's underside, 2.3 - 0.05, meets the crate's top at 2.25, so the crate lands on its
    // own collider and not on the lid.
    Box("Lid", {0.0f, 2.3f}, {0.3f, 0.1f}, crate);
    crateHooks = crate->AddComponent<HookRecorder>();
    cart = GameObject::Create("Cart");
    GameObject* wheel = GameObject::Create("Wheel", cart);
    wheel->transform()->SetPosition({3.0f, 0.2f, 0.0f});
    // The radius equals the wheel's height above the floor, so it starts out touching and reports
    // its one collision early.
    wheel->AddComponent<CircleCollider2D>(0.2f);
    wheel->AddComponent<RigidBody2D>();
    wheelHooks = wheel->AddComponent<HookRecorder>();
  });
  game.StepSeconds(0.5);
  EXPECT_NEAR(crate->transform()->position().y, 2.0f, 1e-5f);  // static
  EXPECT_EQ(wheelHooks->Count("collision"), 1);

  auto* body = crate->AddComponent<RigidBody2D>();
  game.StepSeconds(1.5);
  EXPECT_NEAR(crate->transform()->position().y, 0.25f, 0.05f);
  EXPECT_EQ(body->attachedColliders().size(), 2u);  // the lid on the child came along
  EXPECT_EQ(crateHooks->Count("collision"), 1);

  // A body added above one that has its own colliders leaves their contacts alone.
  cart->AddComponent<RigidBody2D>()->SetBodyType(BodyType2D::Kinematic);
  game.StepSeconds(0.5);
  EXPECT_EQ(wheelHooks->Count("collision"), 1);

  // Removes the component and leaves the crate, whose colliders become static again. The body
  // pointer is dead after this.
  DestroyImmediate(body);
  crate->transform()->SetPosition({1.0f, 0.25f, 0.0f});
  game.StepSeconds(0.5);
  // At x = 0.8 the ray meets the crate, which spans 0.75 to 1.25, but misses the lid, which starts
  // at 0.85. The hit is therefore the crate's top at 0.5, at its new place.
  const RaycastHit2D hit = Physics2D::Raycast({0.8f, 3.0f}, {0, -1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.gameObject->name(), "Crate");
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
}

TEST(PhysicsBodies, SceneChangesAndResetsTakeEverythingOut) {
  HeadlessGame game;
  // Captures nothing, so the same scene can be built again after the reset.
  auto jointed = [] {
    Ground();
    GameObject* a = DynamicBox("A", {0.0f, 1.0f});
    GameObject* b = DynamicBox("B", {0.6f, 1.0f}, {0.5f, 0.5f}, a);
    b->AddComponent<HingeJoint2D>()->SetConnectedBody(a->GetComponent<RigidBody2D>());
    b->AddComponent<CapsuleCollider2D>();
  };
  game.LoadScene("First", jointed);
  game.StepFrames(10);
  // Ground has no rigid body and is not counted; the two are A and its child B.
  EXPECT_EQ(PhysicsSystem::Instance().BodyCount(), 2u);
  game.LoadScene("Second", [] { DynamicBox("Only", {0.0f, 1.0f}); });
  game.StepFrames(10);
  EXPECT_EQ(PhysicsSystem::Instance().BodyCount(), 1u);
  const RaycastHit2D hit = Physics2D::Raycast({0.0f, 3.0f}, {0, -1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.gameObject->name(), "Only");
  // Empties the physics world without a new scene being loaded. The third scene then shows that
  // bodies and joints still work afterwards.
  Engine::Reset();
  EXPECT_EQ(PhysicsSystem::Instance().BodyCount(), 0u);
  game.LoadScene("Third", jointed);
  game.StepSeconds(1.0);
  // Looked up by name because the builder keeps its pointers to itself.
  EXPECT_NEAR(GameObject::Find("A")->transform()->position().y, 0.25f, 0.1f);
}
