/*
 * Builds small scenes, draws them through a RenderSystem and checks what comes out. Two kinds of
 * device stand behind it: null and recording devices, which show the quads, draw calls and live
 * textures, and an off-screen software target whose pixels are read back. Scene objects are not
 * handed to a system, so a test makes its system, loads a scene through the game and calls
 * RenderFrame itself, and two systems can draw the same scene. The last two tests go lower, to the
 * device's triangles and to the sprite cache's sharing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TexturedStrip.h"
#include "engine/render/null/NullRenderDevice.h"
#include "engine/render/sdl/SdlRenderDevice.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/HeadlessGame.h"

namespace {
// Keeps the first vertex colour of every quad drawn, in order.
class RecordingDevice : public NullRenderDevice {
 public:
  using NullRenderDevice::NullRenderDevice;
  // Calls the base first so its own counting still works, then takes six indices as one quad: 12
  // indices add two entries, read at positions 0 and 6. A tail shorter than six is ignored.
  void DrawGeometry(TextureHandle texture, const RenderVertex* vertices, int vertexCount, const int* indices,
                    int indexCount) override {
    NullRenderDevice::DrawGeometry(texture, vertices, vertexCount, indices, indexCount);
    for (int i = 0; i + 5 < indexCount; i += 6) drawn.push_back(vertices[indices[i]].color.r);
  }
  std::vector<float> drawn;  // red channel of each quad
};

// Writes its own order number into a log shared by several markers, so the log shows the sequence
// in which they were drawn. The log must outlive them.
class Marker : public RenderOverlay {
 public:
  explicit Marker(int order, std::vector<int>& log) : order_(order), log_(log) {}
  int OverlayOrder() const override { return order_; }
  void DrawOverlay(RenderContext&) override { log_.push_back(order_); }

 private:
  int order_;
  std::vector<int>& log_;
};

// Each test gets a new game. As a fixture member it is destroyed after the locals of the test
// body, so it outlives a RenderSystem made there.
class RenderTest : public ::testing::Test {
 protected:
  HeadlessGame game;
};

// The size is half the visible height in world units: 1 shows 2 units from top to bottom, whatever
// the width.
Camera* MakeCamera(float size, Color background = Color::Black()) {
  GameObject* o = GameObject::Create("Main Camera");
  o->SetTag("MainCamera");
  auto* c = o->AddComponent<Camera>();
  c->orthographicSize = size;
  c->backgroundColor = background;
  return c;
}

// Sprites of equal order draw in the order they were made, so the sequence of these calls matters
// to the tests.
SpriteRenderer* MakeSprite(const std::shared_ptr<Sprite>& sprite, Color color, int order, Vector2 at = {}) {
  GameObject* o = GameObject::Create("Sprite");
  o->transform()->SetPosition({at.x, at.y});
  return o->AddComponent<SpriteRenderer>(sprite, color, order);
}

// Only red varies, since that is the channel RecordingDevice keeps: Grey(3) shows up there as 0.3.
Color Grey(int i) { return {static_cast<float>(i) / 10.0f, 0.0f, 0.0f, 1.0f}; }

TEST_F(RenderTest, WorldDrawsBySortingOrderThenCreationThenOverlaysByOrder) {
  auto device = std::make_unique<RecordingDevice>(320, 180);
  // Taken before the device moves into the system, which owns it from then on; the pointer is good
  // only while the system lives.
  RecordingDevice* rec = device.get();
  RenderSystem system(std::move(device));
  SpriteRenderer* hidden = nullptr;
  game.LoadScene("S", [&] {
    MakeCamera(1.0f, Color(0.2f, 0.3f, 0.4f));
    auto box = Sprite::Rect({0.1f, 0.1f});
    MakeSprite(box, Grey(3), 5);
    MakeSprite(box, Grey(1), -2);
    MakeSprite(box, Grey(4), 5);
    MakeSprite(box, Grey(2), 0);
    hidden = MakeSprite(box, Grey(9), 1);
    MakeSprite(box, Grey(8), 1)->gameObject()->SetActive(false);
  });
  // Two ways of being hidden are covered: a disabled component here and an inactive object above.
  // Their values 0.9 and 0.8 must not appear in the result.
  hidden->SetEnabled(false);
  std::vector<int> overlays;
  Marker late(10, overlays), early(-1, overlays), same(10, overlays);
  RenderSystem::AddOverlay(&late);
  RenderSystem::AddOverlay(&early);
  RenderSystem::AddOverlay(&same);
  system.RenderFrame();
  // Overlays are registered by pointer with the class, not with this system, so the markers have
  // to be taken out before they go out of scope or a later frame would call dead objects.
  RenderSystem::RemoveOverlay(&late);
  RenderSystem::RemoveOverlay(&early);
  RenderSystem::RemoveOverlay(&same);

  // Orders -2 and 0 come first, then the two of order 5 as they were made: 0.3 before 0.4.
  const std::vector<float> expected = {0.1f, 0.2f, 0.3f, 0.4f};
  ASSERT_EQ(rec->drawn.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(rec->drawn[i], expected[i]) << i;
  EXPECT_EQ(overlays, (std::vector<int>{-1, 10, 10}));
  EXPECT_EQ(rec->LastClearColor(), Color(0.2f, 0.3f, 0.4f));
  EXPECT_EQ(system.lastFrame().renderers, 4);
  // One sprite shared by every renderer at one size: one texture, one batch.
  EXPECT_EQ(system.sprites().TextureCount(), 1);
  EXPECT_EQ(rec->DrawCallCount(), 1);
}

TEST_F(RenderTest, FramesNobodySeesAreCountedButNotDrawnUnlessAScreenshotIsPending) {
  auto device = std::make_unique<RecordingDevice>(1280, 720);
  RecordingDevice* rec = device.get();
  RenderSystem system(std::move(device));
  system.SetSkipUnseenFrames(true);
  int clicks = 0;
  game.LoadScene("S", [&] {
    MakeCamera(1.0f);
    MakeSprite(Sprite::Rect({0.5f, 0.5f}), Color::White(), 0);
    RectTransform* canvas = Ui::CreateCanvas("Canvas");
    Ui::CreateButton("Button", canvas, "Press")->onClick.AddListener([&] { ++clicks; });
  });
  // Frames as the engine runs them, with this system drawing at the end of each.
  auto frames = [&](int n) {
    // The step comes first so that input and layout are done before the system draws, or skips,
    // that frame.
    for (int i = 0; i < n; ++i) {
      game.StepFrames(1);
      system.RenderFrame();
    }
  };
  frames(1);
  EXPECT_EQ(Screen::width(), 1280) << "the screen still follows the device";
  // Pressed 0.01 s from now and held 0.05 s at the centre of the 1280 x 720 screen. The five
  // frames of 1/30 s that follow span about 0.17 s, enough for both press and release.
  Input::Play(InputScript().Tap(Time::realtimeAsDouble + 0.01, {640.0f, 360.0f}, 0.05));
  frames(5);
  EXPECT_EQ(clicks, 1) << "the interface is laid out and hit-tested without being drawn";
  EXPECT_TRUE(rec->drawn.empty());
  // Skipped frames still advance the count: 1 + 5. Screenshot frame numbers refer to this count.
  EXPECT_EQ(system.framesRendered(), 6);
  EXPECT_EQ(system.lastFrame().renderers, 0);

  ConsoleCapture capture;
  // Six frames are done, so number 8 is the second from here. The seventh is drawn because the
  // request is pending, and the eighth tries to write the file and fails, as this device has no
  // pixels to read.
  system.ScheduleScreenshot(::testing::TempDir() + "unseen_shot.png", 8);
  frames(1);
  EXPECT_EQ(system.lastFrame().renderers, 1) << "drawn while a screenshot is pending";
  EXPECT_EQ(system.lastFrame().overlays, RenderSystem::OverlayCount());
  EXPECT_FALSE(rec->drawn.empty());
  frames(1);
  EXPECT_EQ(system.screenshotState(), RenderSystem::ScreenshotState::Failed);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "Screenshot not written"));
  // The recorder keeps adding up over frames, so it is emptied to show what the next frame alone
  // draws.
  rec->drawn.clear();
  frames(1);
  EXPECT_TRUE(rec->drawn.empty()) << "skipping again once the screenshot is settled";
  // Done while the device still exists; the system that owns it is destroyed when this body ends.
  UiSystem::ForgetDevice();
}

TEST_F(RenderTest, SpriteTexturesAreMadeOncePerSizeAndFreedWhenUnused) {
  auto device = std::make_unique<NullRenderDevice>(1280, 720);
  NullRenderDevice* null = device.get();
  RenderSystem system(std::move(device));
  SpriteRenderer* big = nullptr;
  game.LoadScene("S", [&] {
    MakeCamera(1.7f);
    auto limb = Sprite::Capsule({0.05f, 0.3f});
    // Twenty sprites at scale 1 need a single raster between them; the larger one below adds the
    // second. Drawing five frames shows that the number doesn't grow with time either.
    for (int i = 0; i < 20; ++i) MakeSprite(limb, Color::White(), 0, {i * 0.1f - 1.0f, 0.0f});
    big = MakeSprite(limb, Color::White(), 0);
    big->transform()->SetLocalScale({2.0f, 2.0f, 1.0f});
  });
  for (int i = 0; i < 5; ++i) system.RenderFrame();
  EXPECT_EQ(system.sprites().RasterCount(), 2);  // scale 1 and scale 2
  EXPECT_EQ(null->LiveTextureCount(), 2);

  // Five frames without the big sprite are more than the three allowed, so its texture has to go,
  // both from the cache and from the device.
  system.sprites().evictAfterFrames = 3;
  big->gameObject()->SetActive(false);
  for (int i = 0; i < 5; ++i) system.RenderFrame();
  EXPECT_EQ(system.sprites().TextureCount(), 1);
  EXPECT_EQ(null->LiveTextureCount(), 1);

  // Served sizes never shrink a request and stay within about 6 %.
  for (int px = 1; px <= 5000; px += 7) {
    // Above the largest texture side the lower bound is that side, not the request. Small sizes
    // may round up by one pixel, since 7 % of them is less than that: 8 may become 9, while 50 may
    // become at most 53.
    const int s = SpriteCache::StepSize(px);
    EXPECT_GE(s, std::min(px, SpriteCache::kMaxTextureSide));
    EXPECT_LE(s, std::max(px + 1, static_cast<int>(px * 1.07f)));
  }
}

TEST_F(RenderTest, TiledAndSlicedSpritesAreCutIntoTheRightPieces) {
  auto device = std::make_unique<RecordingDevice>(320, 180);
  RecordingDevice* rec = device.get();
  RenderSystem system(std::move(device));
  game.LoadScene("S", [&] {
    MakeCamera(1.0f);
    SpriteRenderer* tiled = MakeSprite(Sprite::Rect({1.0f, 1.0f}), Color::White(), 0);
    tiled->drawMode = SpriteDrawMode::Tiled;
    tiled->size = {2.5f, 1.0f};
    SpriteRenderer* sliced = MakeSprite(Sprite::RoundedRect({1.0f, 1.0f}, 0.2f), Color::White(), 1);
    sliced->drawMode = SpriteDrawMode::Sliced;
    sliced->size = {3.0f, 0.5f};
    MakeSprite(Sprite::Rect({1.0f, 1.0f}), Color::White(), 2, {5.0f, 0.0f});  // off the screen: not sent
  });
  system.RenderFrame();
  // A width of 2.5 over a tile of 1 takes three pieces, the sliced sprite is a 3 x 3 grid, and the
  // one at x = 5 adds nothing because the view ends near 1.78.
  EXPECT_EQ(rec->drawn.size(), 3u + 9u);
}

TEST_F(RenderTest, StripsRepeatTheirTextureRectangleAlongAndAcross) {
  auto device = std::make_unique<RecordingDevice>(320, 180);
  RecordingDevice* rec = device.get();
  RenderSystem system(std::move(device));
  TexturedStrip* strip = nullptr;
  game.LoadScene("S", [&] {
    MakeCamera(1.0f);
    strip = GameObject::Create("Tracer")->AddComponent<TexturedStrip>();
    strip->texture = Sprite::Rect({0.16f, 2.56f});
    strip->length = 1.5f;
  });
  struct Case {
    Vector2 scale;
    float length;
    std::size_t quads;
  };
  // The quad count is the product of both scales rounded up: 1 x 2.5 gives 1 * 3 and 2 x 0.5 gives
  // 2 * 1. A scale of 0 still draws one, a huge one stops at the limit, and a strip without length
  // draws none.
  const Case cases[] = {{{1, 1}, 1.5f, 1},
                        {{1, 2.5f}, 1.5f, 3},
                        {{2, 0.5f}, 1.5f, 2},
                        {{1, 0.0f}, 1.5f, 1},
                        {{1, 1e6f}, 1.5f, TexturedStrip::kMaxRepeats},
                        {{1, 1}, 0.0f, 0}};
  for (const Case& c : cases) {
    rec->drawn.clear();
    strip->textureScale = c.scale;
    strip->length = c.length;
    system.RenderFrame();
    EXPECT_EQ(rec->drawn.size(), c.quads) << c.scale.x << " x " << c.scale.y;
  }
}

// Pixels through the off-screen software target: 320 × 180 with a lens of 1 gives 90
// pixels a world unit, the world origin at pixel (160, 90).
class PixelTest : public RenderTest {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so the bodies can use the system
  // without checking it.
  void SetUp() override {
    std::string error;
    auto device = SdlRenderDevice::Offscreen(320, 180, error);
    ASSERT_NE(device, nullptr) << error;
    system = std::make_unique<RenderSystem>(std::move(device));
  }
  // Each call renders one more frame and then reads it back, which matters wherever a test counts
  // frames or expects something kept from the frame before.
  std::vector<std::uint8_t> Frame() {
    system->RenderFrame();
    std::vector<std::uint8_t> rgba;
    int w = 0;
    int h = 0;
    EXPECT_TRUE(system->device().ReadPixels(rgba, w, h));
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 180);
    return rgba;
  }
  // Rows run from the top, four bytes a pixel: (205, 35) starts at byte (35 * 320 + 205) * 4 =
  // 45620. Nothing checks the range, so x must stay below 320 and y below 180.
  static Color At(const std::vector<std::uint8_t>& rgba, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * 320 + static_cast<std::size_t>(x)) * 4;
    return {rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f, rgba[i + 3] / 255.0f};
  }
  // Allows about 5 of 255 levels for rounding and blending. Alpha is not compared.
  static void ExpectColor(Color got, Color want) {
    EXPECT_NEAR(got.r, want.r, 0.02f);
    EXPECT_NEAR(got.g, want.g, 0.02f);
    EXPECT_NEAR(got.b, want.b, 0.02f);
  }
  // Belongs to the derived fixture, so it is destroyed before the game it draws.
  std::unique_ptr<RenderSystem> system;
};

TEST_F(PixelTest, ARedSpriteLandsWhereTheCameraPutsIt) {
  const Color sky = Color::FromHex(0x18202e);
  game.LoadScene("S", [&] {
    MakeCamera(1.0f, sky);
    MakeSprite(Sprite::Rect({0.5f, 0.5f}), Color::Red(), 0, {0.5f, 0.5f});
    // Half-transparent white over the red's lower half, drawn later by order though made first.
  });
  // The veil spans y 0.25 to 0.5, rows 45 to 67, so row 60 is covered and row 35 is not. Its order
  // of 3 puts it over the red, where half white lifts green and blue from 0 to 0.5.
  GameObject::Create("Veil")
      ->AddComponent<SpriteRenderer>(Sprite::Rect({0.5f, 0.25f}), Color::White().WithAlpha(0.5f), 3)
      ->transform()
      ->SetPosition({0.5f, 0.375f});
  const auto rgba = Frame();
  // The red square covers x 0.25..0.75, y 0.25..0.75: pixels 182..227 across, 22..67 down.
  ExpectColor(At(rgba, 205, 35), Color::Red());
  ExpectColor(At(rgba, 184, 24), Color::Red());
  ExpectColor(At(rgba, 205, 60), Color(1.0f, 0.5f, 0.5f));  // under the veil
  // These points lie a few pixels outside the left and lower edges, so a shifted, enlarged or
  // upside-down picture would fail.
  ExpectColor(At(rgba, 178, 45), sky);
  ExpectColor(At(rgba, 205, 72), sky);
  ExpectColor(At(rgba, 160, 90), sky);
}

TEST_F(PixelTest, SvgArtFlipsAndStripsShowTheirTextureFrame) {
  // Left half blue, right half green.
  const std::string svg =
      "<svg xmlns='http://www.w3.org/2000/svg' width='32' height='16'>"
      "<rect x='0' y='0' width='16' height='16' fill='#0000ff'/>"
      "<rect x='16' y='0' width='16' height='16' fill='#00ff00'/></svg>";
  // One unit by half a unit is 90 x 45 pixels. Centred on pixel column 70, the picture can be
  // sampled 20 pixels to each side, well inside its two 45 pixel halves.
  auto art = Sprite::FromSvg(svg, {1.0f, 0.5f});
  game.LoadScene("S", [&] {
    MakeCamera(1.0f);
    MakeSprite(art, Color::White(), 0, {-1.0f, 0.5f});
    MakeSprite(art, Color::White(), 0, {-1.0f, -0.5f})->flipX = true;
    GameObject* tracer = GameObject::Create("Tracer");
    tracer->transform()->SetPosition({1.0f, 0.0f});
    auto* strip = tracer->AddComponent<TexturedStrip>();
    strip->texture = art;
    strip->width = 0.2f;
    strip->length = 1.5f;
    // Measured in the picture's own 32 x 16 units, so this picks the right, green half.
    strip->textureRect = {16.0f, 0.0f, 16.0f, 16.0f};  // the second frame
  });
  const auto rgba = Frame();
  ExpectColor(At(rgba, 160 - 90 - 20, 45), Color(0, 0, 1));  // left half of the picture
  ExpectColor(At(rgba, 160 - 90 + 20, 45), Color(0, 1, 0));
  ExpectColor(At(rgba, 160 - 90 - 20, 135), Color(0, 1, 0));  // mirrored
  ExpectColor(At(rgba, 160 - 90 + 20, 135), Color(0, 0, 1));
  // The strip stands upright around column 250. Its length of 1.5 is 135 pixels, about rows 22 to
  // 157, so rows 30 and 150 are on it and row 10 shows the background.
  ExpectColor(At(rgba, 250, 30), Color(0, 1, 0));  // along the strip, frame two only
  ExpectColor(At(rgba, 250, 150), Color(0, 1, 0));
  ExpectColor(At(rgba, 250, 10), Color(0, 0, 0));  // past its end
}

TEST_F(PixelTest, ScreenshotIsWrittenAtTheRequestedFrame) {
  game.LoadScene("S", [&] {
    MakeCamera(1.0f, Color(0.0f, 0.0f, 1.0f));
    GameObject* line = GameObject::Create("Line");
    auto* l = line->AddComponent<LineRenderer>();
    // Runs in from the left to the centre, then straight down, so the two yellow samples below
    // test a level leg and an upright one.
    l->SetPositions({{-2.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f}});
    l->SetWidth(0.2f);
    l->startColor = l->endColor = Color(1.0f, 1.0f, 0.0f);
  });
  const std::string path = ::testing::TempDir() + "render_shot.png";
  // No frame has been drawn yet, so the request is still pending after the first and settled by
  // the second.
  system->ScheduleScreenshot(path, 2);
  system->RenderFrame();
  EXPECT_EQ(system->screenshotState(), RenderSystem::ScreenshotState::Pending);
  system->RenderFrame();
  ASSERT_EQ(system->screenshotState(), RenderSystem::ScreenshotState::Written) << system->screenshotError();
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  std::string error;
  ASSERT_TRUE(ImageFile::Load(path, rgba, w, h, error)) << error;
  ASSERT_EQ(w, 320);
  ExpectColor(At(rgba, 100, 90), Color(1, 1, 0));   // on the line's first leg
  ExpectColor(At(rgba, 160, 150), Color(1, 1, 0));  // round the corner
  ExpectColor(At(rgba, 100, 40), Color(0, 0, 1));
  // The file is gone before the next system is given the same path.
  std::remove(path.c_str());

  // A device without pixels reports the failure instead of writing a blank file.
  RenderSystem blind(std::make_unique<NullRenderDevice>());
  ConsoleCapture capture;
  blind.ScheduleScreenshot(path, 1);
  blind.RenderFrame();
  EXPECT_EQ(blind.screenshotState(), RenderSystem::ScreenshotState::Failed);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "Screenshot not written"));
}

// The backdrop kept between frames and the floor that hides what lies under it spare drawing
// and never change the picture: every frame matches one drawn in full, while the view holds,
// moves, a backdrop part changes, and what ends the backdrop goes.
TEST_F(PixelTest, TheKeptBackdropAndTheFloorLeaveEveryFrameAsDrawnInFull) {
  std::string error;
  RenderSystem plain(SdlRenderDevice::Offscreen(320, 180, error));
  // This system draws the same scene in full and serves as the reference.
  plain.SetShortcuts(false);
  Camera* camera = nullptr;
  SpriteRenderer* hill = nullptr;
  SpriteRenderer* bush = nullptr;
  SpriteRenderer* limb = nullptr;
  game.LoadScene("S", [&] {
    camera = MakeCamera(1.0f, Color::FromHex(0x18202e));
    // The bands are 0.45 high and 0.4 apart, so they overlap and leave no gap, and at 4 units they
    // are wider than the view of about 3.56.
    for (int i = 0; i < 4; ++i) {
      const Color band = Color::Lerp(Color::FromHex(0x33415a), Color::FromHex(0x9fb7d0), static_cast<float>(i) / 3.0f);
      MakeSprite(Sprite::Rect({4.0f, 0.45f}), band, -100 + i, {0.0f, 0.8f - 0.4f * static_cast<float>(i)})->backdrop =
          true;
    }
    hill = MakeSprite(Sprite::Ellipse({1.6f, 0.9f}), Color::FromHex(0x3a5a40), -80, {-0.6f, -0.3f});
    hill->backdrop = true;
    // Not part of the backdrop, before the floor: the backdrop ends at the hill.
    bush = MakeSprite(Sprite::Circle(0.5f), Color::FromHex(0xd04040).WithAlpha(0.6f), -70, {0.5f, -0.4f});
    // Covers y from -1.4 to -0.4, beyond the lower edge of the view, and hides the lower part of
    // the hill and bush.
    MakeSprite(Sprite::Rect({5.0f, 1.0f}), Color::FromHex(0x4a3b2a), -60, {0.0f, -0.9f})->backdrop = true;
    limb = MakeSprite(Sprite::Capsule({0.1f, 0.5f}), Color::FromHex(0x1d1a1c), 10, {0.2f, -0.4f});
  });
  // Draws exactly one frame with each system, so what the fast one keeps from earlier frames is
  // tested against the same history. The comparison is byte for byte, without the tolerance of
  // ExpectColor, because a shortcut may not alter a single level.
  auto same = [&](const std::string& step) {
    const std::vector<std::uint8_t> fast = Frame();
    plain.RenderFrame();
    std::vector<std::uint8_t> full;
    int w = 0;
    int h = 0;
    ASSERT_TRUE(plain.device().ReadPixels(full, w, h));
    ASSERT_EQ(fast.size(), full.size());
    int differing = 0;
    for (std::size_t i = 0; i < fast.size(); ++i) differing += fast[i] != full[i] ? 1 : 0;
    EXPECT_EQ(differing, 0) << step;
  };
  auto turnLimb = [&](float degrees) { limb->transform()->SetRotation(degrees); };
  // The limb turns between frames (30, 37, 44 degrees), so a fast path that repeated the whole
  // last picture instead of the backdrop would be caught.
  for (int frame = 0; frame < 3; ++frame) {
    turnLimb(30.0f + 7.0f * static_cast<float>(frame));
    same("still view, frame " + std::to_string(frame));
  }
  EXPECT_TRUE(system->lastFrame().backdropReused);
  // Moves the view by 11.7 and 6.3 pixels, not whole ones. The first frame afterwards can't reuse
  // the old backdrop; by the third a new one is in use.
  camera->transform()->SetPosition({0.13f, 0.07f, 0.0f});
  same("the view moved");
  EXPECT_FALSE(system->lastFrame().backdropReused);
  same("moved, kept");
  same("moved, from the backdrop");
  EXPECT_TRUE(system->lastFrame().backdropReused);
  // A changed part has to end the reuse even though the view stands still.
  hill->color = Color::FromHex(0x2f4a35);
  same("the hill changed");
  EXPECT_FALSE(system->lastFrame().backdropReused);
  // Without the bush, hill and floor follow each other in drawing order, so nothing separates them
  // any more.
  bush->gameObject()->SetActive(false);  // now the backdrop reaches the floor
  for (int frame = 0; frame < 3; ++frame) {
    turnLimb(-40.0f - 11.0f * static_cast<float>(frame));
    same("the floor in the backdrop, frame " + std::to_string(frame));
  }
  EXPECT_TRUE(system->lastFrame().backdropReused);
}

TEST_F(RenderTest, BrokenArtIsReportedOnceAndDrawsNothing) {
  ConsoleCapture capture;
  std::string error;
  auto device = SdlRenderDevice::Offscreen(64, 64, error);
  ASSERT_NE(device, nullptr) << error;
  RenderSystem system(std::move(device));
  game.LoadScene("S", [&] {
    MakeCamera(1.0f);
    auto broken = Sprite::FromSvg("PK\x03\x04 not a picture", {1.0f, 1.0f});
    broken->SetName("Broken");
    MakeSprite(broken, Color::White(), 0);
    MakeSprite(broken, Color::White(), 0);
  });
  system.RenderFrame();
  system.RenderFrame();
  int reports = 0;
  // Two renderers over two frames give four occasions to complain about the same sprite, and one
  // line is expected.
  for (const LogLine& line : capture.Lines()) reports += line.text.find("Broken") != std::string::npos ? 1 : 0;
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(system.device().DrawCallCount(), 0);
  auto missing = Sprite::Load("Art/NoSuchThing.svg", {0.4f, 0.4f});
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "NoSuchThing.svg"));
  // A missing file still yields a usable sprite of the requested size, so callers need no null
  // check here.
  EXPECT_NEAR(missing->size().x, 0.4f, 1e-6f);
  EXPECT_EQ(Sprite::Load("Art/NoSuchThing.svg", {0.4f, 0.4f}), missing);  // cached
  // A path that leaves the assets folder is not opened at all.
  auto outside = Sprite::Load("../../../../etc/hostname", {0.3f, 0.0f});
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "not a path inside the assets folder"));
  EXPECT_NEAR(outside->size().x, 0.3f, 1e-6f);
}

TEST_F(RenderTest, ParticlesBurstFallAndDieWithoutTouchingTheGameRandomSequence) {
  ParticleEmitter* fx = nullptr;
  game.LoadScene("S", [&] {
    GameObject* o = GameObject::Create("Blood");
    o->transform()->SetPosition({1.0f, 2.0f});
    fx = o->AddComponent<ParticleEmitter>();
    fx->burstCount = 12;
    // With equal speed limits, no spread and a fixed direction, the particles differ only in
    // lifetime, between 0.2 and 0.4 s.
    fx->duration = 0.1f;
    fx->lifetime = {0.2f, 0.4f};
    fx->speed = {1.0f, 1.0f};
    fx->direction = 0.0f;
    fx->spread = 0.0f;
    fx->gravity = 9.81f;
    fx->startColor = Color::Red();
    fx->colorOverLife = {{0.0f, Color::White()}, {1.0f, Color::White().WithAlpha(0.0f)}};
  });
  // The game's random sequence must come out the same with or without effects, so simulating may
  // not draw from it.
  const std::uint64_t draws = Random::DrawCount();
  EXPECT_EQ(fx->particleCount(), 12);
  EXPECT_TRUE(fx->IsAlive());
  fx->Simulate(0.1f);
  EXPECT_EQ(Random::DrawCount(), draws);
  // Halfway between alpha 1 and 0 is 0.5, while red stays at 1 because both colour keys are white.
  EXPECT_NEAR(fx->ColorAt(0.5f).a, 0.5f, 1e-5f);
  EXPECT_NEAR(fx->ColorAt(0.5f).r, 1.0f, 1e-5f);
  // With the 0.1 s simulated above, 0.6 s have passed, longer than the longest lifetime of 0.4 s.
  game.StepSeconds(0.5);
  EXPECT_EQ(fx->particleCount(), 0);
  EXPECT_FALSE(fx->IsAlive());

  fx->burstCount = 0;
  fx->rateOverTime = 100.0f;
  fx->duration = 0.5f;
  // Ten seconds outlast the test, so no particle dies and the count equals the number emitted: 100
  // * 0.25 = 25, then 100 * 0.5 = 50 when the duration ends, though a whole second more is
  // simulated.
  fx->lifetime = {10.0f, 10.0f};
  fx->Play();
  fx->Simulate(0.25f);
  EXPECT_EQ(fx->particleCount(), 25);
  fx->Simulate(1.0f);  // emission stops with the duration
  EXPECT_EQ(fx->particleCount(), 50);
  EXPECT_FALSE(fx->isPlaying());
  fx->gameObject()->SetActive(false);
  EXPECT_EQ(fx->particleCount(), 0);
}
}  // namespace

namespace {
// Every order of a rectangle's two triangles, on the software target, covers exactly the
// rectangle (SDL's own rectangle finder misreads some orders of a quad filling the target,
// drawing part of it or writing past the target).
TEST(SoftwareDeviceTest, QuadsInAnyIndexOrderCoverExactlyTheirRectangle) {
  std::string error;
  auto device = SdlRenderDevice::Offscreen(1280, 720, error);
  ASSERT_NE(device, nullptr) << error;
  // A texture as large as the target: what a full-screen picture uses.
  std::vector<std::uint8_t> white(1280 * 720 * 4, 255);
  // The texture is plain white, so the red of the vertices comes through unchanged.
  const TextureHandle texture = device->CreateTexture(1280, 720, white.data());
  struct Case {
    float x0, y0, x1, y1;
    bool rotated;
  };
  // One fills the target, one has edges between pixels, and one is turned so that it isn't an
  // upright rectangle at all.
  const Case rects[] = {{0, 0, 1280, 720, false}, {10.4f, 20.6f, 60.4f, 50.6f, false}, {40, 20, 100, 70, true}};
  // The first three split the quad along corners 0 and 2, the third with its triangles wound the
  // other way; the last splits it along 1 and 3.
  const int orders[][6] = {{0, 1, 2, 0, 2, 3}, {0, 1, 2, 2, 3, 0}, {2, 1, 0, 3, 2, 0}, {1, 2, 3, 3, 0, 1}};
  for (const Case& r : rects) {
    for (const auto& order : orders) {
      SCOPED_TRACE(testing::Message() << r.x0 << "," << r.y0 << " order " << order[0] << order[1] << order[2]
                                      << order[3] << order[4] << order[5]);
      RenderVertex v[4];
      const Vector2 corners[4] = {{r.x0, r.y1}, {r.x1, r.y1}, {r.x1, r.y0}, {r.x0, r.y0}};
      const Vector2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
      for (int i = 0; i < 4; ++i) {
        v[i].position = corners[i];
        if (r.rotated) {  // a diamond: the rectangle turned 45 degrees about its centre
          const Vector2 c{(r.x0 + r.x1) * 0.5f, (r.y0 + r.y1) * 0.5f};
          const Vector2 d = corners[i] - c;
          // 0.7071 is both the sine and the cosine of 45 degrees. For the third case the centre is
          // (70, 45), and the corner (40, 70) goes to about (31.1, 41.5).
          v[i].position = c + Vector2{(d.x - d.y) * 0.7071f, (d.x + d.y) * 0.7071f};
        }
        v[i].uv = uv[i];
        v[i].color = Color::Red();
      }
      // Each order gets its own cleared frame, so the red counted below comes from this one draw.
      device->BeginFrame(Color::Black());
      device->DrawGeometry(texture, v, 4, order, 6);
      device->EndFrame();
      std::vector<std::uint8_t> rgba;
      int w = 0, h = 0;
      ASSERT_TRUE(device->ReadPixels(rgba, w, h));
      int red = 0;
      for (std::size_t i = 0; i < rgba.size(); i += 4) red += rgba[i] > 128 ? 1 : 0;
      const float area = (r.x1 - r.x0) * (r.y1 - r.y0);
      // Upright rectangles may be off by about one pixel along two sides: 1500 give or take 80 for
      // the second case. The slanted edges of the diamond are allowed 5 %, 150 of 3000. Too many
      // pixels fail just like too few.
      EXPECT_NEAR(red, area, r.rotated ? area * 0.05f : (r.x1 - r.x0) + (r.y1 - r.y0));
    }
  }
}
}  // namespace

namespace {
// Sprites whose pixels come out the same share one texture, in one scene or the next; those
// that differ in shape, corner or picture get their own.
TEST_F(RenderTest, SpritesMadeAlikeShareTheirTextures) {
  const std::string svg = "<svg width='10' height='10'><rect width='10' height='10' fill='#fff'/></svg>";
  struct Case {
    const char* name;
    std::shared_ptr<Sprite> a, b;
    bool shared;
  };
  // The two circles differ only in world size, which doesn't count once the pixel size is given.
  // The last pair differs by a trailing space alone: pictures are told apart by their text, not by
  // how they look.
  const Case cases[] = {
      {"one shape made twice", Sprite::Capsule({0.05f, 0.3f}), Sprite::Capsule({0.05f, 0.3f}), true},
      {"a circle at another world size", Sprite::Circle(0.2f), Sprite::Circle(0.4f), true},
      {"one picture made twice", Sprite::FromSvg(svg), Sprite::FromSvg(svg), true},
      {"a circle and a capsule", Sprite::Circle(0.2f), Sprite::Capsule({0.2f, 0.2f}), false},
      {"other corners", Sprite::RoundedRect({1.0f, 0.5f}, 0.1f), Sprite::RoundedRect({1.0f, 0.5f}, 0.2f), false},
      {"other pictures", Sprite::FromSvg(svg), Sprite::FromSvg(svg + " "), false},
  };
  for (const Case& c : cases) {
    // A new system for each case starts with an empty cache, so the raster count below belongs to
    // this pair alone.
    auto device = std::make_unique<NullRenderDevice>(320, 180);
    RenderSystem system(std::move(device));
    // Both are asked for at 40 x 40, so only the sprites themselves can make the textures differ.
    const TextureHandle first = system.sprites().Get(*c.a, 40, 40);
    const TextureHandle second = system.sprites().Get(*c.b, 40, 40);
    EXPECT_EQ(first == second, c.shared) << c.name;
    EXPECT_EQ(system.sprites().RasterCount(), c.shared ? 1 : 2) << c.name;
  }
}
}  // namespace
