#pragma once

#include <initializer_list>
#include <vector>

// How a key's tangents are chosen. Auto and Linear tangents are recomputed whenever the
// curve's keys change; Free tangents are kept as given.
enum class TangentMode {
  Auto,      // smooth: the slope through the neighbours, flat at end keys and at extremes
  Linear,    // straight segments to the neighbours
  Constant,  // the value holds until the next key (a step)
  Free,      // inTangent / outTangent as given (units of value per second)
};

// One key of an AnimationCurve: a value at a time, with the slopes entering and leaving it.
struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
  TangentMode mode = TangentMode::Auto;

  Keyframe() = default;
  // A smooth key: its tangents follow its neighbours.
  Keyframe(float t, float v) : time(t), value(v) {}
  // A key with explicit tangents.
  Keyframe(float t, float v, float in, float out)
      : time(t), value(v), inTangent(in), outTangent(out), mode(TangentMode::Free) {}
};

// A float over time through keyframes: cubic Hermite segments between keys, the first and
// last values held outside the key range. At most one key per time; keys stay sorted.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  AnimationCurve(std::initializer_list<Keyframe> keys);

  // A straight line from (t0, v0) to (t1, v1); held outside.
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // Flat at both ends, smooth in between.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  static AnimationCurve Constant(float t0, float t1, float value);

  // The value at a time; 0 for an empty curve, the single value for a one-key curve.
  float Evaluate(float time) const;

  // Inserts a smooth key (or the given key) in time order and returns its index; -1 when
  // another key already has that time or the time is not finite (nothing changes then).
  int AddKey(float time, float value);
  int AddKey(const Keyframe& key);
  // Replaces the key at index with key (which may have a new time) and returns its index
  // in the re-sorted list. When another key already has the new time the move is refused
  // and the old index is returned unchanged; an index out of range returns -1.
  int MoveKey(int index, const Keyframe& key);
  void RemoveKey(int index);
  void ClearKeys() { keys_.clear(); }

  int length() const { return static_cast<int>(keys_.size()); }
  const Keyframe& operator[](int index) const { return keys_[static_cast<std::size_t>(index)]; }
  const std::vector<Keyframe>& keys() const { return keys_; }
  // Replaces every key (sorted here; keys at a time already used are dropped).
  void SetKeys(std::vector<Keyframe> keys);

  // Time of the first and last key (0 when empty).
  float StartTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }
  float EndTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

  // For a curve played in a loop whose first and last keys meet: gives both end keys the
  // slope across the seam, so the loop has no flat spot. Marks them Free.
  void SmoothLoopSeam();

 private:
  int FindTime(float time, int ignoreIndex) const;
  int Insert(const Keyframe& key);
  void RecomputeTangents();

  std::vector<Keyframe> keys_;
};
