/*
 * Builds small canvases in a headless game, draws them through UiSystem into a device and checks
 * what arrived there. Two tests use RecordingDevice, which notes each draw before passing it on to
 * NullRenderDevice, so order, clipping and alpha can be read back by index; the sprite test asks
 * the SpriteCache for its texture count instead. The scene builders fill pointers that the test
 * bodies use after LoadScene to change a scene between draws.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/null/NullRenderDevice.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/HeadlessGame.h"

namespace {
// Remembers the colour of every draw and whether a clip was on.
class RecordingDevice : public NullRenderDevice {
 public:
  RecordingDevice() : NullRenderDevice(1920, 1080) {}
  void DrawGeometry(TextureHandle texture, const RenderVertex* vertices, int vertexCount, const int* indices,
                    int indexCount) override {
    // The first vertex stands for the whole draw, so the three lists gain one entry per call and
    // share their indices.
    colors.push_back(vertices[0].color);
    clipped.push_back(clip);
    textures.push_back(texture);
    NullRenderDevice::DrawGeometry(texture, vertices, vertexCount, indices, indexCount);
  }
  void SetClip(const PixelRect* rect) override {
    // A null rectangle ends the clip. The flag is the current state, not a record, so Clear()
    // leaves it alone.
    clip = rect != nullptr;
    NullRenderDevice::SetClip(rect);
  }
  void Clear() {
    colors.clear();
    clipped.clear();
    textures.clear();
  }
  std::vector<Color> colors;
  std::vector<bool> clipped;
  std::vector<TextureHandle> textures;
  bool clip = false;
};

TEST(UiDrawTest, SortingOrderMasksAndHiddenParts) {
  HeadlessGame game;
  uitest::SetScreen(1920, 1080);
  RecordingDevice device;
  const Color top{1, 0, 0, 1}, bottom{0, 1, 0, 1}, inside{0, 0, 1, 1}, outside{1, 1, 0, 1};
  RectTransform *upper = nullptr, *lower = nullptr;
  Image* panel = nullptr;
  game.LoadScene("Draw", [&] {
    upper = Ui::CreateCanvas("Upper", 5);
    Ui::CreateImage("Top", upper, top);
    lower = Ui::CreateCanvas("Lower", 0);
    Ui::CreateImage("Bottom", lower, bottom);
    // Fully transparent, so the view adds no draw of its own: the six draws counted below are
    // bottom, inside, three for the panel and top.
    Image* view = Ui::CreateImage("View", lower, Color::Clear());
    view->rectTransform()->Place({0.5f, 0.5f}, {600.0f, 0.0f}, {200.0f, 200.0f});
    view->gameObject()->AddComponent<RectMask2D>();
    Ui::CreateImage("Inside", view->rectTransform(), inside);
    // Raised 500 above the centre of a view only 200 high, so it lies wholly outside the mask.
    Ui::CreateImage("Outside", view->rectTransform(), outside)->rectTransform()->SetAnchoredPosition({0.0f, 500.0f});
    panel = Ui::CreatePanel("Panel", lower);
    panel->SetColor({0.5f, 0.5f, 0.5f, 1.0f});
  });
  UiSystem::Draw(device);
  // Lower order first; within a canvas, hierarchy order; the clipped-away child is skipped.
  ASSERT_EQ(device.colors.size(), 6u);
  EXPECT_EQ(device.colors[0], bottom);
  EXPECT_EQ(device.colors[1], inside);
  EXPECT_TRUE(device.clipped[1]);
  EXPECT_FALSE(device.clipped[2]) << "the clip ends with the mask's children";
  EXPECT_EQ(device.colors[2], panel->color()) << "a rounded panel: its corners and edges";
  EXPECT_EQ(device.colors[3], panel->color()) << "its flat middle";
  EXPECT_FALSE(device.textures[3]);
  EXPECT_EQ(device.colors[4], panel->borderColor()) << "then its border ring";
  EXPECT_EQ(device.colors[5], top);

  device.Clear();
  // With the upper canvas disabled and the panel inactive, only the bottom image and the masked
  // inside one remain.
  upper->gameObject()->GetComponent<Canvas>()->SetEnabled(false);
  panel->gameObject()->SetActive(false);
  UiSystem::Draw(device);
  ASSERT_EQ(device.colors.size(), 2u);
  EXPECT_EQ(device.colors[0], bottom);
  // The device is declared after the game and is destroyed before it, so UiSystem is told to
  // forget it while both still exist.
  UiSystem::ForgetDevice();
}

TEST(UiDrawTest, ImagesDrawRenderServiceSprites) {
  HeadlessGame game;
  uitest::SetScreen(1920, 1080);
  NullRenderDevice device(1920, 1080);
  SpriteCache cache(device);
  Image* icon = nullptr;
  game.LoadScene("Sprite", [&] {
    RectTransform* canvas = Ui::CreateCanvas("Canvas");
    icon = Ui::CreateImage("Icon", canvas, Color::White());
    icon->SetSprite(Sprite::Circle(1.0f));
    icon->SetPreserveAspect(true);
    icon->rectTransform()->SetSizeDelta({128.0f, 64.0f});
  });
  UiSystem::Draw(device, &cache);
  // The second draw repeats the first unchanged, so a cache that missed would show up as a second
  // texture.
  UiSystem::Draw(device, &cache);
  EXPECT_EQ(cache.TextureCount(), 1) << "rasterised once at the size drawn";
  // Two draws have run and the count is still 1: it covers the last draw and does not add up.
  EXPECT_EQ(UiSystem::LastDrawnQuads(), 1);
  UiSystem::ForgetDevice();
}
}  // namespace

namespace {
TEST(UiDrawTest, CanvasGroupAlphaMultiplies) {
  HeadlessGame game;
  uitest::SetScreen(1920, 1080);
  RecordingDevice device;
  CanvasGroup* group = nullptr;
  game.LoadScene("Group", [&] {
    RectTransform* canvas = Ui::CreateCanvas("Canvas");
    Image* panel = Ui::CreateImage("Panel", canvas, {1, 1, 1, 0.8f});
    group = panel->gameObject()->AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    Ui::CreateImage("Child", panel->rectTransform(), {1, 1, 1, 1});
  });
  UiSystem::Draw(device);
  ASSERT_EQ(device.colors.size(), 2u);
  // The group also fades the image on its own object: 0.8 * 0.5 = 0.4. The child has 1 * 0.5 =
  // 0.5.
  EXPECT_FLOAT_EQ(device.colors[0].a, 0.4f);
  EXPECT_FLOAT_EQ(device.colors[1].a, 0.5f);
  group->alpha = 0.0f;
  device.Clear();
  UiSystem::Draw(device);
  // At zero alpha no geometry is sent at all, rather than invisible quads.
  EXPECT_TRUE(device.colors.empty());

  UiSystem::ForgetDevice();
}
}  // namespace
