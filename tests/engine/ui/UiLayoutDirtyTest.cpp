#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/platform/Device.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/HeadlessGame.h"

namespace {
// A row (a horizontal layout that sizes its children) of a label, a box and a last box; a
// corner element on the top right; a panel on the safe area.
struct Screenful {
  RectTransform* canvas = nullptr;
  RectTransform* row = nullptr;
  Text* label = nullptr;
  RectTransform* box = nullptr;
  RectTransform* last = nullptr;
  RectTransform* corner = nullptr;
  RectTransform* safe = nullptr;
  std::vector<Ref<RectTransform>> all;  // the elements above, taken once built
};

Screenful Build(HeadlessGame& game) {
  Screenful s;
  game.LoadScene("Layout", [&] {
    s.canvas = Ui::CreateCanvas("Canvas");
    s.row = Ui::CreateElement("Row", s.canvas);
    s.row->Place({0.0f, 1.0f}, {20.0f, -20.0f}, {1200.0f, 100.0f});
    auto* layout = s.row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    layout->spacing = 10.0f;
    layout->childForceExpandWidth = false;
    s.label = Ui::CreateText("Label", s.row, "Short", 36.0f, Color::White());
    s.box = Ui::CreateElement("Box", s.row);
    s.box->SetSizeDelta({120.0f, 80.0f});
    s.last = Ui::CreateElement("Last", s.row);
    s.corner = Ui::CreateElement("Corner", s.canvas);
    s.corner->Place({1.0f, 1.0f}, {-10.0f, -10.0f}, {100.0f, 100.0f});
    s.safe = Ui::CreateElement("Safe", s.canvas);
    s.safe->gameObject()->AddComponent<SafeArea>();
  });
  s.all = {s.row, s.label->rectTransform(), s.box, s.last, s.corner, s.safe};
  return s;
}

// Every element's world corners, in order.
std::vector<float> Snapshot(const Screenful& s) {
  std::vector<float> out;
  for (const Ref<RectTransform>& ref : s.all) {
    const RectTransform* rt = ref.Get();
    if (rt == nullptr) {
      out.push_back(-1.0f);  // destroyed
      continue;
    }
    Vector3 c[4];
    rt->GetWorldCorners(c);
    for (const Vector3& v : c) {
      out.push_back(v.x);
      out.push_back(v.y);
    }
  }
  return out;
}

// What whole passes give, as when every frame laid out.
std::vector<float> FullyLaidOut(const Screenful& s) {
  for (int i = 0; i < 4; ++i) {
    UiSystem::MarkLayoutDirty();
    UiSystem::UpdateLayout();
  }
  return Snapshot(s);
}

// A settled interface is not laid out again, and changes that shape nothing else leave it
// so: colours, scales, an unchanged text, a leaf's own rectangle (a progress bar's fill), a
// free label's text.
TEST(UiLayoutDirtyTest, SettledInterfaceIsNotLaidOutAgain) {
  HeadlessGame game;
  uitest::SetScreen(1920, 1080);
  const Screenful s = Build(game);
  game.StepFrames(3);
  EXPECT_FALSE(UiSystem::layoutDirty());
  const std::uint64_t passes = UiSystem::layoutPasses();
  game.StepFrames(10);
  s.label->SetColor(Color{1.0f, 0.0f, 0.0f, 1.0f});
  s.label->SetText("Short");
  s.box->transform()->SetLocalScale({1.2f, 1.2f, 1.0f});
  s.corner->transform()->SetPosition(s.corner->transform()->position());
  s.corner->SetSizeDelta({150.0f, 60.0f});
  s.corner->SetAnchoredPosition({-30.0f, -20.0f});
  game.StepFrames(3);
  EXPECT_EQ(UiSystem::layoutPasses(), passes);
  EXPECT_NEAR(s.corner->width(), 150.0f, 1e-3f);
  EXPECT_EQ(Snapshot(s), FullyLaidOut(s));
  // A label of its own (no group or fitter measures it): a new text lays nothing out.
  Text* free = Ui::CreateText("Free", s.corner, "Free", 30.0f, Color::White());
  game.StepFrames(2);
  const std::uint64_t afterAdding = UiSystem::layoutPasses();
  free->SetText("A free label's new text");
  game.StepFrames(3);
  EXPECT_EQ(UiSystem::layoutPasses(), afterAdding);
  EXPECT_EQ(Snapshot(s), FullyLaidOut(s));
}

// After each change the layout is what laying out every frame gave (one frame later; two for
// a destruction, carried out at the end of its frame), and the change shows where it should.
TEST(UiLayoutDirtyTest, EveryChangeThatShapesTheLayoutIsLaidOut) {
  struct Case {
    const char* name;
    std::function<void(const Screenful&)> change;
    int frames = 1;
    bool shows = true;  // false: the layout puts things back as they were
  };
  const Case cases[] = {
      {"text", [](const Screenful& s) { s.label->SetText("A much longer label"); }},
      {"font size", [](const Screenful& s) { s.label->SetFontSize(60.0f); }},
      {"hidden", [](const Screenful& s) { s.box->gameObject()->SetActive(false); }},
      {"size",
       [](const Screenful& s) {
         s.box->SetSizeDelta({300.0f, 80.0f});
       }},
      {"moved under another parent", [](const Screenful& s) { s.box->transform()->SetParent(s.canvas->transform()); }},
      {"sibling order", [](const Screenful& s) { s.last->transform()->SetAsFirstSibling(); }},
      {"destroyed", [](const Screenful& s) { Destroy(s.box->gameObject()); }, 2},
      {"layout element added",
       [](const Screenful& s) { s.box->gameObject()->AddComponent<LayoutElement>()->preferredWidth = 400.0f; }},
      {"element added", [](const Screenful& s) { Ui::CreateElement("New", s.row)->transform()->SetAsFirstSibling(); }},
      {"direct move of a placed child",
       [](const Screenful& s) {
         s.box->transform()->SetPosition(s.box->transform()->position() + Vector3{50, 0, 0});
       },
       1, false},
      {"screen size", [](const Screenful&) { uitest::SetScreen(2520, 1080); }},
      {"canvas scaling",
       [](const Screenful& s) {
         s.canvas->gameObject()->GetComponent<Canvas>()->SetReferenceResolution({1280, 720});
       }},
      {"direct move of the canvas",
       [](const Screenful& s) {
         s.canvas->transform()->SetPosition({100.0f, 100.0f, 0.0f});
       },
       1, false},
      {"safe area",
       [](const Screenful&) {
         Device::SetSafeArea({80.0f, 0.0f, 1760.0f, 1040.0f});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessGame game;
    uitest::SetScreen(1920, 1080);
    Device::ClearSafeArea();
    const Screenful s = Build(game);
    game.StepFrames(3);
    ASSERT_FALSE(UiSystem::layoutDirty());
    const std::vector<float> before = Snapshot(s);
    c.change(s);
    game.StepFrames(c.frames);
    const std::vector<float> after = Snapshot(s);
    EXPECT_EQ(after != before, c.shows);
    EXPECT_EQ(after, FullyLaidOut(s));
    Device::ClearSafeArea();
  }
}
}  // namespace
