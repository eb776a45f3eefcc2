#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "tests/engine/physics/PhysicsTestKit.h"
#include "tests/support/HeadlessGame.h"

using namespace physics_test;

namespace {
// A two-part figure (a torso and a hinged arm) dropped from `height` above the ground onto
// its side, both parts resting by the rule unless told otherwise.
struct Figure {
  RigidBody2D* torso = nullptr;
  RigidBody2D* arm = nullptr;
  HingeJoint2D* hinge = nullptr;
};

Figure DropFigure(float x, float height, bool armRests = true) {
  Figure f;
  GameObject* torso = DynamicBox("Torso", {x, 0.05f + height}, {0.6f, 0.1f});
  GameObject* arm = DynamicBox("Arm", {x + 0.55f, 0.05f + height}, {0.5f, 0.08f});
  f.torso = torso->GetComponent<RigidBody2D>();
  f.arm = arm->GetComponent<RigidBody2D>();
  f.hinge = arm->AddComponent<HingeJoint2D>();
  f.hinge->SetConnectedBody(f.torso);
  f.hinge->SetAnchor({-0.25f, 0.0f});
  f.torso->SetRestRule(RestRule2D{});
  if (armRests) f.arm->SetRestRule(RestRule2D{});
  return f;
}

Vector2 Where(const RigidBody2D* b) {
  const Vector3 p = b->transform()->position();
  return {p.x, p.y};
}

// Steps a frame at a time until the figure's torso is frozen; the seconds it took (-1: never
// within `limit`), and the largest move of either part's Transform in a frame that ended with
// a part asleep or frozen (the rule must not be seen to act).
struct Settling {
  double seconds = -1.0;
  float jump = 0.0f;
};
Settling StepUntilFrozen(HeadlessGame& game, const Figure& f, double limit) {
  Settling s;
  const double start = Time::timeAsDouble;
  Vector2 torso = Where(f.torso);
  Vector2 arm = Where(f.arm);
  while (Time::timeAsDouble - start < limit) {
    game.StepFrames(1);
    const float moved = std::max(Vector2::Distance(torso, Where(f.torso)), Vector2::Distance(arm, Where(f.arm)));
    if (f.torso->IsSleeping() || f.arm->IsSleeping()) s.jump = std::max(s.jump, moved);
    torso = Where(f.torso);
    arm = Where(f.arm);
    if (f.torso->IsFrozen()) {
      s.seconds = Time::timeAsDouble - start;
      return s;
    }
  }
  return s;
}
}  // namespace

