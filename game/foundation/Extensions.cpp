/*
 * Implements the game's shared helpers: colour tags, text parsing, distances and directions, layer
 * tests, single-axis setters, container error reports and timed actions. Most are stateless and
 * finish within the call. The parsers answer bad text with 0 instead of throwing, and both first
 * trim blanks. The timed actions differ: SetDelay and DoWhen wrap the caller's action in a small
 * routine and start it on the given component, while SetShakeCamera is itself a routine that the
 * caller must start.
 */
#include "game/foundation/Extensions.h"

#include <fmt/format.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/render/CameraNoise.h"
#include "engine/render/CameraRig.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {
// Trims only these six ASCII blanks. The result is a view into the caller's text, so it must not
// outlive it.
std::string_view TrimBlanks(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}
// A plain range test, so neither the locale nor a negative char value can affect it, unlike
// std::isdigit.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

std::string Extensions::InColor(std::string_view text, Color colour) {
  return "<color=#" + ToRGBHex(colour) + ">" + std::string(text) + "</color>";
}

// Alpha is left out. Each channel is two upper-case digits padded with zero, so the text always
// has six: (1, 0.5, 0) gives FF7F00.
std::string Extensions::ToRGBHex(Color colour) {
  return fmt::format("{0:02X}{1:02X}{2:02X}", ToByte(colour.r), ToByte(colour.g), ToByte(colour.b));
}

std::uint8_t Extensions::ToByte(float f) {
  // Written as a negated comparison because every comparison with NaN is false; f <= 0 would let
  // NaN through to the integer cast below.
  if (!(f > 0.0f)) return 0;  // below 0 (and NaN)
  if (f > 1.0f) f = 1.0f;
  // The cast truncates and does not round: 0.5 gives 127.5 and so 127, and only a full 1 reaches
  // 255.
  return static_cast<std::uint8_t>(f * 255.0f);
}

// Accepts blanks around an optional sign and decimal digits, and yields a value only when it fits
// 32 bits. No value means bad text, which lets callers tell it from a real 0.
std::optional<long long> Extensions::ParseInteger(std::string_view str) {
  std::string_view s = TrimBlanks(str);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  // Catches empty or blank text as well as a lone sign, which would otherwise pass the loop and
  // read as 0.
  if (s.empty()) return std::nullopt;
  long long value = 0;
  for (char c : s) {
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
    // Checked after each digit so that a long run of digits cannot overflow value. The limit is
    // one above the 32-bit maximum because the sign is applied later: "-2147483648" has to get
    // through here.
    if (value > static_cast<long long>(std::numeric_limits<std::int32_t>::max()) + 1) return std::nullopt;
  }
  value = negative ? -value : value;
  // Rejects the one magnitude the loop lets through too generously: 2147483648 without a minus
  // sign.
  if (value > std::numeric_limits<std::int32_t>::max() || value < std::numeric_limits<std::int32_t>::min()) {
    return std::nullopt;
  }
  return value;
}

// Bad text and a real "0" both give 0. The narrowing cast loses nothing, since ParseInteger has
// already limited the value to 32 bits.
int Extensions::TryParceToInt(std::string_view str) {
  auto value = ParseInteger(str);
  return value ? static_cast<int>(*value) : 0;
}

// Scans the whole text against the grammar first and converts it only afterwards, because stream
// extraction alone would accept a valid prefix: "12abc" would read as 12, where this gives 0.
float Extensions::TryPatseToFloat(std::string_view str) {
  // Grammar: [sign] digits [. digits] [e [sign] digits], with digits on at least one side
  // of the point; "." is the only decimal point and there are no group separators.
  const std::string_view s = TrimBlanks(str);
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  // Counts digits on both sides of the point together, so "5." and ".5" pass while "." and "-"
  // give 0.
  std::size_t digits = 0;
  while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return 0.0f;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t exponentDigits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++exponentDigits;
    // An exponent mark needs digits after it: "1.5e3" gives 1500, "1.5e" gives 0.
    if (exponentDigits == 0) return 0.0f;
  }
  if (i != s.size()) return 0.0f;
  std::istringstream in{std::string(s)};
  // Fixes the decimal point to "." whatever global locale the program runs under.
  in.imbue(std::locale::classic());
  double value = 0.0;
  in >> value;
  if (in.fail()) {
    // Out of the double range: the sign decides the infinity, as the invariant reader does.
    const bool negative = s.front() == '-';
    return negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
  }
  return static_cast<float>(value);
}

