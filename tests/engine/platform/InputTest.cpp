#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "tests/support/HeadlessGame.h"

namespace {

// Records, every Update, what game code sees of the pointer and one key.
struct FrameView {
  bool held, down, up, keyDown, keyHeld;
  Vector2 position;
};

// Adds one entry per Update, so frames[i] holds what was visible in frame i + 1.
class InputRecorder : public Component {
 public:
  std::vector<FrameView> frames;
  void Update() override {
    frames.push_back({Input::GetPointer(), Input::GetPointerDown(), Input::GetPointerUp(),
                      Input::GetKeyDown(KeyCode::Space), Input::GetKey(KeyCode::Space), Input::PointerPosition()});
  }
};

}  // namespace

TEST(Input, ScriptedPointerAndKeysAppearOnTheirFramesOnly) {
  HeadlessGame game;  // frames of 1/30 s: frame n starts at (n - 1) / 30 s
  InputRecorder* recorder = nullptr;
  game.LoadScene("InputTest", [&] { recorder = GameObject::Create("Recorder")->AddComponent<InputRecorder>(); });
  const double f = 1.0 / 30.0;
  InputScript script;
  // An event at n * f shows up in frame n + 1, at index n: the press at 1 * f is seen in frame 2,
  // the release at 3 * f in frame 4.
  script.Press(1 * f, {10, 20})
      .Move(2 * f, {30, 40})
      .Release(3 * f, {50, 60})
      .Tap(5 * f, {7, 8})  // press and release inside one frame
      .KeyDown(1 * f, KeyCode::Space)
      .KeyDown(2 * f, KeyCode::Space)  // a second down while held is no new press
      .KeyUp(4 * f, KeyCode::Space);
  Input::Play(script);
  game.StepFrames(7);

  ASSERT_EQ(recorder->frames.size(), 7u);
  const auto& fr = recorder->frames;
  // frame:             1      2      3      4      5      6      7
  const bool held[] = {false, true, true, false, false, false, false};
  // Frame 6 has both down and up set while held is false, since the tap began and ended within it.
  // Code that polls only the held state would miss such a tap.
  const bool down[] = {false, true, false, false, false, true, false};
  const bool up[] = {false, false, false, true, false, true, false};
  const bool kDown[] = {false, true, false, false, false, false, false};
  // Held turns false in the frame of the key-up itself: the event at 4 * f clears index 4.
  const bool kHeld[] = {false, true, true, true, false, false, false};
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE("frame " + std::to_string(i + 1));
    EXPECT_EQ(fr[i].held, held[i]);
    EXPECT_EQ(fr[i].down, down[i]);
    EXPECT_EQ(fr[i].up, up[i]);
    EXPECT_EQ(fr[i].keyDown, kDown[i]);
    EXPECT_EQ(fr[i].keyHeld, kHeld[i]);
  }
  EXPECT_EQ(fr[1].position, Vector2(10, 20));
  EXPECT_EQ(fr[2].position, Vector2(30, 40));
  EXPECT_EQ(fr[3].position, Vector2(50, 60));
  EXPECT_EQ(fr[5].position, Vector2(7, 8));
  EXPECT_TRUE(Input::Script()->Finished());
}

TEST(Input, ScriptEventsAddedOutOfOrderPlayInTimeOrderAndResetClearsHeldState) {
  HeadlessGame game;
  InputScript script;
  // The release is added first but is due at 0.2 s, the start of frame 7, so the press at 0 must
  // still play before it. The two wheel events share a frame and add up: 1.5 - 0.5 = 1.0.
  script.Release(0.2, {2, 2}).Press(0.0, {1, 1}).Wheel(0.0, 1.5f).Wheel(0.0, -0.5f);
  Input::Play(script);
  game.StepFrames(1);
  EXPECT_TRUE(Input::GetPointerDown());
  EXPECT_FLOAT_EQ(Input::WheelDelta(), 1.0f);
  game.StepFrames(1);
  EXPECT_TRUE(Input::GetPointer());
  // The wheel value covers a single frame, unlike the held button, which carries over.
  EXPECT_FLOAT_EQ(Input::WheelDelta(), 0.0f);

  // This runs before frame 3, well ahead of the scripted release, so the up seen next comes from
  // ReleaseAll. The release is reported in the following frame like an ordinary one.
  Input::ReleaseAll();
  game.StepFrames(1);
  EXPECT_FALSE(Input::GetPointer());
  EXPECT_TRUE(Input::GetPointerUp());

  Input::Queue({InputEvent::Kind::KeyDown, {}, PointerButton::Primary, false, 0.0f, KeyCode::F11});
  game.StepFrames(1);
  EXPECT_TRUE(Input::GetKey(KeyCode::F11));
  // Built while the first game is still in scope; its construction alone clears the shared keys
  // and drops the script.
  HeadlessGame fresh;  // a new game starts with nothing held
  EXPECT_FALSE(Input::GetKey(KeyCode::F11));
  EXPECT_EQ(Input::Script(), nullptr);
}

