/*
 * Checks whom a Signal calls, in what order, and what becomes of a raise whose listeners add,
 * remove or destroy things. Listeners write words to a Calls list, so one expected list states
 * both who ran and when. Under RemovalsAtOnce a removed listener drops out of the running raise,
 * under FromNextRaise that raise finishes the list it began with, and under both an added listener
 * waits for the next raise. Later tests tie listeners to an owner component, whose destruction
 * silences them under either rule. Count() covers live connections, while Stored() also reveals
 * dead entries not yet swept.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/AdEvent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Signal.h"
#include "engine/ui/UiEvent.h"
#include "tests/support/HeadlessGame.h"

namespace {
using Calls = std::vector<std::string>;

// Only the address counts, so any local variable can stand for a receiver. The other fields keep
// their defaults, which makes two keys for one address equal.
SignalKey KeyOf(const void* receiver) {
  SignalKey key;
  key.receiver = receiver;
  return key;
}

// A component that owns listeners; its OnDisable may do something while it is going away.
struct Owner : Component {
  std::function<void()> onDisable;
  void OnDisable() override {
    // Most tests leave the function empty, and calling an empty std::function throws.
    if (onDisable) onDisable();
  }
};

TEST(SignalTest, CallsInConnectionOrderOncePerConnectionAndRemovesByKey) {
  Signal<int> signal;
  Calls calls;
  int a = 0;
  int b = 0;
  signal.Connect([&](int v) { calls.push_back("a" + std::to_string(v)); }, nullptr, KeyOf(&a));
  signal.Connect([&](int v) { calls.push_back("b" + std::to_string(v)); }, nullptr, KeyOf(&b));
  signal.Connect([&](int v) { calls.push_back("a" + std::to_string(v)); }, nullptr, KeyOf(&a));
  EXPECT_EQ(signal.Count(), 3u);
  signal.Invoke(1);
  EXPECT_EQ(calls, (Calls{"a1", "b1", "a1"}));
  // Two of the three connections share the key of a, so a single call removes both and only b is
  // left for the next raise.
  EXPECT_EQ(signal.Disconnect(KeyOf(&a)), 2u) << "one removal takes every connection under the key";
  calls.clear();
  signal.Invoke(2);
  EXPECT_EQ(calls, (Calls{"b2"}));
  signal.DisconnectAll();
  EXPECT_TRUE(signal.Empty());
  EXPECT_EQ(signal.Stored(), 0u);
}

// What a raise makes of changes that its own listeners make.
struct ChangeCase {
  const char* name;
  SignalChanges rule;
  // Runs as the first listener of the first raise; "first", "second" and "third" are connected.
  std::function<void(Signal<>&, Signal<>::Connection first, Signal<>::Connection second, Calls&)> change;
  // The expected calls of the raise in which the change happens, then of the one after it.
  Calls firstRaise;
  Calls secondRaise;
};

TEST(SignalTest, ChangesDuringARaiseFollowTheSignalsRule) {
  const auto removesSecond = [](Signal<>& s, Signal<>::Connection, Signal<>::Connection second, Calls&) {
    s.Disconnect(second);
  };
  const auto removesItself = [](Signal<>& s, Signal<>::Connection first, Signal<>::Connection, Calls&) {
    s.Disconnect(first);
  };
  const auto removesAll = [](Signal<>& s, Signal<>::Connection, Signal<>::Connection, Calls&) { s.DisconnectAll(); };
  const auto addsOne = [](Signal<>& s, Signal<>::Connection, Signal<>::Connection, Calls& calls) {
    // The reference leads to the loop's own list, not to this call's parameter, so it is still
    // valid when the second raise runs the added listener.
    s.Connect([&calls] { calls.push_back("added"); });
  };
  // Every change is tried under both rules. Self-removal gives the same lists under each, because
  // the listener is already running when it goes; the rules differ only for listeners that have
  // not had their turn.
  const ChangeCase cases[] = {
      {"removal, at once", SignalChanges::RemovalsAtOnce, removesSecond, {"first", "third"}, {"first", "third"}},
      {"removal, next raise",
       SignalChanges::FromNextRaise,
       removesSecond,
       {"first", "second", "third"},
       {"first", "third"}},
      {"self-removal, at once",
       SignalChanges::RemovalsAtOnce,
       removesItself,
       {"first", "second", "third"},
       {"second", "third"}},
      {"self-removal, next raise",
       SignalChanges::FromNextRaise,
       removesItself,
       {"first", "second", "third"},
       {"second", "third"}},
      {"remove all, at once", SignalChanges::RemovalsAtOnce, removesAll, {"first"}, {}},
      {"remove all, next raise", SignalChanges::FromNextRaise, removesAll, {"first", "second", "third"}, {}},
      {"addition, at once",
       SignalChanges::RemovalsAtOnce,
       addsOne,
       {"first", "second", "third"},
       {"first", "second", "third", "added"}},
      {"addition, next raise",
       SignalChanges::FromNextRaise,
       addsOne,
       {"first", "second", "third"},
       {"first", "second", "third", "added"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Signal<> signal(c.rule);
    Calls calls;
    // Limits the change to the first raise. Without it the addition cases would add a fifth
    // listener during the second raise, and the Stored() check, which expects 4, would fail.
    bool changed = false;
    // Filled in once Connect returns. The first listener captures both by reference and so reads
    // the real values at the raise, not these zeros.
    Signal<>::Connection first = 0;
    Signal<>::Connection second = 0;
    first = signal.Connect([&] {
      calls.push_back("first");
      if (!changed) {
        changed = true;
        c.change(signal, first, second, calls);
      }
    });
    second = signal.Connect([&] { calls.push_back("second"); });
    signal.Connect([&] { calls.push_back("third"); });
    signal.Invoke();
    EXPECT_EQ(calls, c.firstRaise);
    calls.clear();
    signal.Invoke();
    EXPECT_EQ(calls, c.secondRaise);
    // The second raise calls each remaining listener once, so the length of its list is also the
    // number of entries that should be kept.
    EXPECT_EQ(signal.Stored(), c.secondRaise.size()) << "removed entries are gone once no raise runs";
  }
}

TEST(SignalTest, ARaiseInsideARaiseSeesTheChangesMadeBeforeItBegan) {
  Signal<int> signal(SignalChanges::FromNextRaise);
  Calls calls;
  Signal<int>::Connection second = 0;
  signal.Connect([&](int depth) {
    calls.push_back("first" + std::to_string(depth));
    // Only the outer raise, with depth 0, makes changes; without this test the listener would
    // raise the signal from within itself without end.
    if (depth == 0) {
      signal.Disconnect(second);
      signal.Connect([&](int d) { calls.push_back("added" + std::to_string(d)); });
      signal.Invoke(1);
    }
  });
  second = signal.Connect([&](int depth) { calls.push_back("second" + std::to_string(depth)); });
  signal.Invoke(0);
  // The inner raise skips "second" and reaches "added"; the outer one does the reverse, so neither
  // "second1" nor "added0" appears.
  EXPECT_EQ(calls, (Calls{"first0", "first1", "added1", "second0"}))
      << "the inner raise began after the changes; the outer one still calls what it began with";
  EXPECT_EQ(signal.Stored(), 2u);
}

TEST(SignalTest, ASignalDestroyedByItsListenerEndsOrFinishesTheRaiseByItsRule) {
  for (const SignalChanges rule : {SignalChanges::RemovalsAtOnce, SignalChanges::FromNextRaise}) {
    SCOPED_TRACE(rule == SignalChanges::RemovalsAtOnce ? "at once" : "next raise");
    auto signal = std::make_unique<Signal<>>(rule);
    Calls calls;
    std::string label = "after";  // read by the destroying listener once its signal has gone
    // The label is captured by copy and so lives inside the listener itself. Reading it after
    // reset() works only if the raise keeps the running listener alive until it returns.
    signal->Connect([&, label] {
      signal.reset();
      calls.push_back("destroyer then " + label);
    });
    signal->Connect([&] { calls.push_back("after"); });
    signal->Invoke();
    const Calls expected =
        rule == SignalChanges::RemovalsAtOnce ? Calls{"destroyer then after"} : Calls{"destroyer then after", "after"};
    EXPECT_EQ(calls, expected);
  }
}

class SignalOwnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game.LoadScene("Owners", [] {});
    MakeOwners();
  }
  // Clears only the pointers; owners made earlier stay in the scene. A test that destroys an owner
  // calls this again to get three live ones.
  void MakeOwners() {
    owners.clear();
    for (const char* name : {"a", "b", "c"}) owners.push_back(GameObject::Create(name)->AddComponent<Owner>());
  }
  // Connects one listener per owner that writes the owner's name.
  void ConnectAll(Signal<>& signal) {
    for (Owner* o : owners) {
      const std::string name = o->name();
      // The name is copied when connecting, so a wrong call for a dead owner would show up in
      // calls rather than read freed memory.
      signal.Connect([this, name] { calls.push_back(name); }, o);
    }
  }
  HeadlessGame game;
  std::vector<Owner*> owners;
  Calls calls;
};

TEST_F(SignalOwnerTest, AnOwnerDestroyedAtOnceDuringARaiseIsNotCalledAndLeavesTheList) {
  struct Kill {
    const char* name;
    std::function<void(Owner*)> destroy;
  };
  const Kill kills[] = {
      {"its object", [](Owner* o) { DestroyImmediate(o->gameObject()); }},
      {"the component", [](Owner* o) { DestroyImmediate(static_cast<Component*>(o)); }},
  };
  for (const SignalChanges rule : {SignalChanges::RemovalsAtOnce, SignalChanges::FromNextRaise}) {
    for (const auto& kill : kills) {
      SCOPED_TRACE(kill.name);
      MakeOwners();
      calls.clear();
      Signal<> signal(rule);
      Owner* victim = owners[1];
      // Connected before the others, so the victim dies before its own turn comes. It writes
      // nothing, which leaves "a" and "c" in the list and 4 - 1 = 3 connections.
      signal.Connect([&] { kill.destroy(victim); }, owners[0]);
      ConnectAll(signal);
      signal.Invoke();
      // Holds for FromNextRaise too: that rule keeps disconnected listeners in the running raise,
      // but not those whose owner is gone.
      EXPECT_EQ(calls, (Calls{"a", "c"}));
      EXPECT_EQ(signal.Count(), 3u);
      EXPECT_EQ(signal.Stored(), 3u) << "the dead owner's entry is dropped after the raise";
    }
  }
}

TEST_F(SignalOwnerTest, AnOwnerBeingDestroyedHearsNothingFromItsOwnOnDisable) {
  Signal<> signal;
  ConnectAll(signal);
  // Raises the signal in the middle of the owner's destruction, when its listener is still
  // connected but must already be silent.
  owners[1]->onDisable = [&] { signal.Invoke(); };
  DestroyImmediate(owners[1]->gameObject());
  EXPECT_EQ(calls, (Calls{"a", "c"}));
}

TEST_F(SignalOwnerTest, AChildsListenerStopsWhenItsParentIsDestroyed) {
  Signal<> signal;
  GameObject* child = GameObject::Create("child", owners[0]->gameObject());
  Owner* childOwner = child->AddComponent<Owner>();
  signal.Connect([&] { calls.push_back("child"); }, childOwner);
  owners[0]->onDisable = [&] { signal.Invoke(); };  // the parent's OnDisable runs before the child's
  DestroyImmediate(owners[0]->gameObject());
  signal.Invoke();
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(signal.Stored(), 0u);
}

TEST_F(SignalOwnerTest, AChildMovedOutOfADestroyedParentKeepsListening) {
  Signal<> signal;
  GameObject* child = GameObject::Create("child", owners[0]->gameObject());
  Owner* childOwner = child->AddComponent<Owner>();
  signal.Connect([&] { calls.push_back("child"); }, childOwner);
  // The child leaves while its parent is being destroyed, so it must not go down with the parent
  // or stay marked as dying.
  owners[0]->onDisable = [&] { child->transform()->SetParent(nullptr); };
  DestroyImmediate(owners[0]->gameObject());
  ASSERT_FALSE(childOwner->IsDestroyedOrDestroying());
  signal.Invoke();
  EXPECT_EQ(calls, (Calls{"child"}));
}

TEST_F(SignalOwnerTest, AnOwnerWhoseDestroyIsRequestedListensUntilTheEndOfTheFrame) {
  Signal<> signal;
  // This listener stays connected after the victim is gone and runs again in later raises. A Ref
  // then reads as empty, where a plain pointer would dangle.
  const Ref<Owner> victim(owners[1]);
  signal.Connect(
      [victim] {
        if (Owner* v = victim.Get()) Destroy(v->gameObject());
      },
      owners[0]);
  ConnectAll(signal);
  signal.Invoke();
  EXPECT_EQ(calls, (Calls{"a", "b", "c"})) << "a requested destroy has not happened yet";
  owners[1]->onDisable = [&] { signal.Invoke(); };  // raised while it is being destroyed
  calls.clear();
  game.StepFrames(1);
  // These calls come from the raise in the victim's OnDisable, which runs when the requested
  // destroy is carried out at the end of the frame.
  EXPECT_EQ(calls, (Calls{"a", "c"}));
  calls.clear();
  signal.Invoke();
  EXPECT_EQ(calls, (Calls{"a", "c"}));
  EXPECT_EQ(signal.Stored(), 3u);
}

TEST_F(SignalOwnerTest, OwnersThatNeverDisconnectDoNotGrowTheList) {
  Signal<> signal;
  // Each owner dies before the next one connects, so at most one connection is live at a time;
  // without sweeping, 1000 entries would pile up.
  for (int i = 0; i < 1000; ++i) {
    Owner* o = GameObject::Create("passing")->AddComponent<Owner>();
    signal.Connect([] {}, o);
    DestroyImmediate(o->gameObject());
  }
  EXPECT_TRUE(signal.Empty());
  EXPECT_LE(signal.Stored(), 16u) << "never raised, yet the dead entries are swept as it grows";
}

TEST(ListenerListRulesTest, UiEventsDropRemovalsAtOnceAndAdEventsFromTheNextCall) {
  Calls calls;
  UiEvent<> click;
  UiEvent<>::ListenerId second = 0;
  click.AddListener([&] {
    calls.push_back("ui first");
    click.RemoveListener(second);
  });
  second = click.AddListener([&] { calls.push_back("ui second"); });
  click.Invoke();
  EXPECT_EQ(click.ListenerCount(), 1);

  AdEvent<> loaded;
  int adSecond = 0;
  loaded.Add([&] {
    calls.push_back("ad first");
    loaded.Remove(adSecond);
  });
  adSecond = loaded.Add([&] { calls.push_back("ad second"); });
  loaded.Invoke();
  // The listener removes the same id a second time here, which must leave the count at 1. "ad
  // second" was heard in the first raise only, while "ui second" is never heard.
  loaded.Invoke();
  EXPECT_EQ(loaded.Count(), 1u);
  EXPECT_EQ(calls, (Calls{"ui first", "ad first", "ad second", "ad first"}));
}
}  // namespace