float Extensions::GetDistance(Vector3 from, Vector3 to) { return Vector3::Distance(from, to); }

// Both objects must exist; neither pointer is tested here or in the component form.
float Extensions::GetDistance(const GameObject* from, const GameObject* to) {
  return GetDistance(from->transform()->position(), to->transform()->position());
}

float Extensions::GetDistance(const Component* from, const Component* to) {
  return GetDistance(from->transform()->position(), to->transform()->position());
}

// Gives the unit vector from pos towards directionPos. Coinciding points give zero, which avoids a
// division by zero.
Vector3 Extensions::GetDirectionTo(Vector3 pos, Vector3 directionPos) {
  const Vector3 d = directionPos - pos;
  const float sq = d.SqrMagnitude();
  if (sq == 0.0f) return Vector3::Zero();
  return d / std::sqrt(sq);
}

Vector2 Extensions::GetDirectionTo(Vector2 pos, Vector2 directionPos) {
  const Vector2 d = directionPos - pos;
  const float sq = d.SqrMagnitude();
  if (sq == 0.0f) return Vector2::Zero();
  return d / std::sqrt(sq);
}

// The direction is normalised with z included and then loses z, so a depth difference leaves it
// shorter than 1: an offset of (3, 0, 4) gives (0.6, 0).
Vector2 Extensions::GetDirectionTo(const Transform* transform, const Transform* directionTransform) {
  return GetDirectionTo(transform->position(), directionTransform->position()).xy();
}

bool Extensions::LayerInMask(int mask, int layer) {
  // Wraps the layer into 0 to 31 so the shift is always defined: 33 tests bit 1 and -1 tests bit
  // 31.
  const int bit = ((layer % 32) + 32) % 32;
  return (static_cast<std::uint32_t>(mask) >> bit & 1u) != 0;
}

// With no object the answer is 0, which a caller cannot tell from an object on layer 0.
int Extensions::Layer(const Collision2D& collision) {
  return collision.gameObject != nullptr ? collision.gameObject->layer() : 0;
}

int Extensions::Layer(const Collider2D* collider) {
  return collider != nullptr && collider->gameObject() != nullptr ? collider->gameObject()->layer() : 0;
}

namespace {
// The member pointer picks the axis, so one function serves x, y and z. The position is read,
// changed in one component and written back whole, keeping the other two.
void SetWorldAxis(Transform* t, float Vector3::*axis, float value) {
  Vector3 p = t->position();
  p.*axis = value;
  t->SetPosition(p);
}
// Same as SetWorldAxis, but relative to the parent.
void SetLocalAxis(Transform* t, float Vector3::*axis, float value) {
  Vector3 p = t->localPosition();
  p.*axis = value;
  t->SetLocalPosition(p);
}
}  // namespace

void Extensions::SetX(Transform* t, float x) { SetWorldAxis(t, &Vector3::x, x); }
void Extensions::SetY(Transform* t, float y) { SetWorldAxis(t, &Vector3::y, y); }
void Extensions::SetZ(Transform* t, float z) { SetWorldAxis(t, &Vector3::z, z); }
void Extensions::SetLocalX(Transform* t, float x) { SetLocalAxis(t, &Vector3::x, x); }
void Extensions::SetLocalY(Transform* t, float y) { SetLocalAxis(t, &Vector3::y, y); }
void Extensions::SetLocalZ(Transform* t, float z) { SetLocalAxis(t, &Vector3::z, z); }

void Extensions::SetStartColorAlpha(LineRenderer* line, float alpha) { line->startColor.a = alpha; }
void Extensions::SetEndColorAlpha(LineRenderer* line, float alpha) { line->endColor.a = alpha; }
void Extensions::SetSizeX(SpriteRenderer* sprite, float x) { sprite->size.x = x; }
void Extensions::SetSizeY(SpriteRenderer* sprite, float y) { sprite->size.y = y; }
void Extensions::SetSize(SpriteRenderer* sprite, Vector2 size) { sprite->size = size; }

