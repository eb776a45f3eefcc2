/*
 * Drives buttons, toggles, sliders and scroll views with pointer gestures and checks which of them
 * react. Most gestures come from the uitest helpers, which hand single pointer frames straight to
 * UiSystem; the scripted ones are played through Input and need game frames to be stepped.
 * Listeners count clicks or record values, and the checks read those records. Hits depend on
 * current rectangles, so a layout pass or a stepped frame follows scene building before the first
 * gesture. Counts build up within a test, so a later expectation includes the clicks before it.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/HeadlessGame.h"

using uitest::Click;
using uitest::ScreenPointOf;

namespace {
// Two overlapping buttons on one canvas, with a click counter for each. Upper is created second,
// which makes it the later sibling and so the one on top where they overlap. Moving, destroying or
// disabling either one changes who receives a click at the shared point.
class UiPointerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    uitest::SetScreen(1920, 1080);
    game.LoadScene("Pointer", [this] {
      canvas = Ui::CreateCanvas("Canvas", 0);
      lower = Ui::CreateButton("Lower", canvas, "Lower");
      lower->onClick.AddListener([this] { ++lowerClicks; });
      upper = Ui::CreateButton("Upper", canvas, "Upper");
      upper->onClick.AddListener([this] { ++upperClicks; });
      // Upper overlaps Lower's right half.
      lower->gameObject()->GetComponent<RectTransform>()->SetAnchoredPosition({0.0f, 0.0f});
      upper->gameObject()->GetComponent<RectTransform>()->SetAnchoredPosition({180.0f, 0.0f});
    });
    UiSystem::UpdateLayout();
  }
  // World x 1060 lies on both buttons: 100 right of Lower's centre at 960 and 80 left of Upper's
  // at 1140. LowerOnly uses x 840, which Upper does not reach.
  Vector2 Overlap() { return UiSystem::CanvasWorldToScreen({960.0f + 100.0f, 540.0f}); }
  Vector2 LowerOnly() { return UiSystem::CanvasWorldToScreen({960.0f - 120.0f, 540.0f}); }

  HeadlessGame game;
  RectTransform* canvas = nullptr;
  Button* lower = nullptr;
  Button* upper = nullptr;
  int lowerClicks = 0;
  int upperClicks = 0;
};

TEST_F(UiPointerTest, TopmostElementGetsTheClick) {
  Click(Overlap());
  EXPECT_EQ(upperClicks, 1);
  EXPECT_EQ(lowerClicks, 0);
  Click(LowerOnly());
  EXPECT_EQ(lowerClicks, 1);
  // This asks about the pointer position last routed, which is the click on Lower just above.
  EXPECT_TRUE(UiSystem::IsPointerOverUi());
  Click({10.0f, 10.0f});
  EXPECT_FALSE(UiSystem::IsPointerOverUi()) << "empty canvas space is not interface";
  // Moving the lower one last puts it on top.
  lower->transform()->SetAsLastSibling();
  Click(Overlap());
  EXPECT_EQ(lowerClicks, 2);
  EXPECT_EQ(upperClicks, 1);
}

TEST_F(UiPointerTest, ListenersMayDestroyTheirButton) {
  // Listeners run in the order they were added: the fixture's counter, this one, then a second
  // counter. One click therefore adds two even though the button is destroyed between them. The
  // last listener captures the fixture and not the button, so it touches nothing that was
  // destroyed.
  upper->onClick.AddListener([this] { DestroyImmediate(upper->gameObject()); });
  upper->onClick.AddListener([this] { ++upperClicks; });
  Click(Overlap());
  EXPECT_EQ(upperClicks, 2) << "the listeners of the click all run";
  Click(Overlap());
  EXPECT_EQ(lowerClicks, 1) << "the lower button is uncovered";
}

TEST_F(UiPointerTest, HoverAndPressTintTheButton) {
  auto* image = upper->targetGraphic();
  uitest::Frame(Overlap(), false, false, false);
  EXPECT_EQ(upper->currentState(), Selectable::State::Highlighted);
  uitest::Frame(Overlap(), true, true, false);
  EXPECT_EQ(upper->currentState(), Selectable::State::Pressed);
  // Six frames of 1/30 s make 0.2 s, enough for the fade to finish, so the tint can be compared
  // exactly.
  game.StepFrames(6);  // the tint fades over 0.1 s of real time
  EXPECT_EQ(image->tint(), upper->colors.pressed);
  // Releasing away from the button ends the press without a click, which the zero count at the end
  // confirms.
  uitest::Frame({5.0f, 5.0f}, false, false, true);
  EXPECT_EQ(upper->currentState(), Selectable::State::Normal);
  upper->SetInteractable(false);
  game.StepFrames(6);
  EXPECT_EQ(image->tint(), upper->colors.disabled);
  EXPECT_EQ(upperClicks, 0);
}

// The steps share one scene and build on each other: objects switched off in one step stay off
// unless a later line turns them on again, and the counters are not reset.
TEST_F(UiPointerTest, InactiveNonInteractableAndDisabledCanvases) {
  upper->SetInteractable(false);
  Click(Overlap());
  EXPECT_EQ(upperClicks, 0) << "a disabled button does nothing";
  EXPECT_EQ(lowerClicks, 0) << "and still covers what is behind it";
  EXPECT_TRUE(UiSystem::IsScreenPointOverUi(Overlap()));

  upper->gameObject()->SetActive(false);
  Click(Overlap());
  EXPECT_EQ(lowerClicks, 1) << "an inactive object takes no hits";

  // A press released elsewhere is no click.
  uitest::Frame(LowerOnly(), true, true, false);
  uitest::Frame({5.0f, 5.0f}, false, false, true);
  EXPECT_EQ(lowerClicks, 1);

  canvas->gameObject()->GetComponent<Canvas>()->SetEnabled(false);
  Click(LowerOnly());
  EXPECT_EQ(lowerClicks, 1);
  EXPECT_FALSE(UiSystem::IsScreenPointOverUi(LowerOnly()));

  // A higher sorting order draws and hits on top.
  canvas->gameObject()->GetComponent<Canvas>()->SetEnabled(true);
  // The new canvas has sorting order 5 against 0, so its full-size image covers both buttons
  // although it belongs to a different hierarchy.
  RectTransform* overlay = Ui::CreateCanvas("Overlay", 5);
  Image* blocker = Ui::CreateImage("Blocker", overlay, Color::Black());
  blocker->rectTransform()->Stretch();
  Click(LowerOnly());
  EXPECT_EQ(lowerClicks, 1);
  EXPECT_EQ(UiSystem::RaycastScreen(LowerOnly()), blocker);

  // A group that does not block lets the pointer through; one not interactable keeps it.
  auto* group = overlay->gameObject()->AddComponent<CanvasGroup>();
  group->blocksRaycasts = false;
  Click(LowerOnly());
  EXPECT_EQ(lowerClicks, 2);
  // The overlay is taken out first, so that only the group on Lower itself can explain the missing
  // click below.
  overlay->gameObject()->SetActive(false);
  auto* lowerGroup = lower->gameObject()->AddComponent<CanvasGroup>();
  lowerGroup->interactable = false;
  Click(LowerOnly());
  EXPECT_EQ(lowerClicks, 2);
  lowerGroup->interactable = true;

  // Listeners: remove one, remove all.
  int extra = 0;
  // The listener refers to a local variable, so it has to be removed before this test body ends.
  // The returned id is what RemoveListener needs to find it.
  const auto id = lower->onClick.AddListener([&] { ++extra; });
  Click(LowerOnly());
  EXPECT_EQ(extra, 1);
  lower->onClick.RemoveListener(id);
  Click(LowerOnly());
  EXPECT_EQ(extra, 1);
  EXPECT_EQ(lowerClicks, 4);
  // This also drops the counter that the fixture added, so the click below leaves lowerClicks at
  // 4.
  lower->onClick.RemoveAllListeners();
  Click(LowerOnly());
  EXPECT_EQ(lowerClicks, 4);
}

// The platform pointer (a scripted tap through the input system) reaches the buttons.
TEST_F(UiPointerTest, ScriptedTapThroughTheInputSystem) {
  Input::Play(InputScript().Tap(0.05, Overlap(), 0.05).Tap(0.3, LowerOnly()));
  // The script is played back as frames advance, so the stepped time has to reach past the second
  // tap at 0.3 s.
  game.StepSeconds(0.6);
  EXPECT_EQ(upperClicks, 1);
  EXPECT_EQ(lowerClicks, 1);
}

// Fingers are routed one by one: a finger holding one button does not stop another finger's
// click on a second; a finger that began off the interface is the field's, one that began on
// it never is, and a tap inside one frame is both a click and a field press.
TEST_F(UiPointerTest, EachFingerHasItsOwnPressAndTheFieldTakesTheOnesThatBeganOffIt) {
  // World (200, 900) is screen point (200, 180), since screen y runs down from the top. It lies
  // clear of both buttons.
  const Vector2 field = UiSystem::CanvasWorldToScreen({200.0f, 900.0f});
  const double t = Time::realtimeAsDouble;
  const double f = 1.0 / 30.0;
  InputScript script;
  // Event times are whole frames after t, so the factor of f is the loop index below. Finger 1
  // holds Lower from frame 1 to 6, finger 2 taps Upper in frame 2, and finger 3 presses the field
  // in frame 3, slides onto Lower in frame 4 and lifts there in frame 5. Eight frames cover them
  // all.
  script.AsFinger(1).Press(t + f, LowerOnly()).Release(t + 6 * f, LowerOnly());
  script.AsFinger(2).Tap(t + 2 * f, Overlap());
  script.AsFinger(3).Press(t + 3 * f, field).Move(t + 4 * f, LowerOnly()).Release(t + 5 * f, LowerOnly());
  Input::Play(script);
  std::vector<int> fieldFrames;
  for (int frame = 0; frame < 8; ++frame) {
    game.StepFrames(1);
    Vector2 at;
    // The result says whether a finger currently belongs to the field, and the position is written
    // to the argument.
    if (UiSystem::FieldPointer(at)) {
      fieldFrames.push_back(frame);
      EXPECT_EQ(at, field);
    }
    if (frame == 2) {
      EXPECT_EQ(upperClicks, 1) << "the second finger clicks while the first holds Lower";
      EXPECT_EQ(lower->currentState(), Selectable::State::Pressed);
    }
  }
  EXPECT_EQ(fieldFrames, (std::vector<int>{3})) << "the third finger is the field's until it slides onto a button";
  EXPECT_EQ(upperClicks, 1);
  EXPECT_EQ(lowerClicks, 1) << "the first finger's release clicks Lower; the third's press began elsewhere";

  // A tap that begins and ends inside one frame on the field still counts for that frame.
  Input::Play(InputScript().AsFinger(4).Tap(Time::realtimeAsDouble, field));
  game.StepFrames(1);
  Vector2 at;
  EXPECT_TRUE(UiSystem::FieldPointer(at));
  game.StepFrames(1);
  EXPECT_FALSE(UiSystem::FieldPointer(at));
}

TEST(UiWidgetTest, ToggleGroupKeepsAtMostOneOn) {
  HeadlessGame game;
  uitest::SetScreen(1920, 1080);
  ToggleGroup* group = nullptr;
  Toggle* t[3] = {};
  std::vector<std::pair<int, bool>> changes;
  game.LoadScene("Toggles", [&] {
    RectTransform* canvas = Ui::CreateCanvas("Canvas");
    RectTransform* row = Ui::CreateElement("Row", canvas);
    group = row->gameObject()->AddComponent<ToggleGroup>();
    for (int i = 0; i < 3; ++i) {
      t[i] = Ui::CreateToggle(std::string("Toggle ").append(std::to_string(i)), row, "Option", group);
      t[i]->gameObject()->GetComponent<RectTransform>()->SetAnchoredPosition({0.0f, -120.0f * static_cast<float>(i)});
      t[i]->onValueChanged.AddListener([&changes, i](bool on) { changes.emplace_back(i, on); });
    }
  });
  game.StepFrames(1);
  UiSystem::UpdateLayout();
  auto pointOf = [&](int i) { return ScreenPointOf(t[i]->gameObject()->GetComponent<RectTransform>()); };
  Click(pointOf(0));
  EXPECT_TRUE(t[0]->isOn());
  Click(pointOf(2));
  EXPECT_FALSE(t[0]->isOn());
  EXPECT_TRUE(t[2]->isOn());
  // The toggle that loses its place reports false before the new one reports true, so a listener
  // does not see two of them on.
  EXPECT_EQ(changes, (std::vector<std::pair<int, bool>>{{0, true}, {0, false}, {2, true}}));
  Click(pointOf(2));
  EXPECT_TRUE(t[2]->isOn()) << "the one that is on stays on without allowSwitchOff";
  EXPECT_EQ(group->ActiveToggles().size(), 1u);
  // SetIsOn goes through the group as a click does, so it switches toggle 2 off.
  t[1]->SetIsOn(true);  // from code, as the game does
  EXPECT_EQ(group->FirstActiveToggle(), t[1]);
  EXPECT_FALSE(t[2]->isOn());
  EXPECT_FALSE(t[2]->graphic()->enabled()) << "the check mark follows the state";

  group->allowSwitchOff = true;
  // Toggle 1 is the one that is on, so with allowSwitchOff this click leaves none on.
  Click(pointOf(1));
  EXPECT_FALSE(group->AnyTogglesOn());

  t[0]->SetInteractable(false);
  Click(pointOf(0));
  EXPECT_FALSE(t[0]->isOn());
}

TEST(UiWidgetTest, SliderFollowsThePointer) {
  HeadlessGame game;
  uitest::SetScreen(1280, 720);
  Slider* slider = nullptr;
  std::vector<float> values;
  game.LoadScene("Slider", [&] {
    RectTransform* canvas = Ui::CreateCanvas("Canvas");
    slider = Ui::CreateSlider("Volume", canvas);
    slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
  });
  UiSystem::UpdateLayout();
  // The handle's slide area maps onto 0..1.
  RectTransform* area = slider->gameObject()
                            ->transform()
                            ->Find("Background")
                            ->Find("Handle Slide Area")
                            ->gameObject()
                            ->GetComponent<RectTransform>();
  // Pressing on the track jumps to that point: a quarter of the way along the slide area gives
  // 0.25. The area is measured, not the whole slider, because the handle's travel is what maps to
  // the value.
  Click(ScreenPointOf(area, {0.25f, 0.5f}));
  EXPECT_NEAR(slider->value(), 0.25f, 1e-3f);
  uitest::Drag(ScreenPointOf(area, {0.5f, 0.5f}), ScreenPointOf(area, {1.3f, 0.5f}));
  EXPECT_FLOAT_EQ(slider->value(), 1.0f) << "clamped at the end";
  ASSERT_FALSE(values.empty());
  EXPECT_FLOAT_EQ(values.back(), 1.0f);
  // The fill ends at the value.
  RectTransform* fill =
      area->parentRect()->transform()->Find("Fill Area")->Find("Fill")->gameObject()->GetComponent<RectTransform>();
  // The fill is sized by its right anchor, which equals the normalized value.
  EXPECT_FLOAT_EQ(fill->anchorMax().x, 1.0f);

  const std::size_t count = values.size();
  slider->SetValueWithoutNotify(0.5f);
  EXPECT_EQ(values.size(), count);
  slider->SetValue(7.0f);
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
  slider->SetRange(0.0f, 10.0f);
  slider->wholeNumbers = true;
  // With whole numbers on, 3.4 is rounded to 3, and 3 in the range 0 to 10 is 0.3 normalized.
  slider->SetValue(3.4f);
  EXPECT_FLOAT_EQ(slider->value(), 3.0f);
  EXPECT_NEAR(slider->normalizedValue(), 0.3f, 1e-6f);
  slider->SetInteractable(false);
  Click(ScreenPointOf(area, {0.9f, 0.5f}));
  EXPECT_FLOAT_EQ(slider->value(), 3.0f);
}

TEST(UiWidgetTest, ScrollViewScrollsClipsAndCancelsPresses) {
  HeadlessGame game;
  uitest::SetScreen(1920, 1080);
  ScrollRect* scroll = nullptr;
  std::vector<Button*> buttons;
  int clicks = 0;
  game.LoadScene("Scroll", [&] {
    RectTransform* canvas = Ui::CreateCanvas("Canvas");
    scroll = Ui::CreateScrollView("List", canvas);
    scroll->gameObject()->GetComponent<RectTransform>()->SetSizeDelta({400.0f, 300.0f});
    RectTransform* content = scroll->content();
    content->SetSizeDelta({0.0f, 1000.0f});
    for (int i = 0; i < 10; ++i) {
      Button* b = Ui::CreateButton("Item", content, std::to_string(i));
      b->gameObject()->GetComponent<RectTransform>()->Place({0.5f, 1.0f}, {0.0f, -100.0f * i}, {380.0f, 100.0f});
      // The buttons share one counter, so the tap at the end does not depend on which item has
      // scrolled under it.
      b->onClick.AddListener([&] { ++clicks; });
      buttons.push_back(b);
    }
  });
  game.StepFrames(1);
  RectTransform* view = scroll->viewport();
  // Item 5 lies below the viewport: clipped away, it takes no hits.
  const Vector2 belowView = ScreenPointOf(view, {0.5f, -0.5f});
  EXPECT_FALSE(UiSystem::IsScreenPointOverUi(belowView));
  // Two wheel notches down the list.
  uitest::Frame(ScreenPointOf(view), false, false, false, -2.0f);
  EXPECT_NEAR(scroll->content()->anchoredPosition().y, 2.0f * scroll->scrollSensitivity, 1e-3f);
  // Far down: clamped at the end of the content.
  uitest::Frame(ScreenPointOf(view), false, false, false, -50.0f);
  // The content is 1000 tall and the view 300, so 700 is the furthest it can move. The normalized
  // position runs the other way: 0 at the bottom and 1 at the top.
  EXPECT_NEAR(scroll->content()->anchoredPosition().y, 700.0f, 1e-3f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-4f);
  scroll->SetVerticalNormalizedPosition(1.0f);
  EXPECT_NEAR(scroll->content()->anchoredPosition().y, 0.0f, 1e-3f);

  // Pulled down past the top, the content springs back to it.
  uitest::Drag(ScreenPointOf(view, {0.5f, 0.8f}), ScreenPointOf(view, {0.5f, 0.2f}));
  EXPECT_LT(scroll->content()->anchoredPosition().y, -10.0f) << "an elastic edge gives a little";
  game.StepFrames(60);
  EXPECT_NEAR(scroll->content()->anchoredPosition().y, 0.0f, 1.0f);

  // Dragging over a button scrolls instead of clicking it.
  uitest::Drag(ScreenPointOf(view, {0.5f, 0.2f}), ScreenPointOf(view, {0.5f, 0.8f}));
  EXPECT_EQ(clicks, 0);
  EXPECT_GT(scroll->content()->anchoredPosition().y, 100.0f);
  // Let it settle; then a plain tap still clicks.
  game.StepFrames(60);
  Click(ScreenPointOf(view, {0.5f, 0.5f}));
  EXPECT_EQ(clicks, 1);
}
}  // namespace
