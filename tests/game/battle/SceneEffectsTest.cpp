/*
 * Runs small scene components in a headless game: a position copier, a sorting and tint fitter, a
 * parallax background, and the battle manager with its camera shake. Each test builds its scene
 * inside the LoadScene callback, then moves objects or makes a call, steps frames if the effect
 * needs time, and reads the result back. The objects are held in Ref handles declared outside the
 * callback, so the test can still reach them once the scene stands.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/CameraNoise.h"
#include "engine/render/CameraRig.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/battle/BattleHud.h"
#include "game/battle/CameraControll.h"
#include "game/battle/CopyTransformPosition.h"
#include "game/battle/DepthSortingFitter.h"
#include "game/battle/EnemySpawner.h"
#include "game/battle/MainGm.h"
#include "game/battle/ParalaxBackground.h"
#include "game/foundation/Log.h"
#include "tests/support/HeadlessGame.h"

namespace {
// The parallax tests never hand this camera to the background component, so the component has to
// find it by itself; keep the name and tag when changing this helper.
Camera* MakeCamera() {
  GameObject* object = GameObject::Create("Main Camera");
  object->SetTag("MainCamera");
  return object->AddComponent<Camera>();
}

TEST(SceneEffectsTest, CopyTransformPositionFollowsItsSourceEveryFrame) {
  HeadlessGame game;
  Ref<GameObject> from, to;
  game.LoadScene("S", [&] {
    from = GameObject::Create("from");
    to = GameObject::Create("to");
    auto* copy = GameObject::Create("copy")->AddComponent<CopyTransformPosition>();
    copy->from = from;
    copy->to = to;
  });
  from->transform()->SetPosition({1.0f, 2.0f, 3.0f});
  game.StepFrames(1);
  EXPECT_EQ(to->transform()->position(), (Vector3{1.0f, 2.0f, 3.0f}));
  from->transform()->SetPosition({-4.0f, 0.5f, 0.0f});
  game.StepFrames(1);
  EXPECT_EQ(to->transform()->position(), (Vector3{-4.0f, 0.5f, 0.0f}));
  // The copier itself stays alive and keeps its source field, so the next frames run it against a
  // destroyed object.
  Destroy(from.Get());
  game.StepFrames(2);  // a source gone: the target stays where it is
  EXPECT_EQ(to->transform()->position(), (Vector3{-4.0f, 0.5f, 0.0f}));
}

TEST(SceneEffectsTest, DepthSortingFitterSetsOrderAndTintOnlyWhenSortingIsOn) {
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on);
    HeadlessGame game;
    std::vector<Ref<SpriteRenderer>> sprites;
    game.LoadScene("S", [&] {
      GameObject* figure = GameObject::Create("figure");
      for (int i = 0; i < 2; ++i) {
        // Order 3 and white are the starting values, chosen to differ from the fitter's 12 and its
        // tint, so the pass with sorting off can prove that nothing was written.
        sprites.push_back(
            GameObject::Create("part", figure)->AddComponent<SpriteRenderer>(Sprite::Rect({1, 1}), Color::White(), 3));
      }
      auto* fitter = figure->AddComponent<DepthSortingFitter>();
      fitter->depth = 12;
      // The tint is given in bytes and read back as fractions of 255: 255 gives 1.0, 51 gives 0.2
      // and 102 gives 0.4.
      fitter->color = {255, 0, 51, 102};
      fitter->enableSorting = on;
      // The empty third slot checks that the fitter passes over a missing sprite.
      fitter->spritesAnimated = {sprites[0], sprites[1], nullptr};
    });
    for (const auto& sprite : sprites) {
      EXPECT_EQ(sprite->sortingOrder, on ? 12 : 3);
      const Color expected = on ? Color{1.0f, 0.0f, 0.2f, 0.4f} : Color::White();
      EXPECT_FLOAT_EQ(sprite->color.r, expected.r);
      EXPECT_FLOAT_EQ(sprite->color.g, expected.g);
      EXPECT_FLOAT_EQ(sprite->color.b, expected.b);
      EXPECT_FLOAT_EQ(sprite->color.a, expected.a);
    }
  }
}

TEST(SceneEffectsTest, ParalaxBackgroundMovesWithTheCamera) {
  HeadlessGame game;
  Ref<Camera> camera;
  Ref<GameObject> background;
  game.LoadScene("S", [&] {
    camera = MakeCamera();
    camera->transform()->SetPosition({0.5f, 0.2f, -10.0f});
    background = GameObject::Create("Sky");
    background->transform()->SetPosition({0.0f, 1.0f, 0.0f});
    background->AddComponent<ParalaxBackground>();
  });
  // The camera starts away from the origin, yet the first frame must not move the background: only
  // later changes of the camera count, not its position.
  game.StepFrames(1);
  EXPECT_EQ(background->transform()->position(), (Vector3{0.0f, 1.0f, 0.0f}));
  camera->transform()->SetPosition({0.75f, 0.1f, -10.0f});
  game.StepFrames(1);
  // The camera went from (0.5, 0.2) to (0.75, 0.1), a change of (0.25, -0.1), which takes the
  // background from (0, 1) to (0.25, 0.9).
  const Vector3 at = background->transform()->position();
  EXPECT_FLOAT_EQ(at.x, 0.25f);
  EXPECT_FLOAT_EQ(at.y, 0.9f);
  EXPECT_FLOAT_EQ(at.z, 0.0f);
  game.StepFrames(3);  // a still camera: the background stays
  EXPECT_FLOAT_EQ(background->transform()->position().x, 0.25f);
}

// The rig places the camera after every Update (its shake included): the background follows
// in the same frame, so the sky does not trail the camera by one.
TEST(SceneEffectsTest, ParalaxBackgroundFollowsTheRigInTheSameFrame) {
  HeadlessGame game;
  Ref<Camera> camera;
  Ref<GameObject> rig, background;
  game.LoadScene("S", [&] {
    camera = MakeCamera();
    rig = GameObject::Create("Rig");
    rig->AddComponent<CameraRig>();
    background = GameObject::Create("Sky");
    background->transform()->SetPosition({0.0f, 1.0f, 0.0f});
    background->AddComponent<ParalaxBackground>();
  });
  // Lets the rig place the camera and the background settle before the reference offset is
  // measured.
  game.StepFrames(2);
  const auto offset = [&] { return background->transform()->position() - camera->transform()->position(); };
  const Vector3 before = offset();
  // Each step is compared with the same first offset. A background one frame late would miss by
  // the whole step, for example 0.7 in x on the move from 0.3 to -0.4, far beyond the tolerance
  // left for rounding.
  for (const Vector2 at : {Vector2{0.3f, -0.2f}, Vector2{-0.4f, 0.1f}, Vector2{0.05f, 0.0f}}) {
    rig->transform()->SetPosition({at.x, at.y, 0.0f});
    game.StepFrames(1);
    EXPECT_FLOAT_EQ(camera->transform()->position().x, at.x) << "the rig placed the camera";
    EXPECT_NEAR(offset().x, before.x, 1e-5f);
    EXPECT_NEAR(offset().y, before.y, 1e-5f);
  }
}

// Replaces the HUD's location set-up with a counter; the base method is not called, so the test
// needs none of the real HUD's parts.
class CountingHud : public BattleHud {
 public:
  int inits = 0;
  void INLocationInit() override { ++inits; }
};

TEST(SceneEffectsTest, MainGmWakesTheHudStartsTheFirstWaveAndShakesItsRig) {
  HeadlessGame game;
  std::vector<std::string> said;
  // The sink holds a reference to a local vector, so it has to be taken off before the test
  // returns.
  Log::SetSink([&](Log::Level, const std::string& text) { said.push_back(text); });
  Ref<CountingHud> hud;
  Ref<EnemySpawner> spawner;
  Ref<MainGm> gm;
  Ref<CameraNoise> noise;
  Ref<CameraControll> controller;
  game.LoadScene("TestScene", [&] {
    MakeCamera();
    spawner = GameObject::Create("Spawner")->AddComponent<EnemySpawner>();
    hud = GameObject::Create("UI")->AddComponent<CountingHud>();
    GameObject* rig = GameObject::Create("CM vcam");
    auto* r = rig->AddComponent<CameraRig>();
    noise = rig->AddComponent<CameraNoise>();
    controller = GameObject::Create("Camera")->AddComponent<CameraControll>();
    gm = GameObject::Create("GM")->AddComponent<MainGm>();
    gm->uI = hud.Get();
    // Only the rig is handed over; the noise on the same object and the spawner are left for the
    // manager to reach without help.
    gm->virtualCamera = r;
  });
  // The test has stepped no frame yet, so loading the scene must already have run these starts.
  EXPECT_EQ(hud->inits, 1);
  EXPECT_EQ(spawner->Wave, 1);
  EXPECT_EQ(CameraControll::cameraControll.Get(), controller.Get());
  gm->ShakeCamera(0.5f, 2.0f, 0.1f);
  EXPECT_FLOAT_EQ(noise->amplitudeGain, 0.5f);
  EXPECT_FLOAT_EQ(noise->frequencyGain, 2.0f);
  EXPECT_NE(std::find(said.begin(), said.end(), "MG Shake"), said.end());
  // The shake was asked for 0.1 seconds, so after 0.2 the amplitude has to be back at zero.
  game.StepSeconds(0.2);
  EXPECT_FLOAT_EQ(noise->amplitudeGain, 0.0f);
  Log::SetSink(nullptr);
}
}  // namespace
