#pragma once

#include <functional>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

class CanvasGroup;
class GameObject;
class Graphic;
class Object;
class RectTransform;
class Transform;

// How a rotation tween reaches its end angle: Fast takes the shorter way round;
// FastBeyond360 goes to the angle as written, counting whole turns (from 0, −360 spins
// once clockwise). Its start angle is read in [0, 360), so a spinner tweened to −360
// every time spins once every time.
enum class RotateMode { Fast, FastBeyond360 };

// Tweens of the usual targets. Each starts from the target's value when it starts, ends
// at the given value after `duration` seconds (game time unless SetUpdate(true)), uses
// the out-quad ease unless told otherwise, and is linked to the target's object: once
// that is destroyed the tween ends quietly.
class Tweens {
 public:
  // Scale of a Transform: uniform, per axis, one axis.
  static Tween Scale(Transform* target, float endScale, float duration);
  static Tween Scale(Transform* target, Vector3 endScale, float duration);
  static Tween ScaleX(Transform* target, float endX, float duration);
  static Tween ScaleY(Transform* target, float endY, float duration);
  // Position in the world (for interface elements: screen pixels, y up), or local.
  static Tween Move(Transform* target, Vector3 end, float duration);
  static Tween MoveX(Transform* target, float endX, float duration);
  static Tween MoveY(Transform* target, float endY, float duration);
  static Tween LocalMove(Transform* target, Vector3 end, float duration);
  static Tween LocalMoveX(Transform* target, float endX, float duration);
  static Tween LocalMoveY(Transform* target, float endY, float duration);
  // Z rotation in degrees, in the world or local.
  static Tween Rotate(Transform* target, float endDegrees, float duration, RotateMode mode = RotateMode::Fast);
  static Tween LocalRotate(Transform* target, float endDegrees, float duration, RotateMode mode = RotateMode::Fast);
  // Interface rectangles.
  static Tween AnchorPos(RectTransform* target, Vector2 end, float duration);
  static Tween AnchorPosX(RectTransform* target, float endX, float duration);
  static Tween AnchorPosY(RectTransform* target, float endY, float duration);
  static Tween SizeDelta(RectTransform* target, Vector2 end, float duration);
  // Colour and alpha of an image or a text.
  static Tween ColorTo(Graphic* target, Color end, float duration);
  static Tween Fade(Graphic* target, float endAlpha, float duration);
  static Tween Fade(CanvasGroup* target, float endAlpha, float duration);
  // Anything else: a value read by getter and written by setter, linked to an object
  // (null: unlinked; the caller then keeps the captured state alive).
  static Tween To(Object* link, std::function<float()> getter, std::function<void(float)> setter, float end,
                  float duration);
  static Tween To(Object* link, std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
                  float duration);
  static Tween To(Object* link, std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                  float duration);

  // Kills every tween of the object and its components (optionally jumping to the ends);
  // returns how many were killed.
  static int Kill(GameObject* target, bool complete = false);
};
