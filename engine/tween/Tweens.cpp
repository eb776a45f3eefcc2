/*
 * Builds tweens of transforms, UI elements and caller-supplied values out of two closures: one
 * reads the start value, the other writes the blended value. Make and RotateImpl pair these
 * closures and hand them to TweenSystem::Start, so nothing is read or written until the system
 * first steps or completes the tween. A tween carries a link, whose destruction ends it, and the
 * id of its owning game object, by which Kill finds it. Tweens of the same property do not replace
 * each other: while both run, the one started later writes last in a frame.
 */
#include "engine/tween/Tweens.h"

#include <cmath>
#include <memory>

#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace {
template <class T>
T LerpValue(const T& a, const T& b, float t) {
  // t is not clamped here, so the overshoot of the back eases carries the value past its ends.
  return a + (b - a) * t;
}
// Blends the four channels separately, alpha included, and clamps none of them.
template <>
Color LerpValue<Color>(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// A tween of a value of type T read and written through two functions; `target` is the
// object the tween belongs to (for Kill), `link` the one whose life ends it.
template <class T>
Tween Make(const Object* link, const GameObject* owner, std::function<T()> get, std::function<void(T)> set, T end,
           float duration) {
  // Shared because capture and apply are separate closures that get copied into std::function:
  // what capture stores must be what apply reads.
  auto from = std::make_shared<T>();
  auto capture = [from, get] { *from = get(); };
  auto apply = [from, set, end](float t) { set(LerpValue(*from, end, t)); };
  // Without an owner the target id is 0, which KillTarget refuses, so such a tween can be stopped
  // early only through its handle or by KillAll.
  return TweenSystem::Start(link, owner != nullptr ? owner->InstanceId() : 0, duration, capture, apply);
}

// A component stands for the game object it sits on. A null link, or an object of another kind,
// has no owner.
const GameObject* OwnerOf(const Object* link) {
  if (const auto* go = dynamic_cast<const GameObject*>(link)) return go;
  if (const auto* c = dynamic_cast<const Component*>(link)) return c->gameObject();
  return nullptr;
}

// fmod keeps the sign of its input, so negative remainders are lifted by a full turn: -90 becomes
// 270, and 450 becomes 90.
float NormalizedDegrees(float d) {
  float r = std::fmod(d, 360.0f);
  if (r < 0.0f) r += 360.0f;
  return r;
}

Tween RotateImpl(Transform* t, float end, float duration, RotateMode mode, bool local) {
  if (t == nullptr) return {};
  auto from = std::make_shared<float>(0.0f);
  // Shared like `from`, since the angle to end at depends on the rotation found when the tween
  // starts.
  auto to = std::make_shared<float>(end);
  auto capture = [t, from, to, end, mode, local] {
    const float current = local ? t->localRotation() : t->rotation();
    // Here the end angle is taken literally, so whole turns survive: from -90 to 720 the tween
    // runs from 270 to 720, which is 450 degrees. The other branch adds the signed difference to
    // the current angle: with a difference of 20 from 350 to 10, it runs from 350 to 370 rather
    // than back through 180.
    if (mode == RotateMode::FastBeyond360) {
      *from = NormalizedDegrees(current);
      *to = end;
    } else {
      *from = current;
      *to = current + Mathf::DeltaAngle(current, end);
    }
  };
  auto apply = [t, from, to, local](float k) {
    const float v = *from + (*to - *from) * k;
    if (local) {
      t->SetLocalRotation(v);
    } else {
      t->SetRotation(v);
    }
  };
  GameObject* owner = t->gameObject();
  // The closures keep a raw Transform pointer; the link to its game object is what stops the
  // system from calling them after that object is destroyed.
  return TweenSystem::Start(owner, owner->InstanceId(), duration, capture, apply);
}
}  // namespace

// Scales z together with x and y.
Tween Tweens::Scale(Transform* target, float endScale, float duration) {
  return Scale(target, Vector3{endScale, endScale, endScale}, duration);
}

Tween Tweens::Scale(Transform* t, Vector3 end, float duration) {
  // A null target gives an empty handle, on which chained calls do nothing.
  if (t == nullptr) return {};
  return Make<Vector3>(
      t->gameObject(), t->gameObject(), [t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, end,
      duration);
}

Tween Tweens::ScaleX(Transform* t, float end, float duration) {
  if (t == nullptr) return {};
  return Make<float>(
      t->gameObject(), t->gameObject(), [t] { return t->localScale().x; },
      [t](float v) {
        // The whole scale is read again at each step and only x replaced, so a ScaleY tween or
        // other code can change the other axes meanwhile.
        Vector3 s = t->localScale();
        s.x = v;
        t->SetLocalScale(s);
      },
      end, duration);
}

Tween Tweens::ScaleY(Transform* t, float end, float duration) {
  if (t == nullptr) return {};
  return Make<float>(
      t->gameObject(), t->gameObject(), [t] { return t->localScale().y; },
      [t](float v) {
        Vector3 s = t->localScale();
        s.y = v;
        t->SetLocalScale(s);
      },
      end, duration);
}

// Goes through position(), whereas LocalMove goes through localPosition(); the end value must be
// given in the matching space.
Tween Tweens::Move(Transform* t, Vector3 end, float duration) {
  if (t == nullptr) return {};
  return Make<Vector3>(
      t->gameObject(), t->gameObject(), [t] { return t->position(); }, [t](Vector3 v) { t->SetPosition(v); }, end,
      duration);
}

Tween Tweens::MoveX(Transform* t, float end, float duration) {
  if (t == nullptr) return {};
  return Make<float>(
      t->gameObject(), t->gameObject(), [t] { return t->position().x; },
      [t](float v) {
        // Reading the position afresh keeps y and z as they are now, which lets MoveX and MoveY
        // run together with different eases or durations.
        Vector3 p = t->position();
        p.x = v;
        t->SetPosition(p);
      },
      end, duration);
}

Tween Tweens::MoveY(Transform* t, float end, float duration) {
  if (t == nullptr) return {};
  return Make<float>(
      t->gameObject(), t->gameObject(), [t] { return t->position().y; },
      [t](float v) {
        Vector3 p = t->position();
        p.y = v;
        t->SetPosition(p);
      },
      end, duration);
}

Tween Tweens::LocalMove(Transform* t, Vector3 end, float duration) {
  if (t == nullptr) return {};
  return Make<Vector3>(
      t->gameObject(), t->gameObject(), [t] { return t->localPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); },
      end, duration);
}

