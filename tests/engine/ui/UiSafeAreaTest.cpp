/*
 * Checks that an element with SafeArea fills the area the Device reports, and fills the whole
 * screen once that is cleared; UpdateLayout carries either change over.
 */
#include <gtest/gtest.h>

#include "engine/platform/Device.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/HeadlessGame.h"

namespace {
TEST(UiSafeAreaTest, ElementFollowsTheSafeArea) {
  HeadlessGame game;
  uitest::SetScreen(1920, 1080);
  RectTransform* safe = nullptr;
  game.LoadScene("Safe", [&] {
    safe = Ui::CreateElement("Safe", Ui::CreateCanvas("Canvas"));
    safe->gameObject()->AddComponent<SafeArea>();
  });
  // A notch of 80 pixels on the left and a 40-pixel bar at the bottom.
  Device::SetSafeArea({80.0f, 0.0f, 1840.0f, 1040.0f});
  UiSystem::UpdateLayout();
  Vector3 c[4];
  safe->GetWorldCorners(c);
  // The area is given from the top left and the corners from the bottom left: 1080 - 1040 leaves
  // 40 below, and 80 + 1840 reaches the right edge at 1920.
  EXPECT_NEAR(c[0].x, 80.0f, 1e-3f);
  EXPECT_NEAR(c[0].y, 40.0f, 1e-3f);
  EXPECT_NEAR(c[2].x, 1920.0f, 1e-3f);
  EXPECT_NEAR(c[2].y, 1080.0f, 1e-3f);
  Device::ClearSafeArea();
  UiSystem::UpdateLayout();
  safe->GetWorldCorners(c);
  EXPECT_NEAR(c[0].x, 0.0f, 1e-3f);
  EXPECT_NEAR(c[0].y, 0.0f, 1e-3f);
}
}  // namespace
