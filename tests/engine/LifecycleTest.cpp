/*
 * Pins down the order in which components receive their hooks while scenes load, objects switch on
 * and off, and objects are destroyed, including hooks that themselves create, destroy or
 * reactivate objects. Recorder components append each hook to the global calls list, and the tests
 * compare that list with the exact sequence expected, clearing it between phases. Scenes are built
 * and frames stepped through HeadlessGame, so nothing advances until a test asks for it. The last
 * test uses a log and a probe of its own to fix the order of the phases within one frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FrameRunner.h"
#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "tests/support/HeadlessGame.h"

namespace {
std::vector<std::string> calls;

// Writes every hook it receives as "tag:Hook".
class Recorder : public Component {
 public:
  explicit Recorder(std::string tag, int order = 0) : tag_(std::move(tag)), order_(order) {}
  int ExecutionOrder() const override { return order_; }
  // The callbacks run after their hook is logged, so whatever they set off appears later in calls.
  std::function<void(Recorder*)> onCreate;
  std::function<void(Recorder*)> onDisable;
  std::function<void(Recorder*)> onDestroy;

 protected:
  void OnCreate() override {
    calls.push_back(tag_ + ":Create");
    if (onCreate) onCreate(this);
  }
  void OnEnable() override { calls.push_back(tag_ + ":Enable"); }
  void OnStart() override { calls.push_back(tag_ + ":Start"); }
  void Update() override { calls.push_back(tag_ + ":Update"); }
  void OnDisable() override {
    calls.push_back(tag_ + ":Disable");
    if (onDisable) onDisable(this);
  }
  void OnDestroy() override {
    calls.push_back(tag_ + ":Destroy");
    if (onDestroy) onDestroy(this);
  }

 private:
  std::string tag_;
  int order_;
};

using Calls = std::vector<std::string>;

class LifecycleTest : public ::testing::Test {
 protected:
  // Each test gets a new fixture and with it a new game, but calls is global and would still hold
  // the previous test's entries.
  void SetUp() override { calls.clear(); }
  HeadlessGame game;
};

// The manager is made second, yet its order of -1 puts it first; a and b tie at 0 and keep their
// creation order. Create and Enable come as a pair for each component, whereas all Starts precede
// the first Update.
TEST_F(LifecycleTest, SceneBuildDefersCreationAndSortsByExecutionOrder) {
  game.LoadScene("S", [] {
    GameObject::Create("a")->AddComponent<Recorder>("a");
    EXPECT_TRUE(calls.empty()) << "nothing is created before the whole scene exists";
    GameObject::Create("manager")->AddComponent<Recorder>("m", -1);
    GameObject::Create("b")->AddComponent<Recorder>("b");
  });
  EXPECT_EQ(calls, (Calls{"m:Create", "m:Enable", "a:Create", "a:Enable", "b:Create", "b:Enable"}));
  calls.clear();
  game.StepFrames(1);
  EXPECT_EQ(calls, (Calls{"m:Start", "a:Start", "b:Start", "m:Update", "a:Update", "b:Update"}));
}

// With no scene build under way nothing is deferred: Create and Enable run inside Instantiate, and
// only Start waits for a frame.
TEST_F(LifecycleTest, InstantiateCreatesDuringTheCallAndStartsNextFrame) {
  game.LoadScene("S", [] {});
  GameObject* made = Instantiate([] {
    GameObject* o = GameObject::Create("x");
    o->AddComponent<Recorder>("x");
    return o;
  });
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(calls, (Calls{"x:Create", "x:Enable"}));
  calls.clear();
  game.StepFrames(2);
  EXPECT_EQ(calls, (Calls{"x:Start", "x:Update", "x:Update"}));
}

TEST_F(LifecycleTest, InactiveObjectIsCreatedOnFirstActivationAndStartsOnlyWhenActive) {
  GameObject* o = nullptr;
  game.LoadScene("S", [&] {
    o = GameObject::Create("x");
    // Switched off before the component is added, so that Create has no active object to run on.
    o->SetActive(false);
    o->AddComponent<Recorder>("x");
  });
  game.StepFrames(2);
  EXPECT_TRUE(calls.empty());
  o->SetActive(true);
  EXPECT_EQ(calls, (Calls{"x:Create", "x:Enable"}));
  // Off and on again before any frame has run: Enable repeats, but Create does not, and the Start
  // still owed comes once, in the next frame.
  o->SetActive(false);
  o->SetActive(true);
  game.StepFrames(1);
  EXPECT_EQ(calls, (Calls{"x:Create", "x:Enable", "x:Disable", "x:Enable", "x:Start", "x:Update"}));
}

TEST_F(LifecycleTest, DisableAndDestroyOrderDownTheHierarchy) {
  GameObject* parent = nullptr;
  game.LoadScene("S", [&] {
    parent = GameObject::Create("p");
    parent->AddComponent<Recorder>("p");
    GameObject::Create("c", parent)->AddComponent<Recorder>("c");
  });
  game.StepFrames(1);
  calls.clear();
  parent->SetActive(false);
  EXPECT_EQ(calls, (Calls{"p:Disable", "c:Disable"}));
  EXPECT_FALSE(parent->transform()->GetChild(0)->gameObject()->activeInHierarchy());
  calls.clear();
  parent->SetActive(true);
  Ref<GameObject> ref(parent);
  // The object is active again here, so it still gets this frame's Update before it goes. Both
  // Disables, parent first, then precede both Destroys: no OnDestroy runs while another part of
  // the hierarchy is still enabled.
  Destroy(parent);
  EXPECT_TRUE(ref.IsAlive()) << "Destroy waits for the end of the frame";
  calls.clear();
  game.StepFrames(1);
  EXPECT_EQ(calls, (Calls{"p:Update", "c:Update", "p:Disable", "c:Disable", "p:Destroy", "c:Destroy"}));
  EXPECT_FALSE(ref.IsAlive());
}

TEST_F(LifecycleTest, DestroyImmediateActsAtOnceAndRefsReadEmpty) {
  GameObject* o = nullptr;
  game.LoadScene("S", [&] {
    o = GameObject::Create("x");
    o->AddComponent<Recorder>("x");
  });
  Ref<GameObject> object(o);
  Ref<Recorder> component(o->GetComponent<Recorder>());
  calls.clear();
  DestroyImmediate(o);
  EXPECT_EQ(calls, (Calls{"x:Disable", "x:Destroy"}));
  EXPECT_FALSE(object);
  EXPECT_FALSE(component);
  EXPECT_EQ(GameObject::Find("x"), nullptr);
  game.StepFrames(1);  // memory is freed at frame end without touching hooks again
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(LifecycleTest, DuplicateDestroyedInCreateSkipsItsOtherComponents) {
  game.LoadScene("S", [] {
    GameObject* o = GameObject::Create("dup");
    auto* first = o->AddComponent<Recorder>("first");
    // The object dies inside the first component's Create, before its Enable, so no Disable is
    // owed, only Destroy. The second component was never created and therefore gets no hook at
    // all, not even Destroy.
    first->onCreate = [](Recorder* self) { DestroyImmediate(self->gameObject()); };
    o->AddComponent<Recorder>("second");
  });
  EXPECT_EQ(calls, (Calls{"first:Create", "first:Destroy"}));
}

TEST_F(LifecycleTest, DisabledComponentStartsWhenEnabled) {
  Recorder* r = nullptr;
  game.LoadScene("S", [&] {
    r = GameObject::Create("x")->AddComponent<Recorder>("x");
    // Disabling the component, unlike deactivating its object, does not hold back Create; only
    // Enable and Start wait for SetEnabled(true).
    r->SetEnabled(false);
  });
  game.StepFrames(1);
  EXPECT_EQ(calls, (Calls{"x:Create"}));
  r->SetEnabled(true);
  game.StepFrames(1);
  EXPECT_EQ(calls, (Calls{"x:Create", "x:Enable", "x:Start", "x:Update"}));
}

TEST_F(LifecycleTest, TeardownHooksThatMakeObjectsOrAskForScenesDoNotDisturbTheLoad) {
  // An old scene's OnDestroy spawns an object and asks for a scene while a load replaces it.
  auto build = [] {
    auto* r = GameObject::Create("old")->AddComponent<Recorder>("old");
    // Runs in the middle of the scene's teardown. Its request names the very scene being unloaded,
    // so honouring it would undo the load in progress.
    r->onDestroy = [](Recorder*) {
      GameObject::Create("spawned")->AddComponent<Recorder>("spawned");
      SceneManager::LoadScene("Old");
    };
  };
  game.LoadScene("Old", build);
  // Constructed after the first load, so only what the replacement logs is counted.
  ConsoleCapture capture;
  game.LoadScene("New", [] { GameObject::Create("new"); });
  EXPECT_EQ(SceneManager::ActiveSceneName(), "New");
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_EQ(GameObject::Find("spawned"), nullptr) << "made by the teardown: destroyed with the old scene";
  EXPECT_FALSE(SceneManager::IsLoadPending()) << "the load under way wins over the teardown's request";
  EXPECT_EQ(capture.Count(LogLevel::Warning), 2);
  // Two frames give a leftover request for the old scene the chance to take effect, which would
  // show in the active scene's name.
  game.StepFrames(2);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "New");
  EXPECT_NE(GameObject::Find("new"), nullptr);

  game.LoadScene("Old", build);
  SceneManager::LoadScene("New");  // the same at the end of a frame
  game.StepFrames(2);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "New");
  game.LoadScene("Old", build);
  // No load follows to sweep up what the teardown spawns, so the component count shows that Reset
  // removes it as well.
  Engine::Reset();  // unloads everything, the same hook included
  EXPECT_EQ(SceneManager::sceneCount(), 0);
  EXPECT_EQ(World::ComponentCount(), 0u);
}

TEST_F(LifecycleTest, ALoadFromInsideABuilderWaitsForTheEndOfTheFrame) {
  SceneManager::RegisterScene("Second", [] { GameObject::Create("second"); });
  game.LoadScene("First", [] {
    GameObject::Create("first");
    // Loading at once would tear down the scene whose builder is still running. The object made
    // after this call shows that the builder runs to its end and that First stands complete until
    // the frame is over.
    SceneManager::LoadSceneNow("Second");
    GameObject::Create("first too");
  });
  EXPECT_EQ(SceneManager::ActiveSceneName(), "First");
  EXPECT_NE(GameObject::Find("first too"), nullptr);
  game.StepFrames(1);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Second");
}

TEST_F(LifecycleTest, HooksThatReparentAddComponentsOrReactivateKeepTheBooksStraight) {
  GameObject* dying = nullptr;
  GameObject* loose = nullptr;
  GameObject* flicker = nullptr;
  game.LoadScene("S", [&] {
    dying = GameObject::Create("dying");
    loose = GameObject::Create("loose");
    loose->AddComponent<Recorder>("loose");
    flicker = GameObject::Create("flicker");
    flicker->AddComponent<Recorder>("f1")->onDisable = [](Recorder* self) { self->gameObject()->SetActive(true); };
    flicker->AddComponent<Recorder>("f2");
  });
  Ref<Recorder> late;
  auto* d = dying->AddComponent<Recorder>("d");
  // The object is still active during this OnDisable, so the new component gets Create and Enable
  // straight away. It has missed the round of Disables, and so receives its Disable just before
  // its own Destroy, after d is done.
  d->onDisable = [](Recorder* self) { self->gameObject()->AddComponent<Recorder>("added"); };
  d->onDestroy = [&](Recorder* self) {
    loose->transform()->SetParent(self->transform());  // refused: the parent is going away
    // By the time of OnDestroy it is too late to join: this component gets no hook, and the Ref
    // taken to it is empty.
    late = self->gameObject()->AddComponent<Recorder>("late");
  };
  game.StepFrames(1);
  calls.clear();
  DestroyImmediate(dying);
  EXPECT_EQ(calls, (Calls{"d:Disable", "added:Create", "added:Enable", "d:Destroy", "added:Disable", "added:Destroy"}));
  EXPECT_FALSE(late) << "a component added to a destroyed object reads as gone";
  EXPECT_EQ(loose->transform()->parent(), nullptr);
  calls.clear();
  game.StepFrames(2);  // the dying object's memory is gone; the loose one still updates
  EXPECT_EQ(calls, (Calls{"loose:Update", "f1:Update", "f2:Update", "loose:Update", "f1:Update", "f2:Update"}));

  calls.clear();
  // The reactivation inside f1's Disable ends the switch-off before it reaches f2. f1 gets a
  // matching Enable, while f2 sees neither hook, so both components end up enabled with their
  // calls in balance.
  flicker->SetActive(false);  // the first OnDisable turns it back on
  EXPECT_TRUE(flicker->activeInHierarchy());
  EXPECT_EQ(calls, (Calls{"f1:Disable", "f1:Enable"})) << "f2 was never switched off";
  calls.clear();
  // GetComponent returns f1, the first one added. Its hook has to go, or the destruction below
  // would set off the reactivation again.
  flicker->GetComponent<Recorder>()->onDisable = nullptr;
  DestroyImmediate(flicker);
  EXPECT_EQ(calls, (Calls{"f1:Disable", "f2:Disable", "f1:Destroy", "f2:Destroy"}));
}

TEST_F(LifecycleTest, RefsStayEmptyThroughManySlotReuses) {
  game.LoadScene("S", [] {});
  GameObject* first = GameObject::Create("first");
  Ref<GameObject> oldObject(first);
  Ref<Recorder> oldComponent(first->AddComponent<Recorder>("first"));
  DestroyImmediate(first);
  GameObject* last = nullptr;
  // Objects are made and destroyed in large numbers so that the slots of the first pair are taken
  // over by others. The old Refs must not come to life with a slot's new owner, while a Ref to the
  // final object, the one left undestroyed, must find it.
  for (int i = 0; i < 20000; ++i) {
    GameObject* o = GameObject::Create("o");
    o->AddComponent<Recorder>("o");
    if (i % 1000 == 0) game.StepFrames(1);  // memory freed, slots reused
    if (i + 1 < 20000) DestroyImmediate(o);
    last = o;
  }
  EXPECT_FALSE(oldObject);
  EXPECT_FALSE(oldComponent);
  EXPECT_EQ(Ref<GameObject>(last).Get(), last);
}

TEST_F(LifecycleTest, FindByNameAndTypeAcrossScenesAndQueries) {
  game.LoadScene("S", [] {
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child", root);
    child->AddComponent<Recorder>("c");
    GameObject* hidden = GameObject::Create("hidden");
    hidden->SetActive(false);
  });
  Scene extra = SceneManager::CreateScene("Extra");
  SceneManager::SetActiveScene(extra);
  // Lands in the scene just made active, so the two lookups below show that Find searches both
  // loaded scenes.
  GameObject::Create("inExtra");
  EXPECT_NE(GameObject::Find("inExtra"), nullptr);
  EXPECT_NE(GameObject::Find("child"), nullptr);
  EXPECT_EQ(GameObject::Find("hidden"), nullptr) << "find skips inactive objects";
  GameObject* root = GameObject::Find("root");
  ASSERT_NE(root, nullptr);
  EXPECT_NE(root->GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_EQ(root->GetComponent<Recorder>(), nullptr);
  // The search upwards begins with the object itself: child holds the Recorder, and its parent
  // root has none.
  EXPECT_EQ(GameObject::Find("child")->GetComponentInParent<Recorder>(),
            GameObject::Find("child")->GetComponent<Recorder>());
  EXPECT_NE(FindObjectOfType<Recorder>(), nullptr);
}
}  // namespace

namespace {
std::vector<std::string> frame;

class FrameProbe : public Component {
 public:
  Routine Resume() {
    // The routine never finishes; the wait at the top of each round is what hands control back to
    // the frame.
    for (;;) {
      co_await NextFrame{};
      frame.push_back("routine");
    }
  }

 protected:
  void OnStart() override { StartRoutine(Resume()); }
  void FixedUpdate() override { frame.push_back("fixed"); }
  void Update() override { frame.push_back("update"); }
  void PostUpdate() override { frame.push_back("post"); }
};

TEST(FrameOrderTest, FixedStepsThenUpdateThenRoutinesThenPostUpdateThenRunners) {
  HeadlessGame game;
  game.LoadScene("S", [] { GameObject::Create("probe")->AddComponent<FrameProbe>(); });
  game.StepFrames(1);  // starts; the fixed step of this frame ran before OnStart
  frame.clear();
  // The runner returns false and is still called in the second frame checked below, so that result
  // does not end it.
  FrameRunner::Register("runner", [] {
    frame.push_back("runner");
    return false;
  });
  // A fixed step is 0.02 seconds, so this frame owes two, and both must run before the single
  // Update.
  game.frameSeconds = 0.04;  // exactly two fixed steps
  game.StepFrames(1);
  EXPECT_EQ(frame, (std::vector<std::string>{"fixed", "fixed", "update", "routine", "post", "runner"}));
  frame.clear();
  Time::timeScale = 0.0f;  // paused: no fixed steps, the rest goes on
  game.StepFrames(1);
  EXPECT_EQ(frame, (std::vector<std::string>{"update", "routine", "post", "runner"}));
}
}  // namespace
