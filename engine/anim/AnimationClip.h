#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"

// What a clip track drives on its bone. Angle and offsets are added to the bone's base
// pose (degrees, local units), scale multiplies the base scale; a Custom track sets an
// AnimatedProperty's absolute value.
enum class AnimatedChannel { Angle, OffsetX, OffsetY, ScaleX, ScaleY, Custom };

struct ClipTrack {
  std::string bone;  // a BonePath below the animator's object
  AnimatedChannel channel = AnimatedChannel::Angle;
  std::string property;  // the AnimatedProperty name of a Custom track
  AnimationCurve curve;  // over clip time in seconds
};

// A named moment of a clip; the animator calls its listeners when playback passes it.
struct AnimationEvent {
  float time = 0.0f;  // seconds
  std::string name;
};

// A keyframed motion of a figure's bones, played once or looping. Immutable once shared.
class AnimationClip {
 public:
  explicit AnimationClip(std::string name = "Clip") : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  // Seconds; unless set, the latest key time of any track.
  float length() const { return length_ > 0.0f ? length_ : keyedLength_; }
  void SetLength(float seconds) { length_ = seconds; }
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }

  void AddTrack(std::string bone, AnimatedChannel channel, AnimationCurve curve);
  void AddPropertyTrack(std::string bone, std::string property, AnimationCurve curve);
  void AddEvent(float time, std::string name);
  const std::vector<ClipTrack>& tracks() const { return tracks_; }
  const std::vector<AnimationEvent>& events() const { return events_; }  // sorted by time

  // Clip time for a playback time: wrapped into [0, length) when looping, clamped to
  // [0, length] otherwise.
  float LocalTime(float playbackSeconds) const;

  // Reads a clip (format in assets/Animations/README.md). Problems are reported with the
  // source and field; bad tracks or keys are skipped. Null when the data is not a clip.
  static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& data, const std::string& source);

 private:
  std::string name_;
  float length_ = 0.0f;
  float keyedLength_ = 0.0f;
  bool loop_ = false;
  std::vector<ClipTrack> tracks_;
  std::vector<AnimationEvent> events_;
};
