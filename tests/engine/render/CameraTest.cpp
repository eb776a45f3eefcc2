/*
 * Tests the orthographic camera's mapping between world, screen and viewport, the choice of main
 * camera, and two components that drive a camera from outside. The tests load a scene in a
 * headless game, create a tagged camera, and read results back from the camera or its transform.
 * For the rig and the noise, frames must be stepped before a change shows: the rig writes lens and
 * position into the camera, and the noise adds an offset around that resting place.
 */
#include <gtest/gtest.h>

#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraNoise.h"
#include "engine/render/CameraRig.h"
#include "engine/scene/GameObject.h"
#include "tests/support/HeadlessGame.h"

namespace {
class CameraTest : public ::testing::Test {
 protected:
  HeadlessGame game;
};

// The default tag is the one Camera::main() prefers. The depth of -10 matters to the rig test,
// which checks that following leaves z alone.
Camera* MakeCamera(float size, Vector2 at, const char* tag = "MainCamera") {
  GameObject* o = GameObject::Create("Main Camera");
  o->SetTag(tag);
  o->transform()->SetPosition({at.x, at.y, -10.0f});
  auto* c = o->AddComponent<Camera>();
  c->orthographicSize = size;
  return c;
}

TEST_F(CameraTest, WorldAndScreenMeetAtTheEdgesForEveryLensAndAspect) {
  struct Case {
    float lens;
    int w, h;
  };
  const Case cases[] = {{1.7f, 1280, 720}, {1.7f, 2520, 1080}, {1.9f, 1280, 800}, {2.5f, 1024, 768}, {2.5f, 640, 480}};
  game.LoadScene("S", [] {});
  // Standing off the origin in y makes a mapping that ignores the camera's own position fail.
  Camera* cam = MakeCamera(1.0f, {0.0f, 0.2f});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lens << " at " << c.w << "x" << c.h);
    // The view follows the screen's shape: lens 1.7 at 1280 x 720 is 3.4 units high and 3.4 x
    // 1.778 = 6.04 wide.
    Screen::SetSize(c.w, c.h);
    cam->orthographicSize = c.lens;
    const float aspect = static_cast<float>(c.w) / static_cast<float>(c.h);
    EXPECT_FLOAT_EQ(cam->aspect(), aspect);
    EXPECT_NEAR(cam->ViewSize().y, 2.0f * c.lens, 1e-5f);
    EXPECT_NEAR(cam->ViewSize().x, 2.0f * c.lens * aspect, 1e-4f);
    // The camera's centre is the screen's centre; the top-left corner of the view is pixel (0, 0).
    const Vector3 centre = cam->WorldToScreenPoint({0.0f, 0.2f, 0.0f});
    EXPECT_NEAR(centre.x, c.w * 0.5f, 1e-3f);
    EXPECT_NEAR(centre.y, c.h * 0.5f, 1e-3f);
    const Vector3 topLeft = cam->WorldToScreenPoint({-c.lens * aspect, 0.2f + c.lens, 0.0f});
    EXPECT_NEAR(topLeft.x, 0.0f, 1e-2f);
    EXPECT_NEAR(topLeft.y, 0.0f, 1e-2f);
    // Pixel y grows downwards, so pixel (w, h) is the lowest world y: 0.2 - 1.7 = -1.5 for the
    // first case.
    const Vector3 bottomRight = cam->ScreenToWorldPoint({static_cast<float>(c.w), static_cast<float>(c.h), 0.0f});
    EXPECT_NEAR(bottomRight.x, c.lens * aspect, 1e-4f);
    EXPECT_NEAR(bottomRight.y, 0.2f - c.lens, 1e-4f);
    // The stage's corners (x ±3, y ±1.5) round-trip.
    for (Vector3 p : {Vector3{-3.0f, -1.5f, 0.0f}, Vector3{3.0f, 1.5f, 0.0f}, Vector3{-2.4f, -1.0f, 0.0f}}) {
      const Vector3 back = cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p));
      EXPECT_NEAR(back.x, p.x, 1e-4f);
      EXPECT_NEAR(back.y, p.y, 1e-4f);
    }
    // Viewport y runs upwards from 0 to 1, opposite to pixels, so the view's top edge gives 1.
    const Vector3 vp = cam->WorldToViewportPoint({0.0f, 0.2f + c.lens, 0.0f});
    EXPECT_NEAR(vp.x, 0.5f, 1e-5f);
    EXPECT_NEAR(vp.y, 1.0f, 1e-5f);
  }
}

