#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/battle/Enemy.h"
#include "game/foundation/GameEvents.h"
#include "game/foundation/HitEventArgs.h"
#include "game/foundation/Log.h"
#include "game/foundation/MyEventSystem.h"
#include "game/foundation/UIEvents.h"
#include "tests/support/HeadlessGame.h"

namespace {
struct Listener : Component {
  std::vector<std::string> got;
  void OnStage() { got.push_back("stage"); }
  void OnDamage(int d) { got.push_back("int " + std::to_string(d)); }
  void OnFlag(bool b) { got.push_back(b ? "bool true" : "bool false"); }
  void OnPanel(UIEvents e) { got.push_back("panel " + std::to_string(static_cast<int>(e))); }
  void AddsAnother() {
    got.push_back("adder");
    MyEventSystem::StartListening(EventKey::StageComplete, this, &Listener::OnStage);
  }
};

class EventBusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetSink([this](Log::Level, const std::string& text) { infos.push_back(text); });
    game.LoadScene("Bus", [this] {
      GameObject::Create("EventSystem")->AddComponent<MyEventSystem>();
      listener = GameObject::Create("listener")->AddComponent<Listener>();
    });
  }
  void TearDown() override { Log::SetSink(nullptr); }
  HeadlessGame game;
  Listener* listener = nullptr;
  std::vector<std::string> infos;
};

TEST_F(EventBusTest, DuplicatesAreCalledTwiceAndOneUnsubscribeRemovesBoth) {
  MyEventSystem::StartListening(EventKey::StageComplete, listener, &Listener::OnStage);
  MyEventSystem::StartListening(EventKey::StageComplete, listener, &Listener::OnStage);
  MyEventSystem::TriggerEvent(EventKey::StageComplete);
  EXPECT_EQ(listener->got, (std::vector<std::string>{"stage", "stage"}));
  MyEventSystem::StopListening(EventKey::StageComplete, listener, &Listener::OnStage);
  listener->got.clear();
  MyEventSystem::TriggerEvent(EventKey::StageComplete);
  EXPECT_TRUE(listener->got.empty());
  EXPECT_TRUE(infos.empty()) << "a key that once had listeners reports nothing";
}

TEST_F(EventBusTest, TypedListenersAreCalledOnlyForTheirTypeAndSidesAreIndependent) {
  MyEventSystem::StartListening(EventKey::PlayerDeath, listener, &Listener::OnFlag);
  MyEventSystem::StartListening(EventKey::PlayerDeath, listener, &Listener::OnDamage);
  MyEventSystem::StartListening(EventKey::ShowEventPanel, listener, &Listener::OnPanel);
  MyEventSystem::TriggerEvent(EventKey::PlayerDeath, 5);
  MyEventSystem::TriggerEvent(EventKey::ShowEventPanel, UIEvents::LevelUp);
  MyEventSystem::TriggerEvent(EventKey::ShowEventPanel, 1.5f);  // no float list: silently nothing
  EXPECT_EQ(listener->got, (std::vector<std::string>{"int 5", "panel 2"}));
  EXPECT_TRUE(infos.empty());
  MyEventSystem::TriggerEvent(EventKey::PlayerDeath);  // the untyped side never subscribed
  ASSERT_EQ(infos.size(), 1u);
  EXPECT_EQ(infos[0], "Ну ты мудила, вызвал событие, а подписчиков на него нет...PlayerDeath");
  MyEventSystem::TriggerEvent(EventKey::AttackWall, 3);
  EXPECT_EQ(infos.back(), "Ну ты еблан, нет же подписчиков на событие - AttackWall");
}

TEST_F(EventBusTest, ChangesDuringATriggerApplyFromTheNextOne) {
  MyEventSystem::StartListening(EventKey::StageComplete, listener, &Listener::AddsAnother);
  MyEventSystem::TriggerEvent(EventKey::StageComplete);
  EXPECT_EQ(listener->got, (std::vector<std::string>{"adder"}));
  listener->got.clear();
  MyEventSystem::TriggerEvent(EventKey::StageComplete);
  EXPECT_EQ(listener->got, (std::vector<std::string>{"adder", "stage"}));
}

TEST_F(EventBusTest, NoBusIsAnErrorAndStopListeningNeverSearches) {
  MyEventSystem::StartListening(EventKey::StageComplete, listener, &Listener::OnStage);
  SceneManager::RegisterScene("NoBus", [] { GameObject::Create("nothing"); });
  SceneManager::LoadScene("NoBus");
  ConsoleCapture capture;
  game.StepFrames(1);
  Listener stray;
  MyEventSystem::StopListening(EventKey::StageComplete, &stray, &Listener::OnStage);
  EXPECT_EQ(capture.Count(LogLevel::Error), 0) << "unsubscribing with the bus gone does not look for one";
  MyEventSystem::TriggerEvent(EventKey::StageComplete);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "На сцене должен быть один GameObject с этим скриптом"));
}

TEST_F(EventBusTest, SubscriptionsDoNotCarryOverToTheNextScenesBus) {
  MyEventSystem::StartListening(EventKey::StageComplete, listener, &Listener::OnStage);
  SceneManager::RegisterScene("Next", [] { GameObject::Create("EventSystem")->AddComponent<MyEventSystem>(); });
  SceneManager::LoadScene("Next");
  game.StepFrames(1);
  MyEventSystem::TriggerEvent(EventKey::StageComplete);
  ASSERT_EQ(infos.size(), 1u);
  EXPECT_NE(infos[0].find("StageComplete"), std::string::npos);
}

TEST(HitEventArgsTest, TextFormAndTruncatedDamage) {
  HeadlessGame game;
  Enemy* enemy = nullptr;
  game.LoadScene("S", [&] { enemy = GameObject::Create("Zombie")->AddComponent<Enemy>(); });
  HitEventArgs hit(enemy, 7.9f, true, {1, 2});
  EXPECT_EQ(hit.IntDamage(), 7);
  EXPECT_EQ(hit.ToString(), "Zombie  Damage = 7.9 isCrit= True");
  EXPECT_TRUE(hit.isNeedShowInfo);

  int calls = 0;
  GameEvents::OnEnemyTakeDamage.Add(&calls, [&](const HitEventArgs& h) { calls += h.IntDamage(); });
  GameEvents::OnEnemyTakeDamage.Invoke(hit);
  GameEvents::OnEnemyTakeDamage.Remove(&calls);
  EXPECT_TRUE(GameEvents::OnEnemyTakeDamage.Empty());
  EXPECT_EQ(calls, 7);
}
}  // namespace
