/*
 * Checks the small helpers that game code calls directly: text, parsing, geometry, container
 * access, delayed actions, interface setters and the interval timers. Pure helpers are called with
 * literal inputs, while tests that need objects, frames or a console build a HeadlessGame or a
 * ConsoleCapture first. Delayed actions are attached to a component and move on when the test
 * steps the game. The timers read static clock fields, which the tests write themselves, so the
 * numbers do not depend on real time.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <map>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "game/foundation/EventKey.h"
#include "game/foundation/Extensions.h"
#include "game/foundation/UpdaeTimer.h"
#include "game/foundation/UpdaeTimerDelta.h"
#include "game/foundation/UpdateTimerTime.h"
#include "game/foundation/Waits.h"
#include "tests/support/HeadlessGame.h"

namespace {
// A channel is clamped to 0-1, scaled by 255 and cut, not rounded: 0.5 gives 127.5 and so 7F, and
// 0.999 gives 254.7 and so 254. The alpha of 0.2 does not appear in the hex text.
TEST(ExtensionsTest, ColourText) {
  EXPECT_EQ(Extensions::ToRGBHex({1, 0.5f, 0, 0.2f}), "FF7F00");
  EXPECT_EQ(Extensions::InColor("x", {1, 0, 0, 1}), "<color=#FF0000>x</color>");
  EXPECT_EQ(Extensions::ToByte(0.999f), 254);
  EXPECT_EQ(Extensions::ToByte(1.0f), 255);
  EXPECT_EQ(Extensions::ToByte(-3.0f), 0);
  EXPECT_EQ(Extensions::ToByte(7.0f), 255);
}

TEST(ExtensionsTest, ParsingIsInvariantAndLenient) {
  // The process locale must not matter, even one with a decimal comma.
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  // The name is copied because a later setlocale call may overwrite the buffer the pointer refers
  // to.
  std::string saved = old != nullptr ? old : "C";
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  struct FloatCase {
    const char* text;
    float value;
  };
  // Spaces around a number are accepted, but the rest must parse as a whole. "1,5" therefore gives
  // 0 and not the leading 1, and an exponent without digits spoils the text before it.
  for (const FloatCase c : {FloatCase{"1,5", 0}, FloatCase{"1.5e2", 150}, FloatCase{" -2.25 ", -2.25f},
                            FloatCase{"+.5", 0.5f}, FloatCase{"5.", 5}, FloatCase{"1 000", 0}, FloatCase{"", 0},
                            FloatCase{"abc", 0}, FloatCase{"1e", 0}, FloatCase{"3E-1", 0.3f}}) {
    EXPECT_FLOAT_EQ(Extensions::TryPatseToFloat(c.text), c.value) << c.text;
  }
  std::setlocale(LC_NUMERIC, saved.c_str());
  struct IntCase {
    const char* text;
    int value;
  };
  // 2147483648 is one more than an int can hold and gives 0 instead of wrapping. The lowest int is
  // accepted; it is written as a subtraction because 2147483648 itself is no int literal.
  for (const IntCase c : {IntCase{" 42 ", 42}, IntCase{"-7", -7}, IntCase{"+3", 3}, IntCase{"2147483648", 0},
                          IntCase{"-2147483648", -2147483647 - 1}, IntCase{"4.2", 0}, IntCase{"x", 0}}) {
    EXPECT_EQ(Extensions::TryParceToInt(c.text), c.value) << c.text;
  }
  // Names must match in case, and a failed match falls back to RefreshItems. A text of digits is
  // taken as the numeric value.
  EXPECT_EQ(Extensions::TryParseToEnum<EventKey>("StageComplete"), EventKey::StageComplete);
  EXPECT_EQ(Extensions::TryParseToEnum<EventKey>("stagecomplete"), EventKey::RefreshItems);
  EXPECT_EQ(Extensions::TryParseToEnum<EventKey>("4"), EventKey::AttackWall);
}

TEST(ExtensionsTest, GeometryAndMasks) {
  // Equal points have no direction; the zero vector comes back instead of a division by a length
  // of 0.
  EXPECT_EQ(Extensions::GetDirectionTo(Vector3{1, 1, 1}, Vector3{1, 1, 1}), Vector3::Zero());
  // The offset (3, 0, 4) has length 5, so the unit vector is (0.6, 0, 0.8).
  const Vector3 d = Extensions::GetDirectionTo(Vector3{0, 0, 0}, Vector3{3, 0, 4});
  EXPECT_NEAR(d.x, 0.6f, 1e-6f);
  EXPECT_NEAR(d.z, 0.8f, 1e-6f);
  EXPECT_FLOAT_EQ(Extensions::GetDistance(Vector3{0, 0, 0}, Vector3{0, 3, 4}), 5.0f);
  // Layer numbers wrap at 32: 37 - 32 = 5, the bit that is set.
  EXPECT_TRUE(Extensions::LayerInMask(1 << 5, 37));
  EXPECT_FALSE(Extensions::LayerInMask(1 << 5, 4));
  // Bit 31 is the sign bit, so this mask is a negative int. The helper has to compare with "not
  // zero"; "greater than zero" would miss this layer.
  EXPECT_TRUE(Extensions::LayerInMask(static_cast<int>(0x80000000u), 31));
}

TEST(ExtensionsTest, SafeReadsLogAndReturnDefaults) {
  ConsoleCapture capture;
  std::vector<int> list{4, 5};
  EXPECT_EQ(Extensions::GetSafe(list, 1), 5);
  EXPECT_EQ(Extensions::GetSafe(list, 2), 0);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "ArgumentOutOfRangeException listType:List`1, index:2"));
  // The cast gives the template its element type, which a bare nullptr could not supply.
  EXPECT_EQ(Extensions::GetSafe(static_cast<const std::vector<int>*>(nullptr), 0), 0);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "List is empty or null, listType:"));
  std::array<int, 0> none{};
  EXPECT_EQ(Extensions::GetSafe(none, 0), 0);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "Array is empty or null, arrayType:Array"));

  std::map<std::string, int> m{{"a", 1}, {"b", 2}, {"c", 2}};
  // The default is returned without being stored. Had this call inserted 0 under "z", the next one
  // would find it and return 0 instead of creating 9.
  EXPECT_EQ(Extensions::TryGetOrDefault(m, "z"), 0);
  EXPECT_EQ(Extensions::TryGetOrCreate(m, "z", 9), 9);
  EXPECT_EQ(m.at("z"), 9);
  Extensions::TrySetOrCreate(m, "a", 7);
  EXPECT_EQ(m.at("a"), 7);
  std::pair<std::string, int> pair;
  // Both "b" and "c" hold 2; the map is walked in key order, so "b" is found first.
  EXPECT_TRUE(Extensions::TryGetKeyValuePair(m, 2, pair));
  EXPECT_EQ(pair.first, "b");
  // The pair still holds "b" from the call before, so the empty key below shows that a miss resets
  // the output.
  EXPECT_FALSE(Extensions::TryGetKeyValuePair(m, 42, pair));
  EXPECT_EQ(pair.first, "");
}

TEST(ExtensionsTest, DelaysAndConditionsRunAsRoutinesOfTheObject) {
  HeadlessGame game;
  Component* host = nullptr;
  game.LoadScene("S", [&] { host = GameObject::Create("host")->AddComponent<Component>(); });
  int now = 0, later = 0, waited = 0;
  bool flag = false;
  Extensions::DoWhen(
      host, [&] { ++now; }, [] { return true; });
  EXPECT_EQ(now, 1) << "a condition that already holds runs during the call";
  Extensions::DoWhen(
      host, [&] { ++later; }, [&] { return flag; });
  Extensions::SetDelay(
      host, [&] { ++waited; }, Waits::Wait1);
  // The condition is polled as frames pass, so five frames with the flag down must leave the
  // action waiting.
  game.StepFrames(5);
  EXPECT_EQ(later, 0);
  flag = true;
  game.StepFrames(1);
  EXPECT_EQ(later, 1);
  // Six frames have already passed since the delay was set, so another full second is enough for
  // it to end.
  game.StepSeconds(1.0);
  EXPECT_EQ(waited, 1);
  Extensions::SetDelay(
      host, [&] { ++waited; }, 0.5f);
  // Half a second was still to wait. The full second stepped next would let the action run if the
  // routine outlived its object.
  DestroyImmediate(host->gameObject());
  game.StepSeconds(1.0);
  EXPECT_EQ(waited, 1) << "the routine ended with its object";
}

TEST(TimersTest, IntervalAndCountDownTimers) {
  HeadlessGame game;
  UpdaeTimer timer(1.0f);
  int fired = 0;
  for (int frame = 1; frame <= 105; ++frame) {  // 3.5 s of real time at 30 frames a second
    UpdateTimerTime::TimeSinceStartup = frame / 30.0f;
    if (timer.ItsTime()) ++fired;
  }
  // It fires once for each full second of the 3.5; the last half second is too short for a fourth.
  EXPECT_EQ(fired, 3);

  // Three steps of 0.4 take the remaining second to 0.6, 0.2 and -0.2, so the third call fires.
  // Carrying the overshoot over would leave 0.8 on the timer.
  Time::deltaTime = 0.4f;
  UpdaeTimerDelta delta(1.0f);
  EXPECT_FALSE(delta.ItsTime());
  EXPECT_FALSE(delta.ItsTime());
  EXPECT_TRUE(delta.ItsTime());
  EXPECT_FLOAT_EQ(delta._timer, 1.0f) << "the overshoot is dropped";
  // The field is static, so the made-up step would otherwise stay in force for the code that
  // follows.
  Time::deltaTime = 0.0f;

  UpdateTimerTime::Reset();
  // These are 31 updates, from 0 to exactly 0.5 s. Reaching the half second does not end the
  // period; the update at 31/60 goes past it and is counted too, so 32 frames in half a second
  // read as 64.
  for (int frame = 0; frame <= 30; ++frame) UpdateTimerTime::Update(frame / 60.0f);
  EXPECT_EQ(UpdateTimerTime::CurrentFps, 0) << "no period has ended yet";
  UpdateTimerTime::Update(31 / 60.0f);
  EXPECT_EQ(UpdateTimerTime::CurrentFps, 64) << "32 frames counted in the period";
}
}  // namespace

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/MyDebug.h"

namespace {
TEST(ExtensionsTest, InterfaceSettersAndDebugLine) {
  HeadlessGame game;
  Text* label = nullptr;
  Image* image = nullptr;
  game.LoadScene("S", [&] {
    label = GameObject::Create("DebugText")->AddComponent<Text>();
    image = GameObject::Create("image")->AddComponent<Image>();
  });
  label->SetText("old");
  MyDebug::MyLog("hello");
  EXPECT_EQ(label->text(), "\nhello") << "the previous text is replaced";

  image->rectTransform()->SetSizeDelta({10, 20});
  // Setting the width must carry the height of 20 over.
  Extensions::SetSizeX(image, 30);
  EXPECT_EQ(image->rectTransform()->sizeDelta(), (Vector2{30, 20}));
  Extensions::SetAncoredY(image->rectTransform(), 5);
  EXPECT_FLOAT_EQ(image->rectTransform()->anchoredPosition().y, 5);

  Extensions::SetActive(image, false);
  EXPECT_FALSE(image->gameObject()->activeSelf());
  DestroyImmediate(image->gameObject());
  Extensions::SetActive(image, true);  // a destroyed component is ignored
}
}  // namespace

namespace {
TEST(ExtensionsTest, OneAxisSettersKeepTheOtherAxes) {
  HeadlessGame game;
  game.LoadScene("S", [] {});
  GameObject* parent = GameObject::Create("parent");
  parent->transform()->SetPosition({10, 0, 0});
  GameObject* child = GameObject::Create("child", parent);
  child->transform()->SetLocalPosition({1, 2, 3});
  // The parent stands at x = 10, so world x 4 becomes local x 4 - 10 = -6.
  Extensions::SetX(child->transform(), 4);  // world x: the local x follows under the parent
  EXPECT_EQ(child->transform()->localPosition(), (Vector3{-6, 2, 3}));
  Extensions::SetLocalY(child->transform(), 7);
  Extensions::SetZ(child->transform(), 1);
  // The parent has y = 0 and z = 0, so the local y of 7 is the world y as well, and x keeps its 4.
  EXPECT_EQ(child->transform()->position(), (Vector3{4, 7, 1}));
}
}  // namespace
