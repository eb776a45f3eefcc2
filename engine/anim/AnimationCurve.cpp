/*
 * Stores keys sorted by time and evaluates the curve between them. Each edit passes through
 * Insert, which finds the sorted position, or erases a key, and then RecomputeTangents refreshes
 * the slopes that depend on neighbours. Evaluate relies on both: it searches the sorted list and
 * blends two neighbouring keys using the stored slopes. FindTime guards the edits, so two keys
 * closer than kSameTime never coexist.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kSameTime = 1e-6f;

float Slope(const Keyframe& a, const Keyframe& b) {
  const float dt = b.time - a.time;
  return dt > 0.0f ? (b.value - a.value) / dt : 0.0f;
}
}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) { SetKeys(std::vector<Keyframe>(keys)); }

namespace {
// If both times coincide, the second AddKey is refused and the result is a one-key curve that
// holds v0 everywhere.
AnimationCurve TwoKeys(float t0, float v0, float t1, float v1, TangentMode mode) {
  AnimationCurve curve;
  Keyframe a(t0, v0);
  Keyframe b(t1, v1);
  a.mode = mode;
  b.mode = mode;
  curve.AddKey(a);
  curve.AddKey(b);
  return curve;
}
}  // namespace

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  return TwoKeys(t0, v0, t1, v1, TangentMode::Linear);
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  AnimationCurve curve;
  // The four-argument constructor marks the key Free, so the zero slopes survive
  // RecomputeTangents.
  curve.AddKey(Keyframe(t0, v0, 0.0f, 0.0f));
  curve.AddKey(Keyframe(t1, v1, 0.0f, 0.0f));
  return curve;
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  return TwoKeys(t0, value, t1, value, TangentMode::Constant);
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  const Keyframe& first = keys_.front();
  const Keyframe& last = keys_.back();
  if (!(time > first.time)) return first.value;  // also catches NaN
  if (time >= last.time) return last.value;

  // Last key whose time is <= time.
  const auto it =
      std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  // The two early returns above leave time strictly between the first and last key, so both the
  // key before the found position and the one at it exist.
  const Keyframe& a = *(it - 1);
  const Keyframe& b = *it;
  if (a.mode == TangentMode::Constant) return a.value;
  const float dt = b.time - a.time;
  if (dt <= 0.0f) return b.value;
  const float s = (time - a.time) / dt;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  // Slopes are per second while s runs from 0 to 1, hence the factor dt. With flat keys (0, 0) and
  // (2, 10), time 0.5 gives s = 0.25 and h01 = 0.15625, so the result is 1.5625.
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

int AnimationCurve::AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }

int AnimationCurve::AddKey(const Keyframe& key) {
  if (!std::isfinite(key.time) || !std::isfinite(key.value)) return -1;
  if (FindTime(key.time, -1) >= 0) return -1;
  const int index = Insert(key);
  RecomputeTangents();
  return index;
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
  if (index < 0 || index >= length()) return -1;
  if (!std::isfinite(key.time) || !std::isfinite(key.value)) return index;
  // Checked before the erase, so a refused move leaves the list untouched. Ignoring the key's own
  // index lets it keep its time while its value or tangents change.
  if (FindTime(key.time, index) >= 0) return index;
  keys_.erase(keys_.begin() + index);
  const int moved = Insert(key);
  RecomputeTangents();
  return moved;
}

void AnimationCurve::RemoveKey(int index) {
  if (index < 0 || index >= length()) return;
  keys_.erase(keys_.begin() + index);
  RecomputeTangents();
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
  keys_.clear();
  for (const Keyframe& k : keys) {
    // Of several keys at one time, the first in the input wins. Tangents are computed once after
    // the loop, when all neighbours are known.
    if (!std::isfinite(k.time) || !std::isfinite(k.value) || FindTime(k.time, -1) >= 0) continue;
    Insert(k);
  }
  RecomputeTangents();
}

void AnimationCurve::SmoothLoopSeam() {
  const int n = length();
  if (n < 3) return;
  Keyframe& first = keys_.front();
  Keyframe& last = keys_.back();
  const Keyframe& second = keys_[1];
  const Keyframe& beforeLast = keys_[static_cast<std::size_t>(n - 2)];
  // Treats the second key as the successor of the last one and the one before last as the
  // predecessor of the first. Keys (0, 0), (0.25, 1), (0.75, -1), (1, 0) give a span of 0.5 and a
  // slope of 2 / 0.5 = 4.
  const float span = (second.time - first.time) + (last.time - beforeLast.time);
  const float slope = span > 0.0f ? (second.value - beforeLast.value) / span : 0.0f;
  first.mode = TangentMode::Free;
  last.mode = TangentMode::Free;
  first.inTangent = first.outTangent = slope;
  last.inTangent = last.outTangent = slope;
}

int AnimationCurve::FindTime(float time, int ignoreIndex) const {
  for (int i = 0; i < length(); ++i) {
    if (i != ignoreIndex && std::fabs(keys_[static_cast<std::size_t>(i)].time - time) < kSameTime) return i;
  }
  return -1;
}

int AnimationCurve::Insert(const Keyframe& key) {
  const auto it =
      std::upper_bound(keys_.begin(), keys_.end(), key.time, [](float t, const Keyframe& k) { return t < k.time; });
  const auto pos = keys_.insert(it, key);
  return static_cast<int>(pos - keys_.begin());
}

void AnimationCurve::RecomputeTangents() {
  const int n = length();
  for (int i = 0; i < n; ++i) {
    Keyframe& k = keys_[static_cast<std::size_t>(i)];
    const Keyframe* prev = i > 0 ? &keys_[static_cast<std::size_t>(i - 1)] : nullptr;
    const Keyframe* next = i + 1 < n ? &keys_[static_cast<std::size_t>(i + 1)] : nullptr;
    switch (k.mode) {
      case TangentMode::Free:
        break;
      case TangentMode::Constant:
        k.inTangent = k.outTangent = 0.0f;
        break;
      case TangentMode::Linear:
        // An end key has one neighbour, so it uses that single segment's slope on both sides; a
        // lone key gets 0.
        k.inTangent = prev != nullptr ? Slope(*prev, k) : (next != nullptr ? Slope(k, *next) : 0.0f);
        k.outTangent = next != nullptr ? Slope(k, *next) : k.inTangent;
        break;
      case TangentMode::Auto: {
        float tangent = 0.0f;
        if (prev != nullptr && next != nullptr) {
          const float rise1 = k.value - prev->value;
          const float rise2 = next->value - k.value;
          // A key at a peak or a valley stays the extreme: no overshoot past its value.
          if (rise1 * rise2 > 0.0f) tangent = (next->value - prev->value) / (next->time - prev->time);
        }
        k.inTangent = k.outTangent = tangent;
        break;
      }
    }
  }
}
