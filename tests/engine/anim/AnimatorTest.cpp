/*
 * Checks the animator's state machine and the poses it writes, mainly on controllers built in
 * code. Tests choose states, clips and transitions, attach the controller to a stick figure, set
 * parameters and call Advance with exact times, then read the state name and the bone rotations.
 * Clips that hold or ramp a single angle make each expected rotation simple arithmetic. One test
 * lets the engine's frames drive the animator instead, and the last one builds its controller from
 * JSON.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Console.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "tests/engine/anim/AnimTestFigure.h"
#include "tests/support/HeadlessGame.h"

namespace {

// A clip that holds one angle on a bone.
std::shared_ptr<AnimationClip> Hold(const std::string& bone, float angle, float length = 1.0f, bool loop = false) {
  // The only key sits at time 0 and says nothing about duration, so the length is set explicitly.
  // Exit times and normalized time depend on it.
  auto clip = std::make_shared<AnimationClip>("Hold");
  AnimationCurve curve;
  curve.AddKey(0.0f, angle);
  clip->AddTrack(bone, AnimatedChannel::Angle, curve);
  clip->SetLength(length);
  clip->SetLoop(loop);
  return clip;
}

// A clip whose angle on a bone rises linearly from 0 to 100 over one second.
std::shared_ptr<AnimationClip> Ramp(const std::string& bone, bool loop) {
  auto clip = std::make_shared<AnimationClip>("Ramp");
  // No length is set here. The looping tests rely on the clip lasting until its last key at 1 s,
  // so that its angle is 100 times the normalized time.
  clip->AddTrack(bone, AnimatedChannel::Angle, AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 100.0f));
  clip->SetLoop(loop);
  return clip;
}

// Gives each test its own game, scene and figure. The two pointers are plain observers of scene
// objects and are valid only after SetUp has run. A test that needs several independent animators
// makes further figures of its own.
struct AnimatorFixture : ::testing::Test {
  void SetUp() override {
    game.LoadScene("S", [] {});
    figure = MakeStickFigure();
    chest = figure->transform()->Find("Pelvis")->Find("Chest");
  }
  // Controller with states A (chest 0) and B (chest 90) and the usual parameters.
  std::shared_ptr<AnimatorController> TwoStates() {
    // A is added first and no default is named, so an animator on this controller starts in A.
    // There are no transitions yet: each test adds the ones it is about, and must do so while it
    // still holds the controller as non-const.
    auto c = std::make_shared<AnimatorController>("Test");
    c->AddFloat("F");
    c->AddInt("I");
    c->AddBool("B");
    c->AddTrigger("T");
    c->AddState("A", Hold("Chest", 0.0f));
    c->AddState("B", Hold("Chest", 90.0f));
    return c;
  }
  Animator* Attach(std::shared_ptr<const AnimatorController> c) { return figure->AddComponent<Animator>(std::move(c)); }

  HeadlessGame game;
  GameObject* figure = nullptr;
  Transform* chest = nullptr;
};

TEST_F(AnimatorFixture, ParametersKeepTheirKindAndRefuseUnknownNames) {
  Animator* animator = Attach(TwoStates());
  ConsoleCapture capture;
  EXPECT_TRUE(animator->SetFloat("F", 0.25f));
  EXPECT_TRUE(animator->SetInteger("I", -3));
  EXPECT_TRUE(animator->SetBool("B", true));
  EXPECT_TRUE(animator->SetTrigger("T"));
  EXPECT_EQ(animator->GetFloat("F"), 0.25f);
  EXPECT_EQ(animator->GetInteger("I"), -3);
  EXPECT_TRUE(animator->GetBool("B"));
  // A trigger can be read like a bool, which lets tests see whether it is still pending.
  EXPECT_TRUE(animator->GetBool("T"));
  EXPECT_TRUE(animator->ResetTrigger("T"));
  EXPECT_FALSE(animator->GetBool("T"));
  EXPECT_EQ(capture.Count(LogLevel::Warning), 0);

  EXPECT_FALSE(animator->SetFloat("I", 1.0f));  // wrong kind: refused, value kept
  EXPECT_EQ(animator->GetInteger("I"), -3);
  EXPECT_FALSE(animator->SetTrigger("Missing"));
  EXPECT_FALSE(animator->SetTrigger("Missing"));  // reported once, not every frame
  EXPECT_FALSE(animator->HasParameter("Missing"));
  EXPECT_EQ(animator->GetFloat("Missing"), 0.0f);
  EXPECT_EQ(capture.Count(LogLevel::Warning), 2);
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "\"Missing\""));
}

TEST_F(AnimatorFixture, TransitionsFireOnEachKindOfCondition) {
  using C = AnimatorCondition;
  // One row of the table: a single condition on the A to B transition, the parameter change made
  // before the step, and whether the transition should then fire. Rows that compare a value with
  // itself, such as 0.5 greater than 0.5, pin down that the comparisons are strict.
  struct Case {
    const char* label;
    C condition;
    std::function<void(Animator*)> set;
    bool fires;
  };
  const std::vector<Case> cases = {
      {"trigger set", C::If("T"), [](Animator* a) { a->SetTrigger("T"); }, true},
      {"trigger not set", C::If("T"), [](Animator*) {}, false},
      {"bool true", C::If("B"), [](Animator* a) { a->SetBool("B", true); }, true},
      {"bool false wanted", C::IfNot("B"), [](Animator* a) { a->SetBool("B", true); }, false},
      {"bool false", C::IfNot("B"), [](Animator*) {}, true},
      {"int equals", C::Equals("I", 2), [](Animator* a) { a->SetInteger("I", 2); }, true},
      {"int not equal", C::NotEqual("I", 2), [](Animator* a) { a->SetInteger("I", 2); }, false},
      {"int greater", C::Greater("I", 1), [](Animator* a) { a->SetInteger("I", 2); }, true},
      {"int less", C::Less("I", 1), [](Animator* a) { a->SetInteger("I", 1); }, false},
      {"float greater", C::Greater("F", 0.5f), [](Animator* a) { a->SetFloat("F", 0.6f); }, true},
      {"float not greater", C::Greater("F", 0.5f), [](Animator* a) { a->SetFloat("F", 0.5f); }, false},
      {"float less", C::Less("F", 0.5f), [](Animator* a) { a->SetFloat("F", 0.4f); }, true},
  };
  for (const Case& c : cases) {
    // Each row gets a new controller and a new figure, so no transition or parameter value carries
    // over from the row before.
    auto controller = TwoStates();
    AnimatorTransition t;
    t.from = "A";
    t.to = "B";
    t.conditions = {c.condition};
    ASSERT_TRUE(controller->AddTransition(t)) << c.label;
    GameObject* other = MakeStickFigure();
    Animator* animator = other->AddComponent<Animator>(controller);
    c.set(animator);
    // The transition has no duration set, so a single step must both change the state and write
    // the new state's angle: 90 if it fired, 0 if not.
    animator->Advance(0.01f);
    EXPECT_EQ(animator->GetCurrentStateName(), c.fires ? "B" : "A") << c.label;
    EXPECT_NEAR(other->transform()->Find("Pelvis")->Find("Chest")->localRotation(), c.fires ? 90.0f : 0.0f, 1e-4f)
        << c.label;
  }
}

TEST_F(AnimatorFixture, BadTransitionsAreReportedAndDropped) {
  auto controller = TwoStates();
  ConsoleCapture capture;
  // The same transition is reused with one fault at a time: first an unknown target state, then a
  // comparison on a trigger, then nothing that could ever make it fire.
  AnimatorTransition t;
  t.from = "A";
  t.to = "Nowhere";
  t.conditions = {AnimatorCondition::If("T")};
  EXPECT_FALSE(controller->AddTransition(t));
  t.to = "B";
  t.conditions = {AnimatorCondition::Greater("T", 1)};  // a trigger is not compared
  EXPECT_FALSE(controller->AddTransition(t));
  t.conditions.clear();  // neither a condition nor an exit time
  EXPECT_FALSE(controller->AddTransition(t));
  // A refused transition must leave no trace in the controller, otherwise an animator could later
  // follow it to a state that does not exist.
  EXPECT_TRUE(controller->transitions().empty());
  EXPECT_EQ(capture.Count(LogLevel::Warning), 3);
}

TEST_F(AnimatorFixture, ATriggerIsConsumedOnlyByTheTransitionItFires) {
  auto controller = TwoStates();
  controller->AddState("C", Hold("Chest", 45.0f));
  AnimatorTransition ab;
  ab.from = "A";
  ab.to = "B";
  ab.conditions = {AnimatorCondition::If("T")};
  controller->AddTransition(ab);
  // Copied from ab, so every field that matters here has to be overwritten: source, target and
  // conditions.
  AnimatorTransition bc = ab;
  bc.from = "B";
  bc.to = "C";
  // Conditions in one list must all hold. T alone or B alone does not move the state from B to C.
  bc.conditions = {AnimatorCondition::If("T"), AnimatorCondition::If("B")};
  controller->AddTransition(bc);
  Animator* animator = Attach(controller);

  animator->SetTrigger("T");
  animator->Advance(0.01f);
  EXPECT_EQ(animator->GetCurrentStateName(), "B");
  EXPECT_FALSE(animator->GetBool("T"));  // consumed: B does not go on to C
  // B now holds but T was used up by the first transition, so the pair is still incomplete and the
  // state stays.
  animator->SetBool("B", true);
  animator->Advance(0.01f);
  EXPECT_EQ(animator->GetCurrentStateName(), "B");

  animator->SetBool("B", false);
  animator->SetTrigger("T");  // B -> C needs B too: the trigger waits
  animator->Advance(0.01f);
  EXPECT_EQ(animator->GetCurrentStateName(), "B");
  EXPECT_TRUE(animator->GetBool("T"));
  // The trigger has been pending since the step before. Once B joins it the transition fires, and
  // only then is T cleared.
  animator->SetBool("B", true);
  animator->Advance(0.01f);
  EXPECT_EQ(animator->GetCurrentStateName(), "C");
  EXPECT_FALSE(animator->GetBool("T"));
}

TEST_F(AnimatorFixture, ExitTimeWaitsForTheClipAndAnyStateDoesNotRestartItself) {
  auto controller = TwoStates();
  // Half a second long, so normalized time runs twice as fast as seconds: 0.4 s is 0.8.
  auto shortClip = Hold("Chest", 10.0f, 0.5f);
  controller->AddState("Short", shortClip);
  AnimatorTransition any;
  // This transition can start from whichever state is current, including Short itself, which is
  // the case the test watches.
  any.from = AnimatorTransition::kAnyState;
  any.to = "Short";
  any.conditions = {AnimatorCondition::If("B")};
  controller->AddTransition(any);
  AnimatorTransition out;
  out.from = "Short";
  out.to = "A";
  out.hasExitTime = true;
  out.exitTime = 1.0f;
  // Leaving needs both the exit time and B being false. Neither of them is enough alone.
  out.conditions = {AnimatorCondition::IfNot("B")};
  controller->AddTransition(out);
  Animator* animator = Attach(controller);

  animator->SetBool("B", true);
  animator->Advance(0.01f);
  ASSERT_EQ(animator->GetCurrentStateName(), "Short");
  animator->Advance(0.3f);  // the any-state transition still holds but does not restart Short
  // The time is 0.3 and not 0.31 because the step that enters a state leaves it at time 0. A
  // restart would have put it back to 0.
  EXPECT_NEAR(animator->GetCurrentStateTime(), 0.3f, 1e-5f);
  animator->SetBool("B", false);
  animator->Advance(0.1f);
  EXPECT_EQ(animator->GetCurrentStateName(), "Short");  // normalized 0.8 < 1
  EXPECT_NEAR(animator->GetCurrentStateNormalizedTime(), 0.8f, 1e-4f);
  // The state time becomes 0.3 + 0.1 + 0.15 = 0.55 s, normalized 1.1, which is past the exit time
  // of 1, and B is already false.
  animator->Advance(0.15f);
  EXPECT_EQ(animator->GetCurrentStateName(), "A");
}

TEST_F(AnimatorFixture, AFloatParameterDrivesTheStateSpeed) {
  auto controller = std::make_shared<AnimatorController>("Speed");
  controller->AddFloat("Speed", 1.0f);
  // The state has a fixed speed of 2, and the named parameter is a further factor on top of it.
  controller->AddState("Walk", Ramp("Chest", true), 2.0f, "Speed");
  Animator* animator = Attach(controller);
  animator->SetFloat("Speed", 0.25f);
  animator->Advance(1.0f);  // 1 s x 2 x 0.25
  EXPECT_NEAR(animator->GetCurrentStateNormalizedTime(), 0.5f, 1e-5f);
  EXPECT_NEAR(chest->localRotation(), 50.0f, 1e-3f);
  // A factor of 0 freezes the clip where it is: the angle stays at 50 and does not fall back to
  // the start.
  animator->SetFloat("Speed", 0.0f);
  animator->Advance(1.0f);
  EXPECT_NEAR(chest->localRotation(), 50.0f, 1e-3f);
  animator->SetFloat("Speed", 1.0f);
  animator->SetSpeed(0.5f);
  // That product is 0.3, added to the 0.5 already played, which gives 0.8. The animator's own
  // speed, the state's speed and the parameter all multiply.
  animator->Advance(0.3f);  // 0.3 x 0.5 x 2 x 1
  EXPECT_NEAR(animator->GetCurrentStateNormalizedTime(), 0.8f, 1e-4f);
}

TEST_F(AnimatorFixture, ClipsSampleAtKnownTimesLoopingAndOnce) {
  struct Case {
    bool loop;
    float time;
    float angle;
  };
  // Looping keeps the fraction of the time, so 2.75 s reads the ramp at 0.75 and gives 75. Without
  // looping the clip holds its last value, 100, however late it is sampled.
  const Case cases[] = {{true, 0.25f, 25.0f},  {true, 1.25f, 25.0f},   {true, 2.75f, 75.0f},
                        {false, 0.25f, 25.0f}, {false, 1.25f, 100.0f}, {false, 9.0f, 100.0f}};
  for (const Case& c : cases) {
    auto controller = std::make_shared<AnimatorController>("Clip");
    controller->AddState("Ramp", Ramp("Chest", c.loop));
    GameObject* other = MakeStickFigure();
    // A single step from the start covers the whole time, so a looping clip must cope with a step
    // that spans several plays.
    other->AddComponent<Animator>(controller)->Advance(c.time);
    EXPECT_NEAR(other->transform()->Find("Pelvis")->Find("Chest")->localRotation(), c.angle, 1e-3f)
        << (c.loop ? "loop " : "once ") << c.time;
  }
}

TEST_F(AnimatorFixture, ClipValuesAddToTheBasePoseAndUnkeyedBonesReturnToIt) {
  // Set before the animator is attached, so 30 becomes the chest's base angle and clip angles are
  // added to it.
  chest->SetLocalRotation(30.0f);
  Transform* pelvis = figure->transform()->Find("Pelvis");
  auto controller = std::make_shared<AnimatorController>("Base");
  controller->AddTrigger("Go");
  auto bob = ClipFromJson(R"({"length": 1, "bones": {"Chest": {"angle": [[0, 10]]},
                                                    "Pelvis": {"y": [[0, 0.1]], "scaleX": [[0, 2]]}}})");
  controller->AddState("Bob", bob);
  controller->AddState("Still", Hold("Chest", 0.0f));
  AnimatorTransition t;
  t.from = "Bob";
  t.to = "Still";
  t.conditions = {AnimatorCondition::If("Go")};
  controller->AddTransition(t);
  Animator* animator = Attach(controller);

  animator->Advance(0.1f);
  // 30 from the base plus 10 from the clip.
  EXPECT_NEAR(chest->localRotation(), 40.0f, 1e-4f);
  // The figure's pelvis stands at y 0.5 and the clip adds 0.1.
  EXPECT_NEAR(pelvis->localPosition().y, 0.6f, 1e-5f);
  // Scale is multiplied, not added: a base of 1 and a key of 2 give 2, where a sum would give 3.
  EXPECT_NEAR(pelvis->localScale().x, 2.0f, 1e-5f);
  animator->SetTrigger("Go");
  animator->Advance(0.1f);  // Still keys only the chest: the pelvis goes back to its base
  // Still does key the chest, but with 0, so the base angle of 30 shows through.
  EXPECT_NEAR(chest->localRotation(), 30.0f, 1e-4f);
  EXPECT_NEAR(pelvis->localPosition().y, 0.5f, 1e-5f);
  EXPECT_NEAR(pelvis->localScale().x, 1.0f, 1e-5f);
}

TEST_F(AnimatorFixture, CrossFadeBlendsFromThePoseItLeaves) {
  auto controller = TwoStates();
  AnimatorTransition t;
  t.from = "A";
  t.to = "B";
  t.conditions = {AnimatorCondition::If("T")};
  // The blend lasts 0.2 s, so each 0.1 s step after its start moves the weight by one half.
  t.duration = 0.2f;
  controller->AddTransition(t);
  Animator* animator = Attach(controller);
  animator->Advance(0.05f);
  animator->SetTrigger("T");
  animator->Advance(0.05f);
  EXPECT_TRUE(animator->IsInTransition());
  // The target counts as the current state from the moment the blend begins, although the pose is
  // still entirely that of A.
  EXPECT_EQ(animator->GetCurrentStateName(), "B");
  EXPECT_NEAR(chest->localRotation(), 0.0f, 1e-4f);
  animator->Advance(0.1f);
  // Halfway between the 0 of A and the 90 of B.
  EXPECT_NEAR(chest->localRotation(), 45.0f, 1e-3f);
  animator->Advance(0.1f);
  EXPECT_FALSE(animator->IsInTransition());
  EXPECT_NEAR(chest->localRotation(), 90.0f, 1e-4f);
}

TEST_F(AnimatorFixture, DetachingStopsWritingAndReattachingStartsAtTheDefaultState) {
  auto controller = TwoStates();
  // B is made the default because A would be it otherwise. Playing A below moves the animator off
  // the default, so finding B after the controller is attached again proves a restart.
  controller->SetDefaultState("B");
  Animator* animator = Attach(controller);
  animator->Play("A");
  animator->Advance(0.5f);
  EXPECT_EQ(animator->GetCurrentStateName(), "A");

  ConsoleCapture quiet;
  // Keeps a shared reference to the controller, so that it can be handed back after the animator
  // has let go of it.
  auto remembered = animator->controller();
  animator->SetController(nullptr);
  EXPECT_EQ(animator->GetCurrentStateName(), "");
  // Neither state would produce this angle on the figure's base of 0, so an animator that still
  // wrote poses would be noticed.
  chest->SetLocalRotation(-20.0f);
  animator->Advance(0.5f);
  EXPECT_EQ(chest->localRotation(), -20.0f);
  // Values set while detached carry over; triggers do not.
  EXPECT_TRUE(animator->SetBool("B", true));
  // Setting the trigger is accepted while detached, but it must not fire later: it is gone once a
  // controller is attached again. B, set the same way, survives.
  EXPECT_TRUE(animator->SetTrigger("T"));
  // Without a controller there is no state to play, so the call reports failure.
  EXPECT_FALSE(animator->Play("A"));

  animator->SetController(remembered);
  EXPECT_EQ(animator->GetCurrentStateName(), "B");
  EXPECT_EQ(animator->GetCurrentStateNormalizedTime(), 0.0f);
  EXPECT_TRUE(animator->GetBool("B"));
  EXPECT_FALSE(animator->GetBool("T"));
  animator->Advance(0.01f);
  // The result is 90 and not 70, so the -20 written directly to the bone while detached has not
  // become the base. The base of 0 from the first attachment still holds.
  EXPECT_NEAR(chest->localRotation(), 90.0f, 1e-4f);
}

TEST_F(AnimatorFixture, EnginePlaysItInPostUpdateAndADisabledAnimatorWritesNothing) {
  auto controller = std::make_shared<AnimatorController>("Frames");
  controller->AddState("Ramp", Ramp("Chest", true));
  Animator* animator = Attach(controller);
  game.StepFrames(3);
  // The ramp turns 100 degrees per second, so three frames only have to add up to more than 0.01
  // s.
  EXPECT_GT(chest->localRotation(), 1.0f);

  animator->SetEnabled(false);  // a ragdoll takes over
  // An angle outside the ramp's range of 0 to 100 cannot come from the clip.
  chest->SetLocalRotation(123.0f);
  game.StepFrames(3);
  EXPECT_EQ(chest->localRotation(), 123.0f);

  // Paused game time: only an animator on unscaled time moves.
  animator->SetEnabled(true);
  // One frame with normal time lets the animator replace the 123 with its own angle. Without it
  // the comparison below would start from a value the clip never wrote.
  game.StepFrames(1);
  Time::timeScale = 0.0f;
  const float paused = chest->localRotation();
  game.StepFrames(3);
  EXPECT_EQ(chest->localRotation(), paused);
  animator->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
  game.StepFrames(3);
  EXPECT_NE(chest->localRotation(), paused);
  // The time scale is static and would stay at 0 for tests that run later in the same program.
  Time::timeScale = 1.0f;
}

TEST_F(AnimatorFixture, EventsFireOncePerPassIncludingTheStart) {
  auto clip = Ramp("Chest", true);
  clip->AddEvent(0.0f, "Start");
  clip->AddEvent(0.5f, "Half");
  auto controller = std::make_shared<AnimatorController>("Events");
  controller->AddState("Ramp", clip);
  Animator* animator = Attach(controller);
  std::vector<std::string> fired;
  const int id = animator->AddEventListener([&](const std::string& name) { fired.push_back(name); });
  // Start is passed at 0, 1 and 2 s and Half at 0.5 and 1.5 s. The steps end at 2.4 s, just before
  // the third Half, which makes five events. The one at time 0 counts although no time has passed
  // before it.
  for (int i = 0; i < 24; ++i) animator->Advance(0.1f);  // 2.4 plays
  const std::vector<std::string> expected = {"Start", "Half", "Start", "Half", "Start"};
  EXPECT_EQ(fired, expected);
  animator->RemoveEventListener(id);
  // This second passes Half at 2.5 s and Start at 3 s, so a listener that was still registered
  // would be called.
  animator->Advance(1.0f);
  EXPECT_EQ(fired.size(), expected.size());
}

}  // namespace

namespace {

TEST(AnimatorControllerJsonTest, ReadsConditionsAndInlineClipsAndNamesBadFields) {
  ConsoleCapture capture;
  // Good and bad entries are mixed on purpose: a bad one must be reported with its place in the
  // document and must not spoil the rest. The callback that resolves clips by name finds nothing
  // here, so NoSuchClip fails, while the inline clip of Right does not need it.
  auto controller = AnimatorController::FromJson(nlohmann::json::parse(R"({
    "parameters": [{"name": "Dir", "type": "int", "default": 1}, {"name": "Go", "type": "trigger"},
                   {"name": "Odd", "type": "vector"}],
    "defaultState": "Right",
    "states": [{"name": "Right", "clip": {"length": 1, "bones": {"Chest": {"angle": [[0, 5]]}}}},
               {"name": "Left", "clip": "NoSuchClip"}],
    "transitions": [{"from": "Right", "to": "Left", "conditions": [{"parameter": "Dir", "less": 0}]},
                    {"from": "Left", "to": "Right", "conditions": [{"parameter": "Dir", "equals": 1}]},
                    {"from": "Left", "to": "Up", "conditions": [{"parameter": "Go"}]},
                    {"from": "Right", "to": "Left", "conditions": [{"parameter": "Go", "greater": 1}]}]
  })"),
                                                 "Controllers/Turn.json", [](const std::string&) { return nullptr; });
  ASSERT_NE(controller, nullptr);
  // The first two transitions survive. The third aims at an unknown state and the fourth compares
  // a trigger with a number.
  EXPECT_EQ(controller->transitions().size(), 2u);
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Controllers/Turn.json: parameters[2].type"));
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Controllers/Turn.json: states[1].clip"));
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Controllers/Turn.json: transitions[2]: no state named \"Up\""));
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Controllers/Turn.json: transitions[3]"));

  HeadlessGame game;
  game.LoadScene("S", [] {});
  Animator* animator = MakeStickFigure()->AddComponent<Animator>(controller);
  EXPECT_EQ(animator->GetInteger("Dir"), 1);
  animator->SetInteger("Dir", -1);
  animator->Advance(0.01f);
  // The transition fires because -1 is less than 0. Left is usable although its clip was not
  // found, so a missing clip costs the state its motion and not its place.
  EXPECT_EQ(animator->GetCurrentStateName(), "Left");
  animator->SetInteger("Dir", 1);
  animator->Advance(0.01f);
  EXPECT_EQ(animator->GetCurrentStateName(), "Right");
  // With no states there is nothing to start in, so the whole controller is refused, unlike the
  // single bad fields above.
  EXPECT_EQ(AnimatorController::FromJson(nlohmann::json::parse(R"({"states": []})"), "x", {}), nullptr);
}

}  // namespace
