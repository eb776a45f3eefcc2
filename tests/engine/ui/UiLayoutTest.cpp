/*
 * Checks where interface rectangles land on screen once a layout pass has run. The tests set a
 * screen size, build a canvas with elements inside a scene callback, call UiSystem::UpdateLayout
 * and then compare corners, sizes and anchored positions with values worked out by hand. Sizes
 * given to elements are in reference pixels, while world corners come out in screen pixels, so the
 * expected corners carry the canvas scale. Where the screen is 1920x1080 the scale is 1 and both
 * units agree. The pointers filled in by the callback are read only after the scene has loaded.
 */
#include <gtest/gtest.h>

#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/HeadlessGame.h"

namespace {
struct Corners {
  float left, bottom, right, top;
};
// Corner 0 is the lower left and corner 2 the upper right, so these two describe an upright
// rectangle. The y axis points up here, unlike pointer coordinates.
Corners WorldRect(RectTransform* rt) {
  Vector3 c[4];
  rt->GetWorldCorners(c);
  return {c[0].x, c[0].y, c[2].x, c[2].y};
}

// The reference height always fills the screen; widths follow the aspect ratio.
TEST(UiLayoutTest, AnchorsAtThreeAspectRatios) {
  struct Case {
    int width, height;
  };
  // The first three sizes have scale 1 and differ only in canvas width: 1440, 1920 and 2520. The
  // last has scale 720 / 1080 = 0.667 and so a canvas 1280 / 0.667 = 1920 wide, which shows up any
  // expectation that mixes the two units.
  const Case cases[] = {{1440, 1080}, {1920, 1080}, {2520, 1080}, {1280, 720}};
  for (const auto& c : cases) {
    HeadlessGame game;
    uitest::SetScreen(c.width, c.height);
    RectTransform *canvas = nullptr, *corner = nullptr, *centre = nullptr, *bar = nullptr, *inner = nullptr;
    game.LoadScene("Layout", [&] {
      canvas = Ui::CreateCanvas("Canvas");
      corner = Ui::CreateElement("TopRight", canvas);
      // The anchor point serves as the pivot too: the element's own upper-right corner sits 20
      // left of and 30 below the canvas corner, as the checks on k expect.
      corner->Place({1.0f, 1.0f}, {-20.0f, -30.0f}, {200.0f, 100.0f});
      centre = Ui::CreateElement("Centre", canvas);
      centre->SetSizeDelta({400.0f, 300.0f});
      bar = Ui::CreateElement("BottomBar", canvas);
      bar->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
      bar->SetPivot({0.5f, 0.0f});
      // On an axis whose anchors are apart, the size delta is added to the parent's extent. At
      // 1920 wide the bar is 1920 - 100 = 1820, and the centred pivot leaves 50 on either side.
      bar->SetSizeDelta({-100.0f, 120.0f});
      inner = Ui::CreateElement("Inner", bar);
      inner->Stretch(10.0f);
    });
    UiSystem::UpdateLayout();
    const float s = static_cast<float>(c.height) / 1080.0f;
    const float w = static_cast<float>(c.width);
    const float h = static_cast<float>(c.height);
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    EXPECT_NEAR(canvas->gameObject()->GetComponent<Canvas>()->scaleFactor(), s, 1e-5f);
    EXPECT_NEAR(canvas->width(), w / s, 1e-2f);
    EXPECT_NEAR(canvas->height(), 1080.0f, 1e-2f);
    const Corners k = WorldRect(corner);
    // At 1280x720 this is 1280 - 20 * 0.667 = 1266.67.
    EXPECT_NEAR(k.right, w - 20.0f * s, 1e-2f);
    EXPECT_NEAR(k.top, h - 30.0f * s, 1e-2f);
    EXPECT_NEAR(k.right - k.left, 200.0f * s, 1e-2f);
    const Corners m = WorldRect(centre);
    EXPECT_NEAR((m.left + m.right) * 0.5f, w * 0.5f, 1e-2f);
    EXPECT_NEAR(m.top - m.bottom, 300.0f * s, 1e-2f);
    const Corners b = WorldRect(bar);
    EXPECT_NEAR(b.left, 50.0f * s, 1e-2f);
    EXPECT_NEAR(b.right, w - 50.0f * s, 1e-2f);
    EXPECT_NEAR(b.bottom, 0.0f, 1e-2f);
    EXPECT_NEAR(bar->width(), w / s - 100.0f, 1e-2f);
    const Corners i = WorldRect(inner);
    EXPECT_NEAR(i.left, b.left + 10.0f * s, 1e-2f);
    EXPECT_NEAR(i.top, b.top - 10.0f * s, 1e-2f);
    // Offsets stay in reference pixels whatever the scale. An inset from the top or right edge is
    // negative, hence 10 for the minimum and -10 for the maximum.
    EXPECT_NEAR(inner->offsetMin().x, 10.0f, 1e-3f);
    EXPECT_NEAR(inner->offsetMax().y, -10.0f, 1e-3f);
  }
}

// A phone's small screen never draws a reference pixel below half a point: its canvas holds
// less than the reference (corners stay at the corners); a canvas that keeps a height for its
// cards is drawn smaller instead, never smaller than the plain fit. Desktop sizes are untouched.
TEST(UiLayoutTest, PhoneScreensKeepTheInterfaceAtATouchableSize) {
  struct Case {
    int width, height;
    float density, keepHeight;
    float scale;  // pixels per reference pixel
  };
  // The smallest scale is half the density: 844x390 at density 1 would fit at 0.361, is raised to
  // 0.5 and holds 390 / 0.5 = 780 reference pixels. A kept height can lower that again: 740x360 at
  // 0.5 would hold 720, less than 820, so the scale drops to 360 / 820 = 0.439, still above the
  // plain fit of 0.333. In the last row 720 / 2000 = 0.36 would go below the plain fit, so 0.667
  // stands.
  const Case cases[] = {
      {1280, 720, 1.0f, 0.0f, 720.0f / 1080.0f},    // a desktop window: as before
      {1024, 768, 1.0f, 820.0f, 768.0f / 1080.0f},  // the kept height is met already
      {844, 390, 1.0f, 0.0f, 0.5f},                 // a phone at density 1: 780 reference pixels tall
      {2532, 1170, 3.0f, 0.0f, 1.5f},               // the same phone at density 3
      {1688, 780, 2.0f, 820.0f, 780.0f / 820.0f},   // its cards keep 820 pixels of height
      {740, 360, 1.0f, 820.0f, 360.0f / 820.0f},
      {1280, 720, 1.0f, 2000.0f, 720.0f / 1080.0f},  // never smaller than the plain fit
  };
  for (const auto& c : cases) {
    HeadlessGame game;
    uitest::SetScreen(c.width, c.height);
    Screen::SetDensity(c.density);
    RectTransform *canvas = nullptr, *corner = nullptr;
    game.LoadScene("Phone", [&] {
      canvas = Ui::CreateCanvas("Canvas");
      canvas->gameObject()->GetComponent<Canvas>()->SetMinimumReferenceHeight(c.keepHeight);
      corner = Ui::CreateElement("TopRight", canvas);
      corner->Place({1.0f, 1.0f}, {-20.0f, -30.0f}, {200.0f, 100.0f});
    });
    UiSystem::UpdateLayout();
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.density);
    EXPECT_NEAR(canvas->gameObject()->GetComponent<Canvas>()->scaleFactor(), c.scale, 1e-5f);
    EXPECT_NEAR(canvas->height(), static_cast<float>(c.height) / c.scale, 1e-2f);
    const Corners k = WorldRect(corner);
    EXPECT_NEAR(k.right, static_cast<float>(c.width) - 20.0f * c.scale, 1e-2f);
    EXPECT_NEAR(k.top, static_cast<float>(c.height) - 30.0f * c.scale, 1e-2f);
    // The density is set through static calls and is not tied to this case's game object, so it is
    // put back before the next one. Failed EXPECT checks do not leave the loop body, so this line
    // is still reached.
    Screen::Reset();
  }
}

