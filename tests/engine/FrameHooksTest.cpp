#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "tests/support/HeadlessGame.h"

namespace {
// The hooks of a frame: "+tag" for each OnStart and "tag" for each Update in `updateLog`,
// "tag" for each PostUpdate in `postLog`, for each FixedUpdate in `fixedLog`.
std::string updateLog;
std::string postLog;
std::string fixedLog;

void Append(std::string& log, const std::string& word) { log += (log.empty() ? "" : " ") + word; }

std::string TakeFrame() {
  std::string frame = updateLog + " / " + postLog;
  updateLog.clear();
  postLog.clear();
  return frame;
}

class Actor : public Component {
 public:
  explicit Actor(std::string tag, int order = 0) : tag_(std::move(tag)), order_(order) {}
  int ExecutionOrder() const override { return order_; }
  std::function<void()> onUpdate;  // runs (once) in the next Update

 protected:
  void OnStart() override { Append(updateLog, "+" + tag_); }
  void FixedUpdate() override { Append(fixedLog, tag_); }
  void Update() override {
    Append(updateLog, tag_);
    if (onUpdate) {
      auto act = std::move(onUpdate);
      onUpdate = nullptr;
      act();
    }
  }
  void PostUpdate() override { Append(postLog, tag_); }

 private:
  std::string tag_;
  int order_;
};

class FrameHooksTest : public ::testing::Test {
 public:
  void SetUp() override {
    game.frameSeconds = 0.02;  // one fixed step a frame
    game.LoadScene("S", [this] {
      early = GameObject::Create("early")->AddComponent<Actor>("E");
      actor = GameObject::Create("actor")->AddComponent<Actor>("A");
      late = GameObject::Create("late")->AddComponent<Actor>("L");
    });
    game.StepFrames(1);
    updateLog.clear();
    postLog.clear();
    fixedLog.clear();
  }
  HeadlessGame game;
  Actor* early = nullptr;
  Actor* actor = nullptr;
  Actor* late = nullptr;
};

// What a component switched on, off or made during another's Update gets in that frame and
// the next: a pass reaches what runs when it gets there, so a change behind the running
// component counts at once and one before it from the next pass.
TEST_F(FrameHooksTest, ChangesDuringUpdateCountWhenThePassGetsThere) {
  struct Case {
    const char* name;
    std::function<void(FrameHooksTest&)> before;  // a frame ahead of the change
    std::function<void(FrameHooksTest&)> during;  // in A's Update
    std::string frame;
    std::string next;
  };
  const std::vector<Case> cases = {
      {"disable the later one", nullptr, [](FrameHooksTest& t) { t.late->SetEnabled(false); }, "E A / E A",
       "E A / E A"},
      {"enable the later one, off for a frame", [](FrameHooksTest& t) { t.late->SetEnabled(false); },
       [](FrameHooksTest& t) { t.late->SetEnabled(true); }, "E A L / E A L", "E A L / E A L"},
      {"enable the earlier one, off for a frame", [](FrameHooksTest& t) { t.early->SetEnabled(false); },
       [](FrameHooksTest& t) { t.early->SetEnabled(true); }, "A L / E A L", "E A L / E A L"},
      {"switch the later one off and on", nullptr,
       [](FrameHooksTest& t) {
         t.late->SetEnabled(false);
         t.late->SetEnabled(true);
       },
       "E A L / E A L", "E A L / E A L"},
      {"switch the earlier one off and on", nullptr,
       [](FrameHooksTest& t) {
         t.early->SetEnabled(false);
         t.early->SetEnabled(true);
       },
       "E A L / E A L", "E A L / E A L"},
      {"switch itself off and on", nullptr,
       [](FrameHooksTest& t) {
         t.actor->SetEnabled(false);
         t.actor->SetEnabled(true);
       },
       "E A L / E A L", "E A L / E A L"},
      {"destroy the later one at once", nullptr, [](FrameHooksTest& t) { DestroyImmediate(t.late->gameObject()); },
       "E A / E A", "E A / E A"},
      {"destroy the later one at frame end", nullptr, [](FrameHooksTest& t) { Destroy(t.late->gameObject()); },
       "E A L / E A L", "E A / E A"},
      {"deactivate the later object", nullptr, [](FrameHooksTest& t) { t.late->gameObject()->SetActive(false); },
       "E A / E A", "E A / E A"},
      {"activate the later object, inactive for a frame",
       [](FrameHooksTest& t) { t.late->gameObject()->SetActive(false); },
       [](FrameHooksTest& t) { t.late->gameObject()->SetActive(true); }, "E A L / E A L", "E A L / E A L"},
      {"deactivate the earlier object and activate it again", nullptr,
       [](FrameHooksTest& t) {
         t.early->gameObject()->SetActive(false);
         t.early->gameObject()->SetActive(true);
       },
       "E A L / E A L", "E A L / E A L"},
      {"add a component", nullptr, [](FrameHooksTest& t) { t.early->gameObject()->AddComponent<Actor>("N"); },
       "E A L / E A L", "+N E A L N / E A L N"},
      {"add a component that runs first", nullptr,
       [](FrameHooksTest& t) { t.late->gameObject()->AddComponent<Actor>("F", -1); }, "E A L / E A L",
       "+F F E A L / F E A L"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    if (c.before) {
      c.before(*this);
      game.StepFrames(1);
      TakeFrame();
    }
    actor->onUpdate = [this, &c] { c.during(*this); };
    game.StepFrames(1);
    EXPECT_EQ(TakeFrame(), c.frame);
    game.StepFrames(1);
    EXPECT_EQ(TakeFrame(), c.next);
  }
}

TEST_F(FrameHooksTest, EveryHookKeepsExecutionOrderThenCreationOrderThroughSwitching) {
  Actor* manager = nullptr;
  Actor* last = nullptr;
  game.LoadScene("S2", [&] {
    early = GameObject::Create("a")->AddComponent<Actor>("a");
    last = GameObject::Create("z")->AddComponent<Actor>("z", 5);
    manager = GameObject::Create("m")->AddComponent<Actor>("m", -1);
    late = GameObject::Create("b")->AddComponent<Actor>("b");
  });
  game.StepFrames(1);
  EXPECT_EQ(TakeFrame(), "+m +a +b +z m a b z / m a b z");
  // Off for a while (long enough for the lists to close their gaps), then back on in
  // another order: each comes back to its own place.
  early->SetEnabled(false);
  manager->SetEnabled(false);
  late->gameObject()->SetActive(false);
  last->SetEnabled(false);
  game.StepFrames(3);
  EXPECT_EQ(TakeFrame(), " / ");
  last->SetEnabled(true);
  late->gameObject()->SetActive(true);
  manager->SetEnabled(true);
  early->SetEnabled(true);
  fixedLog.clear();
  game.StepFrames(1);
  EXPECT_EQ(TakeFrame(), "m a b z / m a b z");
  EXPECT_EQ(fixedLog, "m a b z");
}

// Hooks overridden in every way a class can do it still run.
class PublicUpdate : public Component {
 public:
  void Update() override { Append(updateLog, "public"); }
};
class ProtectedFixed : public Component {
 protected:
  void FixedUpdate() override { Append(fixedLog, "protected"); }
};
class PrivatePost : public Component {
  void PostUpdate() override { Append(postLog, "private"); }
};
class InheritedPost : public PrivatePost {};
class UpdateOnlyInDerived : public ProtectedFixed {
  void Update() override { Append(updateLog, "derived"); }
};
class NoHooks : public Component {};

TEST_F(FrameHooksTest, HooksRunOnClassesThatOverrideThemWhateverTheirAccess) {
  game.LoadScene("S3", [] {
    GameObject* o = GameObject::Create("o");
    o->AddComponent<NoHooks>();
    o->AddComponent<PublicUpdate>();
    o->AddComponent<ProtectedFixed>();
    o->AddComponent<PrivatePost>();
    o->AddComponent<InheritedPost>();
    o->AddComponent<UpdateOnlyInDerived>();
  });
  game.StepFrames(1);
  fixedLog.clear();
  TakeFrame();
  game.StepFrames(1);
  EXPECT_EQ(fixedLog, "protected protected");
  EXPECT_EQ(TakeFrame(), "public derived / private private");
  EXPECT_EQ(World::ComponentCount(), 6u);
}

// A component in the middle switches random others (or their objects) on and off every
// Update, in spells that empty the scene nearly and fill it again; every pass must reach
// exactly those that run when it gets to them: the ones before the switcher as they were
// when the frame began, the ones after it as the switcher left them.
TEST_F(FrameHooksTest, RandomSwitchingMatchesAskingEachInTurn) {
  constexpr int kCount = 40;
  constexpr int kSwitcher = 17;
  std::vector<Actor*> actors;
  game.LoadScene("S4", [&] {
    for (int i = 0; i < kCount; ++i) {
      const std::string tag = i == kSwitcher ? "S" : std::to_string(i);
      actors.push_back(GameObject::Create(tag)->AddComponent<Actor>(tag));
    }
  });
  game.StepFrames(1);
  TakeFrame();
  auto runs = [&](int i) { return actors[static_cast<std::size_t>(i)]->isActiveAndEnabled(); };
  Random::Seed(99);
  for (int frameNumber = 0; frameNumber < 120; ++frameNumber) {
    const bool emptying = (frameNumber / 20) % 2 == 0;
    SCOPED_TRACE(frameNumber);
    std::string expected;
    for (int i = 0; i <= kSwitcher; ++i) {
      if (runs(i)) Append(expected, actors[static_cast<std::size_t>(i)]->name());
    }
    actors[kSwitcher]->onUpdate = [&] {
      for (int k = 0; k < 6; ++k) {
        int i = Random::Range(0, kCount - 1);
        if (i >= kSwitcher) ++i;  // never the switcher itself
        Actor* a = actors[static_cast<std::size_t>(i)];
        const bool on = (Random::Range(0, 8) == 0) == emptying;
        if (on) {
          a->SetEnabled(true);
          a->gameObject()->SetActive(true);
        } else if (Random::Range(0, 3) == 0) {
          a->gameObject()->SetActive(false);
        } else {
          a->SetEnabled(false);
        }
      }
      for (int i = kSwitcher + 1; i < kCount; ++i) {
        if (runs(i)) Append(expected, actors[static_cast<std::size_t>(i)]->name());
      }
    };
    game.StepFrames(1);
    EXPECT_EQ(updateLog, expected);
    TakeFrame();
  }
}
}  // namespace