TEST_F(CameraTest, ARolledCameraStillRoundTripsAndTurnsTheView) {
  game.LoadScene("S", [] {});
  Camera* cam = MakeCamera(2.0f, {1.0f, -0.5f});
  cam->transform()->SetRotation(90.0f);
  // Rolled a quarter turn anticlockwise, its up is the world's -x: world +x shows below the centre.
  const Vector3 right = cam->WorldToScreenPoint({2.0f, -0.5f, 0.0f});
  // Lens 2 shows 4 units over 720 pixels, 180 a unit. The point lies one unit from the camera,
  // hence 180 pixels from the centre (640, 360).
  EXPECT_NEAR(right.x, 640.0f, 1e-3f);
  EXPECT_NEAR(right.y, 360.0f + 180.0f, 1e-3f);
  const Vector3 p{0.3f, 0.7f, 0.0f};
  const Vector3 back = cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p));
  EXPECT_NEAR(back.x, p.x, 1e-4f);
  EXPECT_NEAR(back.y, p.y, 1e-4f);
}

TEST_F(CameraTest, MainPrefersTheTaggedEnabledCamera) {
  game.LoadScene("S", [] {});
  EXPECT_EQ(Camera::main(), nullptr);
  // Without a tagged camera, an enabled untagged one is still found.
  Camera* plain = MakeCamera(1.0f, {}, "Untagged");
  EXPECT_EQ(Camera::main(), plain);
  Camera* tagged = MakeCamera(1.0f, {});
  EXPECT_EQ(Camera::main(), tagged);
  tagged->SetEnabled(false);
  EXPECT_EQ(Camera::main(), plain);
  DestroyImmediate(plain->gameObject());
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, RigPlacesTheCameraAndLetsGoWhileDisabled) {
  Camera* cam = nullptr;
  CameraRig* rig = nullptr;
  GameObject* target = nullptr;
  game.LoadScene("S", [&] {
    cam = MakeCamera(5.0f, {});
    target = GameObject::Create("Target");
    target->transform()->SetPosition({2.0f, 1.0f});
    GameObject* r = GameObject::Create("Rig");
    rig = r->AddComponent<CameraRig>();
    // Differs from the camera's own 5.0, so 1.7 after one frame can only have come from the rig.
    rig->lens.orthographicSize = 1.7f;
    rig->follow = target;
    rig->followOffset = {0.0f, 0.2f};
  });
  game.StepFrames(1);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 1.7f);
  EXPECT_NEAR(cam->transform()->position().x, 2.0f, 1e-5f);
  // Target y 1.0 plus the follow offset 0.2.
  EXPECT_NEAR(cam->transform()->position().y, 1.2f, 1e-5f);
  EXPECT_FLOAT_EQ(cam->transform()->position().z, -10.0f);  // depth is the camera's own

  rig->SetEnabled(false);
  cam->transform()->Translate({0.01f, 0.0f, 0.0f});  // a jitter while the rig is off
  game.StepFrames(2);
  EXPECT_NEAR(cam->transform()->position().x, 2.01f, 1e-5f);

  // Moved while the rig is off; once enabled, the rig must reach the new place within a single
  // frame, with no easing.
  target->transform()->SetPosition({-1.0f, 0.0f});
  rig->SetEnabled(true);
  game.StepFrames(1);
  EXPECT_NEAR(cam->transform()->position().x, -1.0f, 1e-5f);
  EXPECT_NEAR(cam->transform()->position().y, 0.2f, 1e-5f);
}

TEST_F(CameraTest, NoiseShakesWithinItsAmplitudeOnlyWhileItHasGain) {
  Camera* cam = nullptr;
  CameraNoise* noise = nullptr;
  game.LoadScene("S", [&] {
    cam = MakeCamera(1.7f, {});
    GameObject* r = GameObject::Create("Rig");
    r->transform()->SetPosition({0.0f, 0.2f});
    r->AddComponent<CameraRig>()->lens.orthographicSize = 1.7f;
    noise = r->AddComponent<CameraNoise>();
  });
  game.StepFrames(3);
  // Exact equality: with its gains untouched the noise must add nothing at all.
  EXPECT_EQ(cam->transform()->position().x, 0.0f);
  EXPECT_NEAR(cam->transform()->position().y, 0.2f, 1e-6f);

  noise->amplitudeGain = 2.0f;
  noise->frequencyGain = 3.0f;
  float largest = 0.0f;
  float first = cam->transform()->position().x;
  bool moved = false;
  for (int i = 0; i < 60; ++i) {
    game.StepFrames(1);
    const Vector3 p = cam->transform()->position();
    // Measured from the rig's resting place (0, 0.2), taking the larger of the two axes.
    largest = std::max(largest, std::max(std::fabs(p.x), std::fabs(p.y - 0.2f)));
    moved = moved || p.x != first;
  }
  EXPECT_TRUE(moved);
  EXPECT_LE(largest, noise->positionAmplitude.x * 2.0f + 1e-5f);
  // A lower bound as well, so a shake too small to notice does not pass.
  EXPECT_GT(largest, 0.01f);

  noise->amplitudeGain = 0.0f;
  noise->frequencyGain = 0.0f;
  game.StepFrames(1);
  // Zero gain must drop the whole offset in one frame, leaving no drift or roll behind.
  EXPECT_EQ(cam->transform()->position().x, 0.0f);
  EXPECT_EQ(cam->transform()->rotation(), 0.0f);
}
}  // namespace