Tween Tweens::LocalMoveX(Transform* t, float end, float duration) {
  if (t == nullptr) return {};
  return Make<float>(
      t->gameObject(), t->gameObject(), [t] { return t->localPosition().x; },
      [t](float v) {
        // As in MoveX, the other two coordinates are taken from the current local position, not
        // from the one at the start.
        Vector3 p = t->localPosition();
        p.x = v;
        t->SetLocalPosition(p);
      },
      end, duration);
}

Tween Tweens::LocalMoveY(Transform* t, float end, float duration) {
  if (t == nullptr) return {};
  return Make<float>(
      t->gameObject(), t->gameObject(), [t] { return t->localPosition().y; },
      [t](float v) {
        Vector3 p = t->localPosition();
        p.y = v;
        t->SetLocalPosition(p);
      },
      end, duration);
}

Tween Tweens::Rotate(Transform* t, float end, float duration, RotateMode mode) {
  return RotateImpl(t, end, duration, mode, false);
}

Tween Tweens::LocalRotate(Transform* t, float end, float duration, RotateMode mode) {
  return RotateImpl(t, end, duration, mode, true);
}

// The link is the RectTransform itself, not its game object, so the tween also ends when only that
// component is destroyed. The owner id is still the game object's, so Kill on the object reaches
// it.
Tween Tweens::AnchorPos(RectTransform* r, Vector2 end, float duration) {
  if (r == nullptr) return {};
  return Make<Vector2>(
      r, r->gameObject(), [r] { return r->anchoredPosition(); }, [r](Vector2 v) { r->SetAnchoredPosition(v); }, end,
      duration);
}

// Writes one axis through its own setter, so it can run beside AnchorPosY.
Tween Tweens::AnchorPosX(RectTransform* r, float end, float duration) {
  if (r == nullptr) return {};
  return Make<float>(
      r, r->gameObject(), [r] { return r->anchoredPosition().x; }, [r](float v) { r->SetAnchoredPositionX(v); }, end,
      duration);
}

Tween Tweens::AnchorPosY(RectTransform* r, float end, float duration) {
  if (r == nullptr) return {};
  return Make<float>(
      r, r->gameObject(), [r] { return r->anchoredPosition().y; }, [r](float v) { r->SetAnchoredPositionY(v); }, end,
      duration);
}

Tween Tweens::SizeDelta(RectTransform* r, Vector2 end, float duration) {
  if (r == nullptr) return {};
  return Make<Vector2>(
      r, r->gameObject(), [r] { return r->sizeDelta(); }, [r](Vector2 v) { r->SetSizeDelta(v); }, end, duration);
}

// Writes the whole colour at each step, alpha included, so a Fade running on the same graphic
// competes with it for alpha.
Tween Tweens::ColorTo(Graphic* g, Color end, float duration) {
  if (g == nullptr) return {};
  return Make<Color>(
      g, g->gameObject(), [g] { return g->color(); }, [g](Color c) { g->SetColor(c); }, end, duration);
}

// Touches alpha alone, leaving the other channels free to change during the fade.
Tween Tweens::Fade(Graphic* g, float endAlpha, float duration) {
  if (g == nullptr) return {};
  return Make<float>(
      g, g->gameObject(), [g] { return g->color().a; }, [g](float a) { g->SetAlpha(a); }, endAlpha, duration);
}

Tween Tweens::Fade(CanvasGroup* g, float endAlpha, float duration) {
  if (g == nullptr) return {};
  return Make<float>(
      g, g->gameObject(), [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, endAlpha, duration);
}

// With a null link nothing ends the tween early on its own, so whatever the getter and setter
// refer to must outlive it or the caller must kill it.
Tween Tweens::To(Object* link, std::function<float()> getter, std::function<void(float)> setter, float end,
                 float duration) {
  return Make<float>(link, OwnerOf(link), std::move(getter), std::move(setter), end, duration);
}

Tween Tweens::To(Object* link, std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
                 float duration) {
  return Make<Vector2>(link, OwnerOf(link), std::move(getter), std::move(setter), end, duration);
}

Tween Tweens::To(Object* link, std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                 float duration) {
  return Make<Color>(link, OwnerOf(link), std::move(getter), std::move(setter), end, duration);
}

// Reaches the tweens of the object's transform and those of its components alike, since they share
// the object's id. With complete set, each jumps to its end and runs its completion callback.
int Tweens::Kill(GameObject* target, bool complete) {
  if (target == nullptr) return 0;
  return TweenSystem::KillTarget(target->InstanceId(), complete);
}