TEST(Input, KeyNamesRoundTrip) {
  // Starts at 1 to leave out the zero value. Two keys sharing a name would fail here, as the name
  // can lead back to only one of them.
  for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k) {
    const auto key = static_cast<KeyCode>(k);
    EXPECT_EQ(KeyFromName(KeyName(key)), key) << KeyName(key);
  }
  EXPECT_EQ(KeyFromName("NoSuchKey"), KeyCode::None);
}

TEST(Input, WorldPositionGoesThroughTheMainCamera) {
  HeadlessGame game;
  Screen::SetSize(1280, 720);
  InputScript script;
  script.Move(0.0, {640, 0});
  Input::Play(script);
  game.StepFrames(1);
  EXPECT_EQ(Camera::PointerWorldPosition(), Vector2(640, 0));  // no camera: the screen point

  game.LoadScene("WithCamera", [] {
    GameObject* o = GameObject::Create("Main Camera");
    o->SetTag("MainCamera");
    o->transform()->SetPosition({2, 1, -10});
    o->AddComponent<Camera>()->orthographicSize = 5.0f;
  });
  const Vector2 top = Camera::PointerWorldPosition();  // top centre of the screen
  EXPECT_NEAR(top.x, 2.0f, 1e-4f);
  EXPECT_NEAR(top.y, 6.0f, 1e-4f);
}

namespace {
// Every Update: what each finger's pointer looks like, and the one pointer of the old API.
class PointerRecorder : public Component {
 public:
  struct View {
    std::vector<PointerState> pointers;
    bool held;
    Vector2 position;
  };
  std::vector<View> frames;
  void Update() override { frames.push_back({Input::Pointers(), Input::GetPointer(), Input::PointerPosition()}); }
};

const PointerState* Find(const std::vector<PointerState>& list, int id) {
  for (const PointerState& p : list) {
    if (p.id == id) return &p;
  }
  return nullptr;
}
}  // namespace

// Two fingers at once: each is its own pointer with its own press and release; the first finger
// down alone drives the one pointer, and a tap inside one frame shows as down and up together.
TEST(Input, EachFingerIsItsOwnPointer) {
  HeadlessGame game;
  PointerRecorder* recorder = nullptr;
  game.LoadScene("Fingers", [&] { recorder = GameObject::Create("Recorder")->AddComponent<PointerRecorder>(); });
  const double f = 1.0 / 30.0;
  InputScript script;
  script.AsFinger(1).Press(1 * f, {100, 300}).Move(3 * f, {120, 310}).Release(6 * f, {120, 310});
  script.AsFinger(2).Tap(2 * f, {800, 350}).Press(4 * f, {700, 50}).Release(5 * f, {700, 50});
  Input::Play(script);
  game.StepFrames(8);
  const auto& fr = recorder->frames;
  ASSERT_EQ(fr.size(), 8u);

  struct Expect {
    int frame;
    int id;
    bool present, held, down, up;
  };
  const Expect cases[] = {
      {1, 1, false, false, false, false}, {2, 1, true, true, true, false},    {3, 1, true, true, false, false},
      {3, 2, true, false, true, true},  // the 0 ms tap: down and up in one frame
      {4, 2, false, false, false, false}, {5, 2, true, true, true, false},    {6, 2, true, false, false, true},
      {7, 1, true, false, false, true},   {7, 2, false, false, false, false}, {8, 1, false, false, false, false},
  };
  for (const Expect& c : cases) {
    SCOPED_TRACE("frame " + std::to_string(c.frame) + " finger " + std::to_string(c.id));
    const PointerState* p = Find(fr[c.frame - 1].pointers, c.id);
    ASSERT_EQ(p != nullptr, c.present);
    if (p == nullptr) continue;
    EXPECT_TRUE(p->touch);
    EXPECT_EQ(p->held, c.held);
    EXPECT_EQ(p->down, c.down);
    EXPECT_EQ(p->up, c.up);
  }
  EXPECT_EQ(Find(fr[4].pointers, 1)->position, Vector2(120, 310));
  EXPECT_EQ(Find(fr[4].pointers, 2)->position, Vector2(700, 50));
  // The one pointer is the first finger throughout: the second finger neither moves nor lifts it.
  for (int i = 1; i < 6; ++i) {
    SCOPED_TRACE("frame " + std::to_string(i + 1));
    EXPECT_TRUE(fr[i].held);
    EXPECT_NE(fr[i].position, Vector2(800, 350));
    EXPECT_NE(fr[i].position, Vector2(700, 50));
  }
  EXPECT_FALSE(fr[6].held);

  // A lost focus lifts every finger.
  Input::Play(InputScript()
                  .AsFinger(3)
                  .Press(Time::realtimeAsDouble, {1, 1})
                  .AsFinger(4)
                  .Press(Time::realtimeAsDouble, {2, 2}));
  game.StepFrames(1);
  EXPECT_EQ(Input::Pointers().size(), 2u);
  Input::ReleaseAll();
  game.StepFrames(1);
  for (const PointerState& p : Input::Pointers()) EXPECT_TRUE(p.up && !p.held) << p.id;
  game.StepFrames(1);
  EXPECT_TRUE(Input::Pointers().empty());
  EXPECT_FALSE(Input::GetPointer());
}