TEST(UiLayoutTest, TransformMovesFeedTheAnchoredPositionAndChildOrder) {
  HeadlessGame game;
  uitest::SetScreen(1920, 1080);
  RectTransform *canvas = nullptr, *a = nullptr, *b = nullptr;
  game.LoadScene("Move", [&] {
    canvas = Ui::CreateCanvas("Canvas");
    a = Ui::CreateElement("A", canvas);
    // Both elements keep the default centre anchors, so they start at world position (960, 540) on
    // this canvas.
    b = Ui::CreateElement("B", canvas);
  });
  // A camera's screen point (top-left, y down) lands where the pointer would be.
  EXPECT_EQ(UiSystem::ScreenToCanvasWorld(Vector3{100.0f, 80.0f, 0.0f}), (Vector2{100.0f, 1000.0f}));
  // A screen-space move of the Transform is an anchored move by the same amount.
  a->transform()->SetPosition({960.0f + 100.0f, 540.0f - 50.0f, 0.0f});
  EXPECT_NEAR(a->anchoredPosition().x, 100.0f, 1e-3f);
  EXPECT_NEAR(a->anchoredPosition().y, -50.0f, 1e-3f);
  UiSystem::UpdateLayout();
  EXPECT_NEAR(a->transform()->position().x, 1060.0f, 1e-3f) << "the layout keeps the moved position";
  // Moved under another parent, it keeps its place relative to the new parent's anchors.
  b->Place({1.0f, 1.0f}, {0.0f, 0.0f}, {400.0f, 300.0f});
  // Reparenting keeps the anchored position, not the world position. B covers x from 1520 to 1920
  // with its centre at 1720, so A moves to 1720 + 100 = 1820.
  a->transform()->SetParent(b->transform());
  UiSystem::UpdateLayout();
  EXPECT_NEAR(a->anchoredPosition().x, 100.0f, 1e-3f);
  EXPECT_NEAR(a->transform()->position().x, 1920.0f - 200.0f + 100.0f, 1e-3f);
  a->transform()->SetParent(canvas->transform());
  UiSystem::UpdateLayout();
  EXPECT_NEAR(a->transform()->position().x, 1060.0f, 1e-3f);
  a->transform()->SetAsLastSibling();
  EXPECT_EQ(canvas->transform()->GetChild(1), a->transform());
  // The canvas has two children, so moving B to index 1 pushes A back to index 0.
  b->transform()->SetSiblingIndex(1);
  EXPECT_EQ(canvas->transform()->GetChild(0), a->transform());
}

