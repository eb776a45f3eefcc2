#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/FrameTap.h"
#include "engine/core/Time.h"
#include "engine/io/FileAccess.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/Input.h"
#include "engine/replay/ReplayPlayer.h"
#include "engine/replay/ReplayRecorder.h"
#include "engine/replay/WorldDigest.h"
#include "engine/scene/Component.h"
#include "tests/engine/physics/PhysicsTestKit.h"
#include "tests/engine/resources/TempFolder.h"
#include "tests/support/HeadlessGame.h"

using namespace physics_test;

namespace {

// Kicks its body at every press, harder the further right the press; Space lifts it; a
// lost focus stops it. What the body does depends on every kind of input a replay carries.
class Kicker : public Component {
 public:
  RigidBody2D* body = nullptr;
  int focusId = 0;
  void OnStart() override {
    focusId = AppLifecycle::SubscribeFocusLost([this] { body->SetVelocity({0.0f, 0.0f}); });
  }
  void OnDestroy() override { AppLifecycle::UnsubscribeFocusLost(focusId); }
  void Update() override {
    if (Input::GetPointerDown()) body->AddForce({Input::PointerPosition().x / 200.0f, 4.0f}, ForceMode2D::Impulse);
    if (Input::GetKeyDown(KeyCode::Space)) body->AddForce({0.0f, 6.0f}, ForceMode2D::Impulse);
  }
};

RigidBody2D* BuildField(HeadlessGame& game) {
  RigidBody2D* body = nullptr;
  game.LoadScene("Kicks", [&] {
    Ground();
    body = DynamicBox("Ball", {0.0f, 2.0f})->GetComponent<RigidBody2D>();
    body->gameObject()->AddComponent<Kicker>()->body = body;
  });
  return body;
}

InputEvent Press(InputEvent::Kind kind, float x) {
  InputEvent e;
  e.kind = kind;
  e.position = {x, 300.0f};
  return e;
}

constexpr int kFrames = 200;

// Eight seconds of a window's play: measured steps that wander around 1/30 s, presses,
// a key and a lost focus. Returns where the ball ended.
Vector2 Record(const std::string& path) {
  HeadlessGame game;
  RigidBody2D* body = BuildField(game);
  ReplayRecorder recorder;
  recorder.roundSteps = true;
  std::string error;
  EXPECT_TRUE(recorder.Start(path, ReplayHeader{}, error)) << error;
  for (int frame = 0; frame < kFrames; ++frame) {
    if (frame % 40 == 10) Input::Queue(Press(InputEvent::Kind::PointerDown, 100.0f + static_cast<float>(frame)));
    if (frame % 40 == 12) Input::Queue(Press(InputEvent::Kind::PointerUp, 100.0f));
    if (frame == 75) {
      InputEvent key;
      key.kind = InputEvent::Kind::KeyDown;
      key.key = KeyCode::Space;
      Input::Queue(key);
    }
    if (frame == 95) AppLifecycle::ReportFocusLost();  // the ball is in the air
    game.frameSeconds = 1.0 / 30.0 + ((frame * 37) % 11 - 5) * 1.3e-4;
    game.StepFrames(1);
  }
  recorder.Finish();
  return body->position();
}

ReplayFormat::Contents Read(const std::string& path) {
  std::string bytes;
  std::string error;
  EXPECT_TRUE(FileAccess::ReadText(path, bytes, error)) << error;
  ReplayFormat::Contents contents;
  EXPECT_TRUE(ReplayFormat::Decode(bytes, contents, error)) << error;
  return contents;
}

struct Played {
  bool diverged = false;
  std::string difference;
  std::uint64_t frames = 0;
  int checks = 0;
  Vector2 end;
};

// Plays the frames in a fresh game whose loop runs at another pace: only the recorded steps count.
Played Play(ReplayFormat::Contents contents) {
  HeadlessGame game;
  RigidBody2D* body = BuildField(game);
  ReplayPlayer player;
  player.Start(std::move(contents));
  game.frameSeconds = 0.1;
  for (int i = 0; i < kFrames && !Application::quitRequested; ++i) game.StepFrames(1);
  player.Finish();
  return {player.Diverged(), player.Difference(), player.Played(), player.Checks(), body->position()};
}

}  // namespace

TEST(ReplayPlay, ARecordedRunPlaysBackWithEveryCheckEqual) {
  TempFolder folder;
  const std::string path = folder.File("run.hvreplay");
  const Vector2 recordedEnd = Record(path);
  const ReplayFormat::Contents contents = Read(path);
  ASSERT_TRUE(contents.complete);
  ASSERT_EQ(contents.frames.size(), static_cast<std::size_t>(kFrames));
  EXPECT_EQ(contents.header.digestParts, WorldDigest::PartNames());
  const Played played = Play(contents);
  EXPECT_FALSE(played.diverged) << played.difference;
  EXPECT_EQ(played.frames, static_cast<std::uint64_t>(kFrames));
  EXPECT_GE(played.checks, 6);
  EXPECT_EQ(played.end.x, recordedEnd.x);
  EXPECT_EQ(played.end.y, recordedEnd.y);
  EXPECT_EQ(FrameTap::Current(), nullptr);
}

// A change to what a frame saw stops the play-back at the first check after it, naming the
// frame and the part that differed.
TEST(ReplayPlay, AChangedFrameStopsThePlayBackAtTheNextCheck) {
  TempFolder folder;
  const std::string path = folder.File("run.hvreplay");
  Record(path);
  const ReplayFormat::Contents recorded = Read(path);
  struct Case {
    const char* name;
    std::size_t frame;
    std::function<void(ReplayFrame&)> change;
  };
  const std::vector<Case> cases = {
      {"a press further right", 50, [](ReplayFrame& f) { f.events.at(0).input.position.x += 40.0f; }},
      {"a press dropped", 90, [](ReplayFrame& f) { f.events.clear(); }},
      {"a longer step", 60, [](ReplayFrame& f) { f.seconds += 0.01; }},
      {"no lost focus", 95, [](ReplayFrame& f) { f.events.clear(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReplayFormat::Contents changed = recorded;
    c.change(changed.frames.at(c.frame));
    const Played played = Play(changed);
    ASSERT_TRUE(played.diverged);
    EXPECT_GT(played.frames, c.frame);
    EXPECT_LE(played.frames, c.frame + 40) << played.difference;
    EXPECT_NE(played.difference.find("frame " + std::to_string(played.frames) + " "), std::string::npos)
        << played.difference;
    EXPECT_NE(played.difference.find("differ"), std::string::npos) << played.difference;
  }
}
