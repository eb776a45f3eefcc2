/*
 * Drives a progress bar through a headless game: a test writes the target into value, steps
 * simulated time, then reads back the front layer as currentValue, the rear layer as oldValue, and
 * the drawn widths. Make must run before anything touches bar, since it builds the scene that owns
 * it. The bar acts on a new value at paced updates 0.1 s apart, so the tests step a little more
 * than that before checking. The last test calls the smoothing function directly and needs no
 * scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"
#include "game/foundation/DontDestroy.h"
#include "game/ui/ProgressBar.h"
#include "tests/support/HeadlessGame.h"

namespace {
// A bar 300 reference pixels wide: a track with the two fill layers stretched across it and
// a glow, as the battle builds its wall bar.
class ProgressBarTest : public ::testing::Test {
 protected:
  // The builder captures these arguments by reference, which works because LoadScene runs it
  // before Make returns. Calling Make again loads a new scene and repoints bar at the new
  // component.
  void Make(bool twoLayers, bool glowFill = false, bool glowDecline = false) {
    game.LoadScene("Bar", [&] {
      GameObject::Create("DontDestroy")->AddComponent<DontDestroy>();  // runs the real-time clock
      RectTransform* canvas = Ui::CreateCanvas("Canvas");
      RectTransform* root = Ui::CreateElement("Bar", canvas);
      root->SetSizeDelta({300.0f, 40.0f});
      Image* glow = Ui::CreateImage("Glow", root, Color(1, 1, 1, 0));
      Image* hidden = Ui::CreateImage("Hidden", root, Color::White());
      hidden->rectTransform()->SetAnchors({0, 0}, {1, 1});
      hidden->rectTransform()->SetSizeDelta({-50.0f, 0.0f});  // the bar stretches it when created
      Image* fill = Ui::CreateImage("Fill", root, Color::White());
      fill->rectTransform()->Stretch();
      bar = root->gameObject()->AddComponent<ProgressBar>();
      bar->bar = fill;
      bar->hiddenBar = hidden;
      bar->glow = glow;
      bar->initFilling = ProgressBar::InitialFilling::Full;
      bar->twoLayerFill = twoLayers;
      bar->glowFill = glowFill;
      bar->glowDecline = glowDecline;
      bar->colorGlowFill = Color(0, 1, 0, 0.5f);
      bar->colorGlowDecline = Color(1, 0, 0, 0.5f);
    });
    // The frame runs only after every field is set, so tests start from a bar that has already
    // ticked once with its full configuration.
    game.StepFrames(1);
  }
  // The width a layer is drawn at.
  float Width(const Ref<Image>& layer) const { return bar->sizeX() + layer->rectTransform()->sizeDelta().x; }
  bool GlowActive() const { return bar->glow->gameObject()->activeSelf(); }

  HeadlessGame game;
  // Owned by the scene, null until Make has run.
  ProgressBar* bar = nullptr;
};

TEST_F(ProgressBarTest, StartsFullAndDrawsALeftAlignedFill) {
  Make(true);
  EXPECT_FLOAT_EQ(bar->sizeX(), 300.0f) << "measured from the rear layer stretched over the bar";
  EXPECT_FLOAT_EQ(bar->currentValue(), 1.0f);
  EXPECT_FLOAT_EQ(Width(bar->bar), 300.0f);
  EXPECT_FALSE(GlowActive());
  bar->UpdateView(bar->bar.Get(), 0.25f);
  // The layer's anchors span the bar, so sizeDelta is its width minus the bar's: 300 * 0.25 = 75,
  // and 75 - 300 = -225. A centre at -112.5 with a half width of 37.5 keeps the left edge at -150,
  // where the full bar has it.
  EXPECT_FLOAT_EQ(bar->bar->rectTransform()->sizeDelta().x, -225.0f);
  EXPECT_FLOAT_EQ(bar->bar->rectTransform()->anchoredPosition().x, -112.5f) << "its left edge stays put";
}

TEST_F(ProgressBarTest, ValuesOutsideTheRangeAreClampedAtTheNextPacedUpdate) {
  Make(true);
  bar->value = 1.5f;
  // At 1/30 s a frame this runs five frames, enough to reach a paced update.
  game.StepSeconds(0.15);
  EXPECT_FLOAT_EQ(bar->value, 1.0f);
  EXPECT_FLOAT_EQ(Width(bar->bar), 300.0f);
  bar->value = -0.2f;
  game.StepSeconds(0.15);
  EXPECT_FLOAT_EQ(bar->value, 0.0f);
  EXPECT_FLOAT_EQ(bar->currentValue(), 0.0f);
  EXPECT_FLOAT_EQ(Width(bar->bar), 0.0f);
}

TEST_F(ProgressBarTest, ADropMovesTheFrontAtOnceAndTheRearSlidesAfterIt) {
  Make(true);
  bar->value = 0.4f;
  game.StepSeconds(0.12);
  EXPECT_FLOAT_EQ(bar->currentValue(), 0.4f) << "the front jumps at the first paced update";
  EXPECT_NEAR(Width(bar->bar), 120.0f, 1e-3f);
  EXPECT_TRUE(bar->declining());
  EXPECT_GT(bar->oldValue(), 0.9f) << "the rear layer has only begun to move";
  game.StepSeconds(0.4);
  // The bounds are loose on purpose: they only show the rear still between its start and the
  // target.
  EXPECT_GT(bar->oldValue(), 0.45f);
  EXPECT_LT(bar->oldValue(), 0.95f);
  game.StepSeconds(4.0);
  EXPECT_NEAR(bar->oldValue(), 0.4f, 1e-3f);
  // An error of 1e-3 in the value is already 0.3 pixels here, hence the wider tolerance.
  EXPECT_NEAR(Width(bar->hiddenBar), 120.0f, 0.5f);
}

TEST_F(ProgressBarTest, ARiseMovesTheRearAtOnceAndGrowsTheFrontInPacedSteps) {
  Make(true);
  bar->value = 0.4f;
  // Lets the rear finish its slide, so the rise starts with both layers at rest on 0.4.
  game.StepSeconds(5.0);
  bar->value = 1.0f;
  game.StepSeconds(0.12);
  EXPECT_FLOAT_EQ(bar->oldValue(), 1.0f) << "the rear leads";
  EXPECT_TRUE(bar->filling());
  // The front is drawn only at paced updates: within one 0.1 s interval its width holds.
  std::set<float> widths;
  for (int i = 0; i < 6; ++i) {
    game.StepFrames(1);
    widths.insert(Width(bar->bar));
  }
  EXPECT_GE(widths.size(), 2u) << "it grows";
  // Six frames last 0.2 s, so the set can hold the width before the first update and one after
  // each of two updates.
  EXPECT_LE(widths.size(), 3u) << "six frames hold two paced updates at most";
  game.StepSeconds(1.0);
  EXPECT_GT(bar->currentValue(), 0.95f) << "roughly 0.3 s of smoothing";
  game.StepSeconds(4.0);
  EXPECT_FALSE(bar->filling());
  // An exact comparison: the smoothing has to land on the target, not just stop near it.
  EXPECT_FLOAT_EQ(bar->currentValue(), 1.0f);
  EXPECT_FLOAT_EQ(Width(bar->bar), 300.0f);
}

TEST_F(ProgressBarTest, AnOpposingChangeStopsTheRunningSmoothing) {
  {
    SCOPED_TRACE("two layers: a drop stops the fill");
    Make(true);
    bar->value = 0.2f;
    game.StepSeconds(5.0);
    bar->value = 0.9f;
    game.StepSeconds(0.12);
    // Asserted first, because the later check that filling has stopped proves nothing unless it
    // was running.
    ASSERT_TRUE(bar->filling());
    bar->value = 0.1f;
    game.StepSeconds(0.12);
    EXPECT_FALSE(bar->filling());
    EXPECT_FLOAT_EQ(bar->currentValue(), 0.1f);
  }
  {
    SCOPED_TRACE("one layer: a rise stops the decline");
    // With one layer the decline itself is smoothed, and a rise takes oldValue to the target at
    // once.
    Make(false);
    bar->value = 0.2f;
    game.StepSeconds(0.12);
    ASSERT_TRUE(bar->declining());
    bar->value = 1.0f;
    game.StepSeconds(0.1);
    EXPECT_FALSE(bar->declining());
    EXPECT_TRUE(bar->filling());
    EXPECT_FLOAT_EQ(bar->oldValue(), 1.0f);
  }
}

TEST_F(ProgressBarTest, EachChangeFlashesOnceInItsColour) {
  Make(true, true, true);
  bar->value = 0.5f;
  game.StepSeconds(0.12);
  EXPECT_TRUE(GlowActive()) << "a drop flashes";
  EXPECT_FLOAT_EQ(bar->glow->color().r, 1.0f);
  EXPECT_FLOAT_EQ(bar->glow->color().g, 0.0f);
  game.StepSeconds(6.0);
  EXPECT_FALSE(GlowActive()) << "one flash, then the glow goes";
  EXPECT_FALSE(bar->glowing());

  bar->value = 1.0f;
  game.StepSeconds(0.12);
  EXPECT_TRUE(GlowActive()) << "a rise flashes";
  // Green is 1 only in the fill colour, so this tells the two flashes apart.
  EXPECT_FLOAT_EQ(bar->glow->color().g, 1.0f);
  game.StepSeconds(6.0);
  EXPECT_FALSE(GlowActive());

  // An opaque colour skips the rise and only fades.
  bar->Glow(Color(1, 1, 1, 1));
  EXPECT_TRUE(GlowActive());
  game.StepFrames(2);
  EXPECT_LT(bar->glow->color().a, 1.0f);
}

TEST(ProgressBarSmoothing, ApproachesTheTargetWithoutPassingIt) {
  struct Case {
    float from, to, time;
  };
  // A fall, a rise, a smoothing time of zero, and a start already on the target.
  const Case cases[] = {{1.0f, 0.4f, 0.8f}, {0.4f, 1.0f, 0.3f}, {0.0f, 1.0f, 0.0f}, {0.5f, 0.5f, 0.3f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << " over " << c.time);
    float x = c.from;
    // Carried from step to step by SmoothDamp, so it must start at zero for each case.
    float velocity = 0.0f;
    float last = std::fabs(c.to - x);
    for (int i = 0; i < 300; ++i) {
      x = ProgressBar::SmoothDamp(x, c.to, velocity, c.time, 1.0f / 30.0f);
      const float gap = std::fabs(c.to - x);
      // The gap may never widen; the small allowance is for float rounding.
      EXPECT_LE(gap, last + 1e-7f) << "step " << i;
      EXPECT_TRUE(c.to >= c.from ? x <= c.to : x >= c.to) << "never past the target";
      last = gap;
    }
    EXPECT_TRUE(ProgressBar::Approximately(x, c.to));
  }
  EXPECT_FALSE(ProgressBar::Approximately(0.0f, 1e-30f)) << "near zero only a few of the smallest floats count";
  // 1.0f + 1e-7f rounds to the very next float above 1, so the two differ by a single step.
  EXPECT_TRUE(ProgressBar::Approximately(1.0f, 1.0f + 1e-7f));
}
}  // namespace
