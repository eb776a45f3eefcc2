/*
 * Exercises the event bus, the damage event slot and the hit arguments. Most tests load a scene
 * with a bus and a Listener, subscribe member functions, trigger a key and compare the recorded
 * calls in order. Untyped handlers and handlers with an argument live on separate sides of the
 * bus, the latter split further by argument type. Much of the rest concerns lifetime: receivers
 * destroyed while an event is being raised, and subscriptions when the scene and its bus are
 * replaced.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/battle/BattleEvents.h"
#include "game/battle/Enemy.h"
#include "game/battle/HitEventArgs.h"
#include "game/foundation/GameEvents.h"
#include "game/foundation/Log.h"
#include "game/foundation/MyEventSystem.h"
#include "game/foundation/UIEvents.h"
#include "tests/support/HeadlessGame.h"

namespace {
// Each handler writes a different text, so one vector shows which overload ran, with what value
// and in what order.
struct Listener : Component {
  std::vector<std::string> got;
  void OnStage() { got.push_back("stage"); }
  void OnDamage(int d) { got.push_back("int " + std::to_string(d)); }
  void OnFlag(bool b) { got.push_back(b ? "bool true" : "bool false"); }
  void OnPanel(UIEvents e) { got.push_back("panel " + std::to_string(static_cast<int>(e))); }
  void OnDamageRef(const int& d) { got.push_back("const int& " + std::to_string(d)); }
  void OnDamageConst(const int d) { got.push_back("const int " + std::to_string(d)); }
  // Never called; it exists so that the compile-time check further down has a handler to refuse.
  void OnMutable(int& d) { ++d; }
  // Subscribes during a trigger, and does so on every call, so the number of OnStage subscriptions
  // grows by one each time.
  void AddsAnother() {
    got.push_back("adder");
    MyEventSystem::StartListening(EventKey::StageComplete, this, &Listener::OnStage);
  }
};

// Members are destroyed in reverse order, so infos goes before game. Clearing the sink in TearDown
// keeps later log lines from being written into a vector that no longer exists.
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
  // A single call takes off both entries, so subscriptions are not counted in pairs: a receiver
  // that subscribed twice is fully removed by its first unsubscribe.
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
  // The literal 5 is an int, so the int handler runs and the bool one does not, although an int
  // would convert to bool.
  MyEventSystem::TriggerEvent(EventKey::PlayerDeath, 5);
  MyEventSystem::TriggerEvent(EventKey::ShowEventPanel, UIEvents::LevelUp);
  MyEventSystem::TriggerEvent(EventKey::ShowEventPanel, 1.5f);  // no float list: silently nothing
  EXPECT_EQ(listener->got, (std::vector<std::string>{"int 5", "panel 2"}));
  EXPECT_TRUE(infos.empty());
  // The key is known on the typed side only, so the bus reports a missing subscriber. The next
  // trigger uses a key nobody subscribed to on either side and gets a different message, which is
  // why both texts are compared in full.
  MyEventSystem::TriggerEvent(EventKey::PlayerDeath);  // the untyped side never subscribed
  ASSERT_EQ(infos.size(), 1u);
  EXPECT_EQ(infos[0], "Ну ты мудила, вызвал событие, а подписчиков на него нет...PlayerDeath");
  MyEventSystem::TriggerEvent(EventKey::AttackWall, 3);
  EXPECT_EQ(infos.back(), "Ну ты еблан, нет же подписчиков на событие - AttackWall");
}

TEST_F(EventBusTest, ChangesDuringATriggerApplyFromTheNextOne) {
  MyEventSystem::StartListening(EventKey::StageComplete, listener, &Listener::AddsAnother);
  // The handler adds OnStage while the event is being raised, and this trigger must not call it.
  // The second trigger calls the adder and that one OnStage, while the entry added during the
  // second trigger again has to wait.
  MyEventSystem::TriggerEvent(EventKey::StageComplete);
  EXPECT_EQ(listener->got, (std::vector<std::string>{"adder"}));
  listener->got.clear();
  MyEventSystem::TriggerEvent(EventKey::StageComplete);
  EXPECT_EQ(listener->got, (std::vector<std::string>{"adder", "stage"}));
}

TEST_F(EventBusTest, IdentityIsTheReceiverWithItsHandler) {
  // A second component of the same type on the same object, so only the receiver's own identity
  // can tell the two subscriptions apart.
  Listener* other = listener->gameObject()->AddComponent<Listener>();
  MyEventSystem::StartListening(EventKey::StageComplete, listener, &Listener::OnStage);
  MyEventSystem::StartListening(EventKey::StageComplete, other, &Listener::OnStage);
  MyEventSystem::StopListening(EventKey::StageComplete, listener, &Listener::OnStage);
  MyEventSystem::TriggerEvent(EventKey::StageComplete);
  EXPECT_TRUE(listener->got.empty());
  EXPECT_EQ(other->got, (std::vector<std::string>{"stage"})) << "the other receiver of the same handler stays";
}

// A handler taking a modifiable reference is refused when it is written.
template <class R>
constexpr bool kTakesMutableHandlers = requires(R* r) {
  // The expression depends on R, so a refused call makes the value false instead of stopping the
  // build.
  MyEventSystem::StartListening(EventKey::AttackWall, r, &R::OnMutable);
};
static_assert(!kTakesMutableHandlers<Listener>);

TEST_F(EventBusTest, ConstReferenceAndValueHandlersShareOneListOfTheirType) {
  MyEventSystem::StartListening(EventKey::AttackWall, listener, &Listener::OnDamage);
  MyEventSystem::StartListening(EventKey::AttackWall, listener, &Listener::OnDamageRef);
  MyEventSystem::StartListening(EventKey::AttackWall, listener, &Listener::OnDamageConst);
  MyEventSystem* bus = MyEventSystem::instance();
  // One entry under the key means one list for int: the three ways of writing the parameter did
  // not open lists of their own.
  ASSERT_EQ(bus->eventsWithParam->at(EventKey::AttackWall).size(), 1u);
  const int damage = 4;
  MyEventSystem::TriggerEvent(EventKey::AttackWall, damage);
  // The type is named as a const reference on purpose; the trigger has to strip it to int to reach
  // the same three handlers.
  MyEventSystem::TriggerEvent<const int&>(EventKey::AttackWall, 5);
  EXPECT_EQ(listener->got,
            (std::vector<std::string>{"int 4", "const int& 4", "const int 4", "int 5", "const int& 5", "const int 5"}));
  // Sharing a list does not blur identity: only the handler named here leaves, and the other two
  // keep their order.
  MyEventSystem::StopListening(EventKey::AttackWall, listener, &Listener::OnDamageRef);
  listener->got.clear();
  MyEventSystem::TriggerEvent(EventKey::AttackWall, 6);
  EXPECT_EQ(listener->got, (std::vector<std::string>{"int 6", "const int 6"}));
}

// An enemy that listens while enabled, as the battle's enemies do; its handler may kill others.
struct Foe : Component {
  // Has to be set before the first hit, because OnHit writes through it unchecked.
  std::vector<std::string>* log = nullptr;
  std::function<void()> onHit;
  // When false, the component leaves its subscriptions behind on being disabled or destroyed, so
  // the bus itself has to notice that the receiver is gone.
  bool unsubscribes = true;
  void OnEnable() override {
    MyEventSystem::StartListening(EventKey::AttackPlayer, this, &Foe::OnHit);
    MyEventSystem::StartListening(EventKey::DestroyAllEnemies, this, &Foe::OnAll);
  }
  void OnDisable() override {
    if (!unsubscribes) return;
    MyEventSystem::StopListening(EventKey::AttackPlayer, this, &Foe::OnHit);
    MyEventSystem::StopListening(EventKey::DestroyAllEnemies, this, &Foe::OnAll);
  }
  void OnHit(int damage) {
    // Logged before onHit runs, so a foe that asks for its own end in the callback still has its
    // hit on record.
    log->push_back(name() + " " + std::to_string(damage));
    if (onHit) onHit();
  }
  // Records a damage of 0, which is how the untyped cases show in the log.
  void OnAll() { OnHit(0); }
};

TEST_F(EventBusTest, AnEnemyDestroyedInsideADamageHandlerIsNotCalledByTheTriggerUnderWay) {
  struct Case {
    const char* name;
    bool unsubscribes;
    bool typed;
  };
  const Case cases[] = {
      {"unsubscribing, typed", true, true},
      {"unsubscribing, no argument", true, false},
      {"never unsubscribing, typed", false, true},
      {"never unsubscribing, no argument", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> log;
    std::vector<Foe*> foes;
    for (const char* name : {"first", "second", "third"}) {
      // The log pointer and the flag are set inside the building callback, so the foe is complete
      // before anything can hit it.
      foes.push_back(Instantiate([&] {
                       GameObject* o = GameObject::Create(name);
                       Foe* foe = o->AddComponent<Foe>();
                       foe->log = &log;
                       foe->unsubscribes = c.unsubscribes;
                       return o;
                     })->GetComponent<Foe>());
    }
    // The first one's blast kills the second outright and asks for its own end.
    bool blasted = false;
    foes[0]->onHit = [&foes, &blasted] {
      // After the first blast foes[1] points to a destroyed component, so a second run must not
      // touch it.
      if (blasted) return;
      blasted = true;
      // The second foe is gone at once, while the first is only marked and stays alive until its
      // own handler has returned.
      DestroyImmediate(foes[1]->gameObject());
      Destroy(foes[0]->gameObject());
    };
    if (c.typed) {
      MyEventSystem::TriggerEvent(EventKey::AttackPlayer, 3);
    } else {
      MyEventSystem::TriggerEvent(EventKey::DestroyAllEnemies);
    }
    const std::string amount = c.typed ? " 3" : " 0";
    // The second foe was already subscribed when the trigger began, yet it must be skipped, and
    // the third after it must still be reached.
    EXPECT_EQ(log, (std::vector<std::string>{"first" + amount, "third" + amount}));
    // Lets the deferred destruction of the first foe happen, so the next trigger finds only the
    // third.
    game.StepFrames(1);
    log.clear();
    MyEventSystem::TriggerEvent(EventKey::AttackPlayer, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"third 1"}));
    // All cases share one bus, and the log is local to this pass; a surviving foe would be called
    // in the next pass and write to a dead vector.
    DestroyImmediate(foes[2]->gameObject());
  }
}

TEST_F(EventBusTest, ADamageSlotSubscriberDestroyedWhileItIsRaisedIsNotCalled) {
  std::vector<std::string> log;
  Enemy* enemy = GameObject::Create("Zombie")->AddComponent<Enemy>();
  Listener* hud = GameObject::Create("hud")->AddComponent<Listener>();
  Listener* doomed = GameObject::Create("doomed")->AddComponent<Listener>();
  // Added first and so called first, which makes the other subscriber disappear between its turn
  // being due and its call.
  BattleEvents::OnEnemyTakeDamage.Add(hud, [&](const HitEventArgs&) {
    log.push_back("hud");
    DestroyImmediate(doomed->gameObject());
  });
  BattleEvents::OnEnemyTakeDamage.Add(doomed, [&](const HitEventArgs&) { log.push_back("doomed"); });
  BattleEvents::OnEnemyTakeDamage.Invoke(HitEventArgs(enemy, 2.0f, false, {0, 0}));
  EXPECT_EQ(log, (std::vector<std::string>{"hud"}));
  EXPECT_EQ(BattleEvents::OnEnemyTakeDamage.Count(), 1u) << "the destroyed subscriber's callback went by itself";
  // The slot is not part of the fixture, and this callback refers to locals of the test, so it is
  // taken off before they end.
  BattleEvents::OnEnemyTakeDamage.Remove(hud);
  EXPECT_TRUE(BattleEvents::OnEnemyTakeDamage.Empty());
}

TEST_F(EventBusTest, NoBusIsAnErrorAndStopListeningNeverSearches) {
  MyEventSystem::StartListening(EventKey::StageComplete, listener, &Listener::OnStage);
  SceneManager::RegisterScene("NoBus", [] { GameObject::Create("nothing"); });
  SceneManager::LoadScene("NoBus");
  // Capturing starts before the frame that switches scenes, so errors raised while the old scene
  // is torn down count as well.
  ConsoleCapture capture;
  game.StepFrames(1);
  // A receiver that belongs to no object and never subscribed: removing it must simply do nothing.
  Listener stray;
  MyEventSystem::StopListening(EventKey::StageComplete, &stray, &Listener::OnStage);
  EXPECT_EQ(capture.Count(LogLevel::Error), 0) << "unsubscribing with the bus gone does not look for one";
  // Triggering, unlike unsubscribing, does look for a bus and reports that there is none.
  MyEventSystem::TriggerEvent(EventKey::StageComplete);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "На сцене должен быть один GameObject с этим скриптом"));
}

TEST_F(EventBusTest, SubscriptionsDoNotCarryOverToTheNextScenesBus) {
  MyEventSystem::StartListening(EventKey::StageComplete, listener, &Listener::OnStage);
  SceneManager::RegisterScene("Next", [] { GameObject::Create("EventSystem")->AddComponent<MyEventSystem>(); });
  SceneManager::LoadScene("Next");
  // The scene changes during this frame, and the fixture's listener goes with the old scene, so
  // its pointer must not be used below.
  game.StepFrames(1);
  MyEventSystem::TriggerEvent(EventKey::StageComplete);
  // One report of missing subscribers shows that the new bus began without the old subscription.
  ASSERT_EQ(infos.size(), 1u);
  EXPECT_NE(infos[0].find("StageComplete"), std::string::npos);
}

TEST(HitEventArgsTest, TextFormAndTruncatedDamage) {
  HeadlessGame game;
  Enemy* enemy = nullptr;
  game.LoadScene("S", [&] { enemy = GameObject::Create("Zombie")->AddComponent<Enemy>(); });
  HitEventArgs hit(enemy, 7.9f, true, {1, 2});
  // The fraction is cut off, not rounded: 7.9 becomes 7, where rounding would give 8.
  EXPECT_EQ(hit.IntDamage(), 7);
  EXPECT_EQ(hit.ToString(), "Zombie  Damage = 7.9 isCrit= True");
  EXPECT_TRUE(hit.isNeedShowInfo);

  int calls = 0;
  // The address of the counter serves as the subscriber's key, and Remove must be given the same
  // address.
  BattleEvents::OnEnemyTakeDamage.Add(&calls, [&](const HitEventArgs& h) { calls += h.IntDamage(); });
  BattleEvents::OnEnemyTakeDamage.Invoke(hit);
  BattleEvents::OnEnemyTakeDamage.Remove(&calls);
  EXPECT_TRUE(BattleEvents::OnEnemyTakeDamage.Empty());
  EXPECT_EQ(calls, 7);
}
}  // namespace
