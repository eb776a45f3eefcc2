/*
 * Plays the tester's keys into the battle and checks which of them act, for two scenes with and
 * without the debug flag. Each pass sets the process-wide switches, loads the scene, places one
 * enemy near the goal and one further off, then taps H, A and K in turn. K comes last because it
 * kills the enemies that the H check needs alive.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/debug/DebugHelper.h"
#include "game/ui/UI.h"
#include "tests/game/battle/BattleFixture.h"

namespace {

class BattleTesterKeysTest : public BattleFixture {
 protected:
  // Both flags are static and outlive the fixture, so they are put back for the tests that follow.
  ~BattleTesterKeysTest() override {
    DebugHelper::Activated = false;
    HoldvaneGameManager::AutoShooting = false;
  }
  // An enemy of hp hit points, distance in front of the point enemies walk to.
  Enemy* Place(float distance, int hp) {
    // The enemy does not come from the spawner, so it is added to the manager's list by hand. Its
    // hit points are set after a frame, once it has had its first update.
    const Vector3 goal = gm()->FirstTarget->transform()->position();
    GameObject* made = Resources::Load("Enemies/Enemy").Instantiate(goal + Vector3{distance, 0.0f, 0.0f}, 0.0f);
    Enemy* enemy = made->GetComponent<Enemy>();
    gm()->Enemies.push_back(enemy);
    game.StepFrames(1);
    enemy->helth->SetHP(hp);
    return enemy;
  }
  // The press begins 0.02 seconds from now and lasts 0.05, so the 0.15 stepped here covers both
  // press and release.
  void Tap(KeyCode key) {
    Input::Play(InputScript().KeyTap(Time::realtimeAsDouble + 0.02, key, 0.05));
    game.StepSeconds(0.15);
  }
  Toggle* AutoAimSwitch() const {
    UI* hud = gm()->uI.As<UI>();
    return hud != nullptr ? hud->AutoAim.Get() : nullptr;
  }
};

// K, H and A are a tester's: the battle answers them only with --debug, the test scene always.
// Where A works it moves the HUD's switch, so the switch never shows a stale state.
TEST_F(BattleTesterKeysTest, TheKeysWorkOnlyWithDebugOrInTheTestScene) {
  struct Case {
    const char* scene;
    bool debug;
    bool keysWork;
  };
  for (const Case& c : {Case{"Holdvane", false, false}, Case{"Holdvane", true, true}, Case{"TestScene", false, true},
                        Case{"TestScene", true, true}}) {
    SCOPED_TRACE(std::string(c.scene) + (c.debug ? " with --debug" : " without --debug"));
    DebugHelper::Activated = c.debug;
    HoldvaneGameManager::AutoShooting = false;
    ASSERT_TRUE(SceneManager::LoadSceneNow(c.scene));
    game.StepFrames(2);
    EXPECT_EQ(GameObject::Find("Tester keys") != nullptr, c.keysWork);
    ASSERT_NE(AutoAimSwitch(), nullptr);

    Enemy* near = Place(1.0f, 100);
    Enemy* far = Place(2.5f, 100);
    // Held as Ref because the enemies may be gone from the scene by the time K's result is read.
    const Ref<EnemyHelth> nearHealth = near->helth;
    const Ref<EnemyHelth> farHealth = far->helth;
    // H takes 10 points from the enemy at distance 1.0 and none from the one at 2.5.
    Tap(KeyCode::H);
    EXPECT_EQ(nearHealth->hp, c.keysWork ? 90 : 100);
    EXPECT_EQ(farHealth->hp, 100);

    Tap(KeyCode::A);
    EXPECT_EQ(HoldvaneGameManager::AutoShooting, c.keysWork);
    EXPECT_EQ(AutoAimSwitch()->isOn(), HoldvaneGameManager::AutoShooting) << "the switch shows the state";
    Tap(KeyCode::A);
    EXPECT_FALSE(HoldvaneGameManager::AutoShooting);
    EXPECT_FALSE(AutoAimSwitch()->isOn());

    Tap(KeyCode::K);
    EXPECT_EQ(nearHealth->isDeath, c.keysWork);
    EXPECT_EQ(farHealth->isDeath, c.keysWork);
  }
}

}  // namespace
