/*
 * Plays the menu's shooting showcase headless and measures it: the rhythm of the shots, range and
 * aim, the fall and removal of a dummy, cover, the cap on dummies and how often parts tear off.
 * Each test calls Build before it touches the shooter or the spawner, since both pointers are null
 * until then. Where one side would disturb a measurement, the test destroys that side and places
 * its own target or dummy. Time passes only as the test steps the game, so waits are given in game
 * seconds and tolerances follow from the frame length.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/battle/Enemy.h"
#include "game/battle/EnemyController.h"
#include "game/battle/EnemyHelth.h"
#include "game/battle/EnemySpawner.h"
#include "game/foundation/EventKey.h"
#include "game/foundation/MyEventSystem.h"
#include "game/items/Inventory.h"
#include "game/showcase/MenuEnemySpawner.h"
#include "game/showcase/MenuPlayer.h"
#include "game/showcase/MenuShowcase.h"
#include "game/showcase/ONMENUEnemy.h"
#include "tests/support/HeadlessGame.h"

namespace {
constexpr int kGroundLayer = 8;

// The showcase as the menu has it: its own scene "Menu" (the dummies walk to "ZALUPA" there).
class MenuShowcaseTest : public ::testing::Test {
 protected:
  // Called from each test's body and not from a SetUp, so that a test can change the frame length
  // before the scene loads.
  void Build() {
    game.LoadScene("Menu", [] {
      GameObject* camera = GameObject::Create("Main Camera");
      camera->SetTag("MainCamera");
      camera->transform()->SetPosition({0.0f, 0.0f, -10.0f});
      camera->AddComponent<Camera>();
      GameObject::Create("EventSystem")->AddComponent<MyEventSystem>();
      MenuShowcase::Build();
    });
    shooter = World::FindObjectOfType<MenuPlayer>();
    spawner = World::FindObjectOfType<MenuEnemySpawner>();
    ASSERT_NE(shooter, nullptr);
    ASSERT_NE(spawner, nullptr);
    // The fixture itself is the receiver, and all five events feed one counter. AttackWall and
    // AttackPlayer carry an int, so they need the typed form of StartListening.
    MyEventSystem::ListenerId id;
    id.receiver = this;
    for (EventKey key : {EventKey::StageComplete, EventKey::FallingWalls, EventKey::DestroyAllEnemies}) {
      MyEventSystem::StartListening(key, id, [this] { ++busEvents; });
    }
    MyEventSystem::StartListening<int>(EventKey::AttackWall, id, [this](const int&) { ++busEvents; });
    MyEventSystem::StartListening<int>(EventKey::AttackPlayer, id, [this](const int&) { ++busEvents; });
  }
  // A still stand-in for a dummy, its first child the point aimed at: the shooter's view of it.
  GameObject* Stake(Vector2 at) {
    // The EnemyController is what makes the stake a target. It has no ONMENUEnemy, so Dummies()
    // does not count it, and the child at local zero puts the point aimed at exactly on the given
    // position.
    GameObject* o = GameObject::Create("Stake");
    o->transform()->SetPosition({at.x, at.y, 0.0f});
    o->AddComponent<EnemyController>();
    GameObject::Create("Aim", o)->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
    return o;
  }
  // Steps frame by frame, noting the game time of every shot.
  std::vector<double> Shots(double seconds) {
    std::vector<double> at;
    const double end = Time::timeAsDouble + seconds;
    while (Time::timeAsDouble < end) {
      const int before = shooter->shotsFired;
      game.StepFrames(1);
      // Shots are noticed after the frame has run, so each time is exact only to one frame; two
      // shots in the same frame would get the same time.
      for (int i = before; i < shooter->shotsFired; ++i) at.push_back(Time::timeAsDouble);
    }
    return at;
  }
  static int Dummies() { return static_cast<int>(World::FindObjectsOfType<ONMENUEnemy>().size()); }

  HeadlessGame game;
  MenuPlayer* shooter = nullptr;
  MenuEnemySpawner* spawner = nullptr;
  int busEvents = 0;
};

TEST_F(MenuShowcaseTest, OneShotThenAReloadThenElevenShotsAMagazine) {
  // Short frames keep the gaps readable: the 0.006 tolerance below is just over one frame and
  // 0.011 just over two.
  game.frameSeconds = 0.005;
  Build();
  DestroyImmediate(spawner->gameObject());
  const Vector3 aim = shooter->AimPoint->transform()->position();
  Stake({aim.x + 5.0f, aim.y});
  // Long enough for fourteen shots: a reload of 1.0, ten gaps of at most 0.25, another reload and
  // one more gap make 4.75 seconds, which leaves 0.75 for the first shot.
  const std::vector<double> shots = Shots(5.5);
  ASSERT_GE(shots.size(), 14u);
  // The magazine starts empty: the first shot is followed by the reload of one second.
  EXPECT_NEAR(shots[1] - shots[0], 1.0, 0.011);
  // The ten gaps between shots[1] and shots[11], the eleven shots of one full magazine.
  for (std::size_t i = 2; i <= 11; ++i) {
    const double gap = shots[i] - shots[i - 1];
    EXPECT_GE(gap, 0.21 - 0.006) << "shot " << i;
    EXPECT_LE(gap, 0.25 + 0.006) << "shot " << i;
  }
  EXPECT_NEAR(shots[12] - shots[11], 1.0, 0.011) << "after the eleventh shot of a magazine: the reload";
  EXPECT_LE(shots[13] - shots[12], 0.25 + 0.006);
}

TEST_F(MenuShowcaseTest, ShootsOnlyWithinRangeAndKeepsAimingAtTheLastPlace) {
  Build();
  DestroyImmediate(spawner->gameObject());
  game.StepSeconds(1.0);
  EXPECT_EQ(shooter->shotsFired, 0) << "nothing seen yet: nothing aimed at";
  const Vector3 aim = shooter->AimPoint->transform()->position();
  GameObject* far = Stake({aim.x + 6.1f, aim.y});
  game.StepSeconds(1.0);
  EXPECT_EQ(shooter->shotsFired, 0) << "6.1 away is out of range";
  DestroyImmediate(far);
  GameObject* near = Stake({aim.x + 4.0f, aim.y + 1.0f});
  // Only one shot fits in here, because the reload of one second follows the first shot.
  game.StepSeconds(0.2);
  EXPECT_EQ(shooter->shotsFired, 1);
  // The stake is 4 to the side and 1 up, and atan(1/4) is 14.04 degrees.
  EXPECT_NEAR(shooter->angle, 14.04f, 0.05f) << "the weapon turns toward it";
  DestroyImmediate(near);
  game.StepSeconds(3.0);
  EXPECT_GT(shooter->shotsFired, 5) << "gone, its place is still shot at";
  EXPECT_NEAR(shooter->Target.x, aim.x + 4.0f, 1e-4f);
}

TEST_F(MenuShowcaseTest, AShotDummyFallsApartAndIsGoneTwoSecondsLater) {
  Build();
  game.StepFrames(1);
  ASSERT_EQ(Dummies(), 1) << "the first dummy comes at once";
  ONMENUEnemy* dummy = World::FindObjectOfType<ONMENUEnemy>();
  // Held as a Ref because the object is asked about after its removal, when a plain pointer could
  // no longer be used.
  const Ref<GameObject> first = dummy->gameObject();
  EXPECT_EQ(dummy->GetComponent<Enemy>(), nullptr) << "a dummy has no hit points or drops";
  EXPECT_EQ(dummy->GetComponent<EnemyHelth>(), nullptr);
  const float startX = first->transform()->position().x;
  double downAt = 0.0;
  // A downAt of 0.0 means not hit yet, so the loop ends on the frame of the knock-down or gives up
  // after 360 frames.
  for (int frame = 0; frame < 30 * 12 && downAt == 0.0; ++frame) {
    game.StepFrames(1);
    if (dummy->KnockedDown()) downAt = Time::timeAsDouble;
  }
  ASSERT_GT(downAt, 0.0) << "walking in, it is shot";
  EXPECT_LT(first->transform()->position().x, startX) << "it walked toward the shooter";
  EXPECT_EQ(dummy->GetComponent<EnemyController>(), nullptr) << "down, it is no longer aimed at";
  EXPECT_EQ(first->layer(), ONMENUEnemy::kRagdollLayer);
  for (const RigidBody2D* b : first->GetComponentsInChildren<RigidBody2D>()) {
    EXPECT_EQ(b->bodyType(), BodyType2D::Dynamic) << b->gameObject()->name();
    EXPECT_TRUE(b->simulated()) << b->gameObject()->name();
  }
  // The two steps bracket the removal: still there after 1.8 seconds, gone after 2.1.
  game.StepSeconds(1.8);
  EXPECT_TRUE(first.IsAlive());
  game.StepSeconds(0.3);
  EXPECT_FALSE(first.IsAlive()) << "removed two seconds after the hit";
  EXPECT_EQ(busEvents, 0);
}

TEST_F(MenuShowcaseTest, AShotStoppedByTheGroundOrAWallHarmsNoDummy) {
  Build();
  DestroyImmediate(spawner->gameObject());
  const Vector3 aim = shooter->AimPoint->transform()->position();
  GameObject* wall = GameObject::Create("Wall");
  wall->SetLayer(kGroundLayer);
  // Halfway between the aim point and the dummy, and 1.5 tall to either side of the aim height, so
  // it covers the line of fire.
  wall->transform()->SetPosition({aim.x + 2.0f, aim.y, 0.0f});
  wall->AddComponent<BoxCollider2D>(Vector2{0.2f, 3.0f});
  GameObject* dummy = spawner->prefab.Instantiate(Vector3{aim.x + 4.0f, -1.0f, 0.0f}, 0.0f);
  ASSERT_NE(dummy, nullptr);
  dummy->GetComponent<EnemyController>()->SetEnabled(false);  // it stays behind the wall
  game.StepSeconds(3.0);
  // Proves that shots were really fired; without it the test would also pass with a shooter that
  // never saw the dummy.
  EXPECT_GT(shooter->shotsFired, 3);
  EXPECT_FALSE(dummy->GetComponent<ONMENUEnemy>()->KnockedDown());
}

TEST_F(MenuShowcaseTest, LeftAloneForAnHourTheMenuHoldsFiveDummiesAndTheGameIsUntouched) {
  Build();
  const int coins = Inventory::GetAllCoins();
  const int displayed = EnemySpawner::DisplayedEnemyCount;
  // Without the shooter every dummy walks to the point and stays there: the cap is all that holds them.
  DestroyImmediate(shooter->gameObject());
  game.StepSeconds(60.0);
  EXPECT_EQ(Dummies(), 5);
  EXPECT_EQ(spawner->Alive(), 5);
  const GameObject* goal = GameObject::Find("ZALUPA");
  ASSERT_NE(goal, nullptr);
  for (const ONMENUEnemy* d : World::FindObjectsOfType<ONMENUEnemy>()) {
    // A walker stops within kReach of the goal and not on it, so the distance allowed is that
    // reach plus a small margin.
    EXPECT_NEAR(d->transform()->position().x, goal->transform()->position().x, EnemyController::kReach + 0.05f);
  }
  EXPECT_EQ(busEvents, 0) << "a dummy at its point strikes nothing";

  // One knocked down and removed: the next comes with the spawner's next beat.
  World::FindObjectOfType<ONMENUEnemy>()->Damage();
  // Just past the two seconds a knocked-down dummy stays, and before the spawner has filled the
  // free place.
  game.StepSeconds(2.2);
  EXPECT_EQ(Dummies(), 4);
  game.StepSeconds(5.0);
  EXPECT_EQ(Dummies(), 5);
  EXPECT_EQ(Inventory::GetAllCoins(), coins);
  EXPECT_EQ(EnemySpawner::DisplayedEnemyCount, displayed);
}

TEST_F(MenuShowcaseTest, DetachablePartsTearOffThreeTimesInTen) {
  Build();
  DestroyImmediate(spawner->gameObject());
  DestroyImmediate(shooter->gameObject());
  int torn = 0;
  int tagged = 0;
  for (int i = 0; i < 40; ++i) {
    GameObject* d = spawner->prefab.Instantiate(Vector3{static_cast<float>(i) * 0.3f - 6.0f, -1.0f, 0.0f}, 0.0f);
    std::vector<GameObject*> loose;
    for (const HingeJoint2D* h : d->GetComponentsInChildren<HingeJoint2D>()) {
      // The parts are collected before the hit, since a torn part loses its hinge and a search by
      // hinge afterwards would miss it.
      if (h->gameObject()->CompareTag("DETACHABLE")) loose.push_back(h->gameObject());
    }
    d->GetComponent<ONMENUEnemy>()->Damage();
    for (GameObject* part : loose) {
      ++tagged;
      if (part->GetComponent<HingeJoint2D>() == nullptr) ++torn;
    }
  }
  ASSERT_EQ(tagged, 40 * 5);
  // Of 200 parts about 60 should tear off; the tolerance accepts 40 to 80.
  EXPECT_NEAR(static_cast<double>(torn) / tagged, 0.3, 0.1);
}
}  // namespace
