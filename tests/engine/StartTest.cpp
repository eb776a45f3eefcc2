/*
 * Checks how the engine starts and how its process-wide state is reset. The start tests go through
 * an EngineSetup, by way of the fixture or directly, and look at the systems that come up or at
 * the error text of a failed start. The reset tests change some global state, call
 * ProcessReset::ResetAll() and expect the first values back. A reset also leaves the engine
 * without systems, so game.Restart() has to follow before the next case.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/Ads.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Console.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/loc/Localization.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/Device.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/EngineStart.h"
#include "engine/runtime/ProcessReset.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/HeadlessGame.h"

namespace {

// The test fixture comes up the way the program does: one EngineSetup, one start, every
// system in the documented order, and physics there before anything asks for it.
TEST(StartTest, TheFixtureStartsThroughTheSetupWithEverySystemInOrder) {
  // Made before the game, so that errors logged during the start are counted too.
  ConsoleCapture console;
  HeadlessGame game(99);
  EXPECT_FALSE(game.setup().window);
  EXPECT_FALSE(game.setup().platformDevices);
  EXPECT_TRUE(game.setup().prefsInMemory);
  EXPECT_EQ(game.setup().seed, std::optional<std::uint64_t>(99));
  EXPECT_EQ(Random::CurrentSeed(), 99u);
  EXPECT_TRUE(Application::isHeadless);
  EXPECT_TRUE(EngineStart::Headless());

  const auto& systems = Engine::Systems();
  ASSERT_EQ(systems.size(), 5u) << "nothing is drawn without draw or a screenshot";
  EXPECT_NE(dynamic_cast<InputSystem*>(systems[0].get()), nullptr);
  EXPECT_NE(dynamic_cast<UiSystem*>(systems[1].get()), nullptr);
  EXPECT_NE(dynamic_cast<PhysicsSystem*>(systems[2].get()), nullptr);
  EXPECT_NE(dynamic_cast<TweenSystem*>(systems[3].get()), nullptr);
  EXPECT_NE(dynamic_cast<AudioSystem*>(systems[4].get()), nullptr);
  // The global accessors must lead to the very objects in the list, not to a second copy.
  EXPECT_EQ(&PhysicsSystem::Instance(), systems[2].get());
  EXPECT_EQ(AudioSystem::Current(), systems[4].get());
  EXPECT_NE(AudioSystem::Current()->nullDevice(), nullptr);
  EXPECT_EQ(console.Count(LogLevel::Error), 0);

  // With drawing, a render system on the null device comes last.
  EngineSetup drawing = HeadlessGame::TestSetup();
  drawing.draw = true;
  // Changing drawing does not touch the fixture's own setup, which Restart uses.
  game.Restart();  // the same fixture's setup again: still five
  EXPECT_EQ(Engine::Systems().size(), 5u);
  std::string error;
  // Starts over a running engine: 6 systems afterwards, not 5 + 6 = 11, show that the old ones
  // were replaced.
  ASSERT_TRUE(EngineStart::Start(drawing, error)) << error;
  ASSERT_EQ(Engine::Systems().size(), 6u);
  auto* render = dynamic_cast<RenderSystem*>(Engine::Systems()[5].get());
  ASSERT_NE(render, nullptr);
  EXPECT_EQ(render->device().Name(), "null");
}

TEST(StartTest, AStartThatCannotHaveWhatItNeedsSaysWhy) {
  HeadlessGame game;
  struct Case {
    const char* what;
    std::function<void(EngineSetup&)> change;
    // A piece of text the error must contain, so the rest of the message may change freely.
    const char* reason;
  };
  const Case cases[] = {
      {"a data folder that cannot be made", [](EngineSetup& s) { s.dataFolder = "/proc/holdvane-no-such"; },
       "/proc/holdvane-no-such"},
      {"an unknown first scene", [](EngineSetup& s) { s.firstScene = "NoSuchScene"; }, "no scene named 'NoSuchScene'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh setup for each case, so that just one thing in it is wrong.
    EngineSetup setup = HeadlessGame::TestSetup();
    c.change(setup);
    std::string error;
    EXPECT_FALSE(EngineStart::Start(setup, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

// Each piece of process-wide state, changed, then reset: a new process would see the same.
TEST(ProcessResetTest, EveryCacheAndSettingIsFreshAfterOneReset) {
  HeadlessGame game;
  // Keeps the old sprite alive across the reset. Were it freed, a newly loaded one could land at
  // the same address and the pointer comparison would wrongly find them equal.
  std::shared_ptr<Sprite> heldSprite;
  // Counts the locale listener's calls; its address also serves as the key for the time hold
  // below.
  int heard = 0;
  const int ragdoll = PhysicsLayers::Index("Ragdoll");
  ASSERT_GE(ragdoll, 0);
  struct Case {
    const char* what;
    std::function<void()> change;
    // Must be false once change has run and true after a reset; it may alter the state it
    // examines.
    std::function<bool()> fresh;
  };
  // The first case changes nothing, because the running fixture already has systems and so is not
  // fresh.
  const std::vector<Case> cases = {
      {"engine systems", [] {}, [] { return Engine::Systems().empty(); }},
      {"application settings", [] { Application::targetFrameRate = 30; },
       [] { return Application::targetFrameRate == -1; }},
      {"random generator",
       [] {
         Random::Seed(5);
         Random::Next();
       },
       [] { return Random::CurrentSeed() == 0 && Random::DrawCount() == 0; }},
      {"device", [] { Device::SetLanguage("ru"); }, [] { return Device::Language() == "en"; }},
      {"screen", [] { Screen::SetSize(640, 480); }, [] { return Screen::width() == Screen::kDefaultWidth; }},
      {"preferences", [] { Prefs::SetString("Key", "value"); }, [] { return !Prefs::HasKey("Key"); }},
      {"resource folder", [] { Resources::SetAssetsFolder("/nowhere"); },
       [] { return Resources::AssetsFolder() != "/nowhere"; }},
      {"sprite cache", [&] { heldSprite = Sprite::Load("Art/Effects/SoftDot.svg"); },
       [&] { return Sprite::Load("Art/Effects/SoftDot.svg") != heldSprite; }},
      {"locale and its listeners",
       [&] {
         // The locale is chosen before the listener is added, so that this selection is not itself
         // counted in heard.
         Localization::SelectLocale("ru");
         Localization::AddLocaleListener([&](const Locale&) { ++heard; });
       },
       [&] {
         // Read first, because the next line selects another locale. That selection is what a
         // listener surviving the reset would hear, making heard 1.
         const bool english = Localization::SelectedLocale().code == "en";
         Localization::SelectLocale("ru");
         return english && heard == 0;
       }},
      {"physics layer table", [=] { PhysicsLayers::SetCollides(ragdoll, ragdoll, true); },
       [=] {
         // The question is about the table as loaded, so loading is made sure of before asking.
         PhysicsLayers::EnsureLoaded();
         return !PhysicsLayers::Collides(ragdoll, ragdoll);
       }},
      {"ad provider", [] { Ads::Provider(); }, [] { return !Ads::HasProvider(); }},
      {"interface", [] { UiSystem::SetScreenSize(100, 100); }, [] { return UiSystem::screenWidth() == 1920; }},
      {"fixed steps and trigger queries",
       [] {
         Engine::maxFixedStepsPerFrame = 2;
         Physics2D::queriesHitTriggers = true;
       },
       [] { return Engine::maxFixedStepsPerFrame == 8 && !Physics2D::queriesHitTriggers; }},
      {"clocks and holds",
       [&] {
         Time::timeScale = 0.5f;
         Time::Hold(&heard);
       },
       [&] { return Time::timeScale == 1.0f && !Time::IsHeldBy(&heard); }},
      {"shown or hidden", [] { AppLifecycle::SetHidden(true); }, [] { return !AppLifecycle::Hidden(); }},
      {"keys held and the pointer",
       [] {
         InputEvent key;
         key.kind = InputEvent::Kind::KeyDown;
         key.key = KeyCode::A;
         Input::Queue(key);
         Input::Queue({InputEvent::Kind::PointerMove, {40.0f, 30.0f}});
         // Takes in the queued events, so that the key reads as held or the pointer as moved
         // before the reset.
         Input::BeginFrame(0.0);
       },
       [] { return !Input::GetKey(KeyCode::A) && Input::PointerPosition().x == 0.0f; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    // Proves that the check can fail; otherwise a change without effect would pass as a good
    // reset.
    EXPECT_FALSE(c.fresh()) << "the change did not take";
    // Applied again because fresh() can disturb the state, as the locale case does.
    c.change();
    ProcessReset::ResetAll();
    EXPECT_TRUE(c.fresh());
    // Brings the systems back for the next case and, since a start resets too, clears what fresh()
    // left behind, such as the selected locale.
    game.Restart();
  }
}

TEST(ProcessResetTest, ARegisteredResetRunsOnceAtEveryResetAndIsRegisteredOnce) {
  HeadlessGame game;
  // The registered function stays in the process after this test ends, so its counter must outlive
  // the test. Being static, it also needs no capture.
  static int runs = 0;
  // The counter keeps its value when the test is repeated in one process, so it starts from 0 by
  // hand.
  runs = 0;
  const bool first = ProcessReset::Register("StartTest.counter", [] { ++runs; });
  // The name is taken, so this function must be refused; if it ran as well, runs would be 101
  // after one reset.
  EXPECT_FALSE(ProcessReset::Register("StartTest.counter", [] { runs += 100; }));
  EXPECT_TRUE(ProcessReset::IsRegistered("StartTest.counter"));
  ProcessReset::ResetAll();
  EXPECT_EQ(runs, 1);
  game.Restart();  // a start resets too
  EXPECT_EQ(runs, 2);
  int named = 0;
  for (const std::string& name : ProcessReset::Names()) named += name == "StartTest.counter" ? 1 : 0;
  EXPECT_EQ(named, 1);
  EXPECT_TRUE(first || runs == 2);  // a repeated run finds it registered already
}

}  // namespace