TEST(UiLayoutTest, GridAndVerticalLayouts) {
  HeadlessGame game;
  uitest::SetScreen(1920, 1080);
  RectTransform *grid = nullptr, *column = nullptr;
  game.LoadScene("Groups", [&] {
    RectTransform* canvas = Ui::CreateCanvas("Canvas");
    grid = Ui::CreateElement("Grid", canvas);
    grid->Place({0.0f, 1.0f}, {0.0f, 0.0f}, {460.0f, 100.0f});
    auto* g = grid->gameObject()->AddComponent<GridLayoutGroup>();
    g->cellSize = {100.0f, 80.0f};
    g->spacing = {10.0f, 20.0f};
    g->padding = {5.0f, 5.0f, 5.0f, 5.0f};
    for (int i = 0; i < 10; ++i) Ui::CreateElement("Cell", grid);
    Ui::CreateElement("Hidden", grid)->gameObject()->SetActive(false);
    column = Ui::CreateElement("Column", canvas);
    // The column is 300 wide while its rows ask for 50, so the width check below can tell a
    // stretched row from one that kept its own size.
    column->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {300.0f, 600.0f});
    auto* v = column->gameObject()->AddComponent<VerticalLayoutGroup>();
    v->spacing = 12.0f;
    v->padding.top = 20.0f;
    for (int i = 0; i < 3; ++i) Ui::CreateElement("Row", column)->SetSizeDelta({50.0f, 100.0f});
  });
  UiSystem::UpdateLayout();
  auto* g = grid->gameObject()->GetComponent<GridLayoutGroup>();
  int columns = 0, rows = 0;
  // Ten cells in four columns need three rows, the last one holding two cells.
  g->GridShape(10, columns, rows);
  EXPECT_EQ(columns, 4) << "(460 - 10 + 10) / 110 columns fit";
  EXPECT_EQ(rows, 3);
  // Padding of 5 above and below, three cell heights and two gaps make 290. The preferred height
  // follows the content and is not held to the grid's own height of 100.
  EXPECT_NEAR(g->PreferredSize().y, 10.0f + 3 * 80.0f + 2 * 20.0f, 1e-3f);
  auto* cell5 = grid->transform()->GetChild(5)->gameObject()->GetComponent<RectTransform>();
  // Sixth cell: second row, second column; offsets from the grid's upper-left corner.
  const Vector3 gridTopLeft = grid->transform()->TransformPoint({grid->rect().x, grid->rect().yMax(), 0.0f});
  Vector3 c[4];
  cell5->GetWorldCorners(c);
  // Corner 1 is the upper left. One column step is 100 + 10 and one row step 80 + 20, so index 5
  // starts at (115, 105) from the grid's corner, with y measured downwards.
  EXPECT_NEAR(c[1].x - gridTopLeft.x, 5.0f + 110.0f, 1e-3f);
  EXPECT_NEAR(gridTopLeft.y - c[1].y, 5.0f + 100.0f, 1e-3f);
  EXPECT_NEAR(cell5->width(), 100.0f, 1e-3f);

  auto* row1 = column->transform()->GetChild(1)->gameObject()->GetComponent<RectTransform>();
  const Vector3 colTop = column->transform()->TransformPoint({0.0f, column->rect().yMax(), 0.0f});
  row1->GetWorldCorners(c);
  EXPECT_NEAR(colTop.y - c[1].y, 20.0f + 100.0f + 12.0f, 1e-3f);
  EXPECT_NEAR(row1->width(), 300.0f, 1e-3f) << "rows are stretched to the column's width";
}
}  // namespace