void Extensions::SetAncoredX(RectTransform* rect, float x) { rect->SetAnchoredPositionX(x); }
void Extensions::SetAncoredY(RectTransform* rect, float y) { rect->SetAnchoredPositionY(y); }
void Extensions::SetSize(Image* image, Vector2 size) { image->rectTransform()->SetSizeDelta(size); }
// The size is set as a pair, so the current height is read back and passed along unchanged.
void Extensions::SetSizeX(Image* image, float x) {
  RectTransform* rect = image->rectTransform();
  rect->SetSizeDelta({x, rect->sizeDelta().y});
}
void Extensions::SetSizeY(Image* image, float y) {
  RectTransform* rect = image->rectTransform();
  rect->SetSizeDelta({rect->sizeDelta().x, y});
}

void Extensions::SetActive(Component* component, bool value) {
  // Liveness is checked through a Ref before the component is asked for its object, so a destroyed
  // component is never used to reach it.
  if (component == nullptr || !Ref<Component>(component).IsAlive()) return;
  GameObject* object = component->gameObject();
  if (object == nullptr || object->IsDestroyed()) return;
  object->SetActive(value);
}

// The type name is added only when the container exists, so a message ending at the colon means
// null and one with a name means empty.
void Extensions::ReportEmpty(const char* kind, const char* typeName, bool present) {
  const std::string head =
      std::string(kind) == "Array" ? "Array is empty or null, arrayType:" : "List is empty or null, listType:";
  Console::Error(head + (present ? typeName : ""));
}

void Extensions::ReportOutOfRange(const char* kind, const char* typeName, int index) {
  // A kind other than exactly "Array" takes the list wording. The pattern is chosen at run time,
  // hence fmt::runtime; the index is appended afterwards, as in "listType:List`1, index:7".
  const char* pattern = std::string(kind) == "Array" ? "ArgumentOutOfRangeException ArrayType:{0}, index:"
                                                     : "ArgumentOutOfRangeException listType:{0}, index:";
  Console::Error(fmt::format(fmt::runtime(pattern), typeName) + std::to_string(index));
}

namespace {
// Parameters are taken by value so that the routine owns them while suspended, after the caller's
// own copies are gone.
Routine DelayThen(std::function<void()> action, WaitSeconds wait) {
  co_await wait;
  if (action) action();
}

// The condition is tested before the first wait, then once per frame, and the action runs once. An
// empty action is skipped, but the condition must be callable.
Routine WhenThen(std::function<void()> action, std::function<bool()> when) {
  while (!when()) co_await NextFrame{};
  if (action) action();
}
}  // namespace

Routine Extensions::SetShakeCamera(Ref<CameraRig> rig, float amplitude, float frecuence, float time) {
  CameraRig* r = rig.Get();
  if (r == nullptr) co_return;
  CameraNoise* noise = r->GetComponent<CameraNoise>();
  if (noise == nullptr) {
    Console::Warning("The camera rig has no noise component; one is added for the shake");
    noise = r->gameObject()->AddComponent<CameraNoise>();
  }
  // Held as a Ref across the wait because the noise component may be destroyed meanwhile; the raw
  // pointer is not used after resuming.
  Ref<CameraNoise> held = noise;
  noise->amplitudeGain = amplitude;
  noise->frequencyGain = frecuence;
  co_await WaitSeconds(time);
  if (CameraNoise* n = held.Get()) {
    n->amplitudeGain = 0.0f;
    n->frequencyGain = 0.0f;
  }
}

RoutineHandle Extensions::SetDelay(Component* component, std::function<void()> action, float seconds) {
  return SetDelay(component, std::move(action), WaitSeconds(seconds));
}

// Without a component there is nothing to run the routine, so the action is dropped and an empty
// handle returned.
RoutineHandle Extensions::SetDelay(Component* component, std::function<void()> action, const WaitSeconds& wait) {
  if (component == nullptr) return {};
  return component->StartRoutine(DelayThen(std::move(action), wait));
}

RoutineHandle Extensions::DoWhen(Component* component, std::function<void()> action, std::function<bool()> when) {
  if (component == nullptr) return {};
  return component->StartRoutine(WhenThen(std::move(action), std::move(when)));
}
