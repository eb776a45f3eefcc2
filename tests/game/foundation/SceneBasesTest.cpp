/*
 * Checks objects that must exist once: singletons, the object kept across scene loads, and the
 * battle's game manager. The scenes are built by small lambdas, and stepping frames then lets
 * start steps and pending loads run. A surplus singleton is destroyed, whereas a second game
 * manager is only reported and keeps running. The last test checks the camera's lens size for a
 * range of screen shapes.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/battle/BattleRefs.h"
#include "game/battle/HoldvaneGameManager.h"
#include "game/battle/Player.h"
#include "game/foundation/DontDestroy.h"
#include "game/foundation/GameCameraLink.h"
#include "game/foundation/Singleton.h"
#include "game/foundation/UpdateTimerTime.h"
#include "tests/support/HeadlessGame.h"

namespace {
// The counters live outside the components because a duplicate is gone before the test could ask
// it. They are shared, so the test resets them before loading.
int awakeCount = 0;
int otherCreates = 0;

class Service : public Singleton<Service> {
 protected:
  void AwakeSingleton() override { ++awakeCount; }
};
class Sibling : public Component {
 protected:
  void OnCreate() override { ++otherCreates; }
};

TEST(SingletonTest, SecondCopyIsGoneBeforeItsOtherCreationCode) {
  HeadlessGame game;
  awakeCount = otherCreates = 0;
  game.LoadScene("S", [] {
    GameObject* first = GameObject::Create("first");
    first->AddComponent<Service>();
    GameObject* second = GameObject::Create("second");
    second->AddComponent<Service>();
    // Added after the duplicate Service, whose object is already on its way out, so this OnCreate
    // must not run.
    second->AddComponent<Sibling>();
  });
  EXPECT_EQ(awakeCount, 1);
  EXPECT_EQ(otherCreates, 0);
  EXPECT_EQ(GameObject::Find("second"), nullptr);
  EXPECT_EQ(Service::I()->gameObject()->name(), "first");
}

TEST(SingletonTest, DontDestroySurvivesLoadsAndLaterCopiesDestroyThemselves) {
  HeadlessGame game;
  auto build = [] { GameObject::Create("Keep")->AddComponent<DontDestroy>(); };
  game.LoadScene("A", build);
  DontDestroy* keep = DontDestroy::I();
  // Scene B uses the same builder and so brings its own copy, which must give way to the one kept
  // from A.
  SceneManager::RegisterScene("B", build);
  SceneManager::LoadScene("B");
  game.StepFrames(1);
  EXPECT_EQ(DontDestroy::I(), keep);
  EXPECT_EQ(keep->gameObject()->scene(), SceneManager::KeepScene());
  game.StepFrames(44);  // past the end of the second half-second period
  EXPECT_NEAR(UpdateTimerTime::TimeSinceStartup, Time::realtimeSinceStartup, 1e-6f);
  EXPECT_EQ(UpdateTimerTime::CurrentFps, 30) << "the clock is driven every frame";
  EXPECT_FLOAT_EQ(UpdateTimerTime::TimeWithoutDropItem, 0.0f) << "no battle manager: the drop clock stands still";
}

TEST(GMTest, FirstManagerRegistersSecondIsReportedAndStartStepRuns) {
  HeadlessGame game;
  ConsoleCapture capture;
  game.LoadScene("Battle", [] {
    GameObject::Create("Player")->AddComponent<Player>();
    GameObject::Create("GM1")->AddComponent<HoldvaneGameManager>();
    GameObject::Create("GM2")->AddComponent<HoldvaneGameManager>();
  });
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "Два гма"));
  EXPECT_EQ(HoldvaneGameManager::instance()->gameObject()->name(), "GM1");
  EXPECT_EQ(BattleRefs::HoldvaneGM.Get(), HoldvaneGameManager::instance());
  game.StepFrames(1);
  EXPECT_EQ(HoldvaneGameManager::instance()->player.Get(), Player::I());
  // The duplicate manager is not destroyed: GM1 stays registered, yet GM2 runs its start step too,
  // hence two.
  EXPECT_EQ(Player::I()->initCount, 2) << "each manager's start step initialises the player";
  EXPECT_FLOAT_EQ(GameCameraLink::LastLensSize(), 1.9f) << "16:9 is just under 1.78";

  SceneManager::RegisterScene("Menu", [] {});
  SceneManager::LoadScene("Menu");
  game.StepFrames(1);
  EXPECT_FALSE(BattleRefs::HoldvaneGM.IsAlive()) << "after leaving the battle the reference reads as gone";
}

TEST(GMTest, LensSizeByAspect) {
  struct Case {
    double aspect;
    float size;
  };
  // The size does not simply fall as the screen widens: 2.5 at 1.39, 1.7 at 1.4, 1.9 at 1.5 and
  // 1.6, then 1.7 again from 1.78. A 16:9 screen is 1.7778 and so still gets 1.9.
  for (const Case c : {Case{1.39, 2.5f}, Case{1.4, 1.7f}, Case{1.5, 1.9f}, Case{1.6, 1.9f}, Case{1.78, 1.7f},
                       Case{2.33, 1.7f}, Case{1.3333, 2.5f}}) {
    EXPECT_FLOAT_EQ(GMBase::LensSizeForAspect(c.aspect), c.size) << c.aspect;
  }
}
}  // namespace