TEST(PhysicsRest, AGroupAtRestSleepsThenFreezesTogetherUnseen) {
  struct Case {
    const char* name;
    bool armRests;      // the arm has a rule of its own
    bool heldByDriven;  // the torso hangs from a kinematic body that keeps moving
    bool frozen;        // frozen within 4 s
  };
  const Case cases[] = {
      {"both parts rest by the rule", true, false, true},
      {"one part without a rule keeps the group awake", false, false, false},
      {"a part held by a driven body never rests", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessGame game;
    game.frameSeconds = 0.02;
    Figure f;
    RigidBody2D* driver = nullptr;
    game.LoadScene("Rest", [&] {
      Ground();
      f = DropFigure(0.0f, 0.3f, c.armRests);
      if (c.heldByDriven) {
        driver = DynamicBox("Driver", {-0.3f, 0.35f}, {0.05f, 0.05f})->GetComponent<RigidBody2D>();
        driver->SetBodyType(BodyType2D::Kinematic);
        driver->SetVelocity({0.3f, 0.0f});
        auto* pin = f.torso->gameObject()->AddComponent<HingeJoint2D>();
        pin->SetConnectedBody(driver);
        pin->SetAnchor({-0.3f, 0.0f});
      }
    });
    const Settling s = StepUntilFrozen(game, f, 4.0);
    EXPECT_EQ(s.seconds >= 0.0, c.frozen) << s.seconds;
    if (!c.frozen) continue;
    // A second and a half of rest (0.5 s slow, 0.5 s asleep) after the fall of about half a second.
    EXPECT_LT(s.seconds, 2.5);
    EXPECT_TRUE(f.arm->IsFrozen()) << "the group freezes as one";
    EXPECT_TRUE(f.torso->IsSleeping());
    EXPECT_LT(s.jump, 0.0012f) << "no jump as the figure falls asleep or freezes";
    const Vector2 torso = Where(f.torso);
    const Vector2 arm = Where(f.arm);
    game.StepSeconds(3.0);
    EXPECT_TRUE(f.torso->IsFrozen()) << "nothing acted on it, so it stays frozen";
    EXPECT_EQ(Where(f.torso).x, torso.x);
    EXPECT_EQ(Where(f.torso).y, torso.y);
    EXPECT_EQ(Where(f.arm).x, arm.x);
    EXPECT_EQ(Where(f.arm).y, arm.y);
  }
}

TEST(PhysicsRest, AnythingActingOnAFrozenGroupWakesAllOfIt) {
  struct Case {
    const char* name;
    std::function<void(const Figure&)> act;
    bool still;  // the group only wakes, and must not be seen to move
  };
  const Case cases[] = {
      {"an impulse",
       [](const Figure& f) {
         f.arm->AddForce({0.0f, 1.0f}, ForceMode2D::Impulse);
       },
       false},
      {"a force",
       [](const Figure& f) {
         f.torso->AddForce({0.0f, 200.0f});
       },
       false},
      {"a torque", [](const Figure& f) { f.arm->AddTorque(5.0f, ForceMode2D::Impulse); }, false},
      {"a velocity",
       [](const Figure& f) {
         f.torso->SetVelocity({0.0f, 2.0f});
       },
       false},
      {"a wake-up call", [](const Figure& f) { f.arm->WakeUp(); }, true},
      {"a move of its Transform",
       [](const Figure& f) {
         f.torso->transform()->SetPosition(f.torso->transform()->position() + Vector3{0, 0.5f, 0});
       },
       false},
      {"a broken joint", [](const Figure& f) { f.hinge->SetEnabled(false); }, false},
      {"a box falling on it",
       [](const Figure& f) {
         const Vector3 at = f.arm->transform()->position();
         DynamicBox("Falling", {at.x, at.y + 0.3f}, {0.1f, 0.1f});
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessGame game;
    game.frameSeconds = 0.02;
    Figure f;
    game.LoadScene("Rest", [&] {
      Ground();
      f = DropFigure(0.0f, 0.3f);
    });
    ASSERT_GE(StepUntilFrozen(game, f, 4.0).seconds, 0.0);
    const Vector2 torso = Where(f.torso);
    const Vector2 arm = Where(f.arm);
    c.act(f);
    game.StepFrames(1);
    if (c.still) {
      EXPECT_FALSE(f.torso->IsFrozen());
      EXPECT_FALSE(f.arm->IsFrozen());
      game.StepFrames(5);
      const float moved = std::max(Vector2::Distance(torso, Where(f.torso)), Vector2::Distance(arm, Where(f.arm)));
      EXPECT_LT(moved, 0.0012f) << "woken at rest, it does not jump";
    } else {
      game.StepFrames(20);  // the falling box lands after about a quarter of a second
      EXPECT_FALSE(f.torso->IsFrozen());
      EXPECT_FALSE(f.arm->IsFrozen());
      EXPECT_GT(Vector2::Distance(torso, Where(f.torso)) + Vector2::Distance(arm, Where(f.arm)), 1e-3f);
    }
    // Once nothing acts any more it comes to rest again.
    EXPECT_GE(StepUntilFrozen(game, f, 6.0).seconds, 0.0);
  }
}

TEST(PhysicsRest, AFrozenGroupStaysPutUnderAMovingParent) {
  HeadlessGame game;
  game.frameSeconds = 0.02;
  Figure f;
  RigidBody2D* carrier = nullptr;
  game.LoadScene("Rest", [&] {
    Ground();
    f = DropFigure(0.0f, 0.3f);
    // The figure's parts are children of a body that drifts away, as a corpse's limbs are
    // children of the part they were torn from.
    GameObject* holder = GameObject::Create("Carrier");
    holder->transform()->SetPosition({0.0f, 2.0f, 0.0f});
    carrier = holder->AddComponent<RigidBody2D>();
    carrier->SetBodyType(BodyType2D::Kinematic);
    f.torso->transform()->SetParent(holder->transform());
    f.arm->transform()->SetParent(holder->transform());
  });
  carrier->SetVelocity({0.5f, 0.2f});
  ASSERT_GE(StepUntilFrozen(game, f, 4.0).seconds, 0.0);
  const Vector2 torso = Where(f.torso);
  const Vector2 arm = Where(f.arm);
  game.StepSeconds(1.0);
  EXPECT_TRUE(f.torso->IsFrozen());
  EXPECT_TRUE(f.arm->IsFrozen());
  EXPECT_LT(Vector2::Distance(torso, Where(f.torso)), 1e-4f);
  EXPECT_LT(Vector2::Distance(arm, Where(f.arm)), 1e-4f);
}

TEST(PhysicsRest, RollingDragStopsARollingBallOnTheGroundOnly) {
  struct Case {
    float drag;
    bool onGround;
    bool stops;  // slower than 0.05 m/s within 2 s
  };
  const Case cases[] = {{0.0f, true, false}, {12.0f, true, true}, {12.0f, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "drag " << c.drag << (c.onGround ? " on the ground" : " in the air"));
    HeadlessGame game;
    game.frameSeconds = 0.02;
    RigidBody2D* ball = nullptr;
    game.LoadScene("Roll", [&] {
      if (c.onGround) Ground();
      GameObject* o = GameObject::Create("Ball");
      o->transform()->SetPosition({0.0f, 0.1f, 0.0f});
      o->AddComponent<CircleCollider2D>(0.1f);
      ball = o->AddComponent<RigidBody2D>();
      ball->SetAngularDrag(0.8f);
      ball->SetRollingDrag(c.drag);
    });
    if (!c.onGround) Physics2D::SetGravity({0.0f, 0.0f});
    ball->SetAngularVelocity(-400.0f);  // degrees a second: about 0.7 m/s rolling
    ball->SetVelocity({0.7f, 0.0f});
    game.StepSeconds(2.0);
    const bool still = std::fabs(ball->angularVelocity()) < 3.0f && ball->velocity().Magnitude() < 0.05f;
    EXPECT_EQ(still, c.stops) << ball->velocity().Magnitude() << " m/s, " << ball->angularVelocity() << " deg/s";
  }
}

TEST(PhysicsRest, TheSameFallComesToRestTheSameWay) {
  auto fall = [] {
    HeadlessGame game;
    game.frameSeconds = 0.02;
    std::vector<Figure> figures;
    game.LoadScene("Rest", [&] {
      Ground();
      for (int i = 0; i < 4; ++i) figures.push_back(DropFigure(1.5f * static_cast<float>(i), 0.2f + 0.3f * i));
      figures[1].arm->AddForce({0.5f, 0.5f}, ForceMode2D::Impulse);
    });
    std::string trace;
    for (int frame = 0; frame < 150; ++frame) {
      game.StepFrames(1);
      for (const Figure& f : figures) {
        trace += f.torso->IsFrozen() ? 'F' : (f.torso->IsSleeping() ? 's' : 'a');
      }
    }
    for (const Figure& f : figures) {
      for (const RigidBody2D* b : {f.torso, f.arm}) {
        trace += " " + std::to_string(Where(b).x) + "," + std::to_string(Where(b).y);
      }
    }
    return trace;
  };
  const std::string first = fall();
  EXPECT_EQ(first, fall());
  EXPECT_NE(first.find('F'), std::string::npos) << "the figures froze in the run";
}
