/*
 * Builds clips from JSON or from code and maps playback time to clip time. FromJson reads the
 * name, loop flag and length first, then turns each bone's fields into curves that AddTrack and
 * AddPropertyTrack append, then adds the events. Both track methods also raise the keyed length,
 * which length() falls back on when no positive length is set. Seam smoothing comes last, because
 * it compares keys with that final length. A malformed part is warned about and skipped; only a
 * root that is not an object yields null.
 */
#include "engine/anim/AnimationClip.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationJson.h"

void AnimationClip::AddTrack(std::string bone, AnimatedChannel channel, AnimationCurve curve) {
  keyedLength_ = std::max(keyedLength_, curve.EndTime());
  tracks_.push_back({std::move(bone), channel, {}, std::move(curve)});
}

void AnimationClip::AddPropertyTrack(std::string bone, std::string property, AnimationCurve curve) {
  keyedLength_ = std::max(keyedLength_, curve.EndTime());
  tracks_.push_back({std::move(bone), AnimatedChannel::Custom, std::move(property), std::move(curve)});
}

void AnimationClip::AddEvent(float time, std::string name) {
  // upper_bound places an event after those with the same time, so simultaneous events keep the
  // order in which they were added.
  const auto it = std::upper_bound(events_.begin(), events_.end(), time,
                                   [](float t, const AnimationEvent& e) { return t < e.time; });
  events_.insert(it, {time, std::move(name)});
}

float AnimationClip::LocalTime(float playbackSeconds) const {
  const float len = length();
  // This also keeps a zero length away from fmod below, which would give NaN.
  if (len <= 0.0f) return 0.0f;
  if (!loop_) return std::clamp(playbackSeconds, 0.0f, len);
  float t = std::fmod(playbackSeconds, len);
  // fmod keeps the sign of its first argument: with a length of 2, a playback time of -0.5 stays
  // -0.5 here and becomes 1.5.
  if (t < 0.0f) t += len;
  // Adding the length to a tiny negative remainder can round up to the length itself, which would
  // break the half-open range, so it wraps to 0.
  return t >= len ? 0.0f : t;
}

namespace {
struct ChannelKey {
  const char* key;
  AnimatedChannel channel;
};
constexpr ChannelKey kChannels[] = {
    {"angle", AnimatedChannel::Angle},   {"x", AnimatedChannel::OffsetX},     {"y", AnimatedChannel::OffsetY},
    {"scaleX", AnimatedChannel::ScaleX}, {"scaleY", AnimatedChannel::ScaleY},
};
}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& data, const std::string& source) {
  if (!data.is_object()) {
    AnimationJson::Fail(source, "(root)", "expected an object describing a clip");
    return nullptr;
  }
  std::string name = AnimationJson::ReadString(data, "name", source, "");
  auto clip = std::make_shared<AnimationClip>(name.empty() ? source : name);
  clip->loop_ = AnimationJson::ReadBool(data, "loop", false, source, "");
  // A missing length reads as 0, which leaves the keys to decide.
  const float length = AnimationJson::ReadFloat(data, "length", 0.0f, source, "");
  if (length < 0.0f) {
    AnimationJson::Warn(source, "length", "must not be negative; the keys decide the length");
  } else {
    clip->length_ = length;
  }
  TangentMode mode = TangentMode::Auto;
  if (data.contains("interpolation"))
    mode = AnimationJson::ReadInterpolation(data["interpolation"], source, "interpolation", mode);

  if (data.contains("bones")) {
    const nlohmann::json& bones = data["bones"];
    if (!bones.is_object()) {
      AnimationJson::Warn(source, "bones", "expected an object of bone name -> tracks");
    } else {
      for (auto it = bones.begin(); it != bones.end(); ++it) {
        const std::string boneField = "bones." + it.key();
        const nlohmann::json& entry = it.value();
        if (!entry.is_object()) {
          AnimationJson::Warn(source, boneField, "expected an object of tracks");
          continue;
        }
        // Interpolation is inherited: a bone starts from the clip's mode, and its own valid
        // setting replaces that for this bone's tracks and properties only.
        TangentMode boneMode = mode;
        if (entry.contains("interpolation")) {
          boneMode =
              AnimationJson::ReadInterpolation(entry["interpolation"], source, boneField + ".interpolation", mode);
        }
        for (auto field = entry.begin(); field != entry.end(); ++field) {
          const std::string& key = field.key();
          if (key == "interpolation") continue;
          const std::string trackField = boneField + "." + key;
          if (key == "properties") {
            if (!field.value().is_object()) {
              AnimationJson::Warn(source, trackField, "expected an object of property name -> keys");
              continue;
            }
            for (auto p = field.value().begin(); p != field.value().end(); ++p) {
              AnimationCurve curve;
              // ReadCurve succeeds for any list, even one whose keys were all dropped, so the key
              // count is checked too and empty curves never become tracks.
              if (AnimationJson::ReadCurve(p.value(), source, trackField + "." + p.key(), boneMode, curve) &&
                  curve.length() > 0) {
                clip->AddPropertyTrack(it.key(), p.key(), std::move(curve));
              }
            }
            continue;
          }
          const ChannelKey* channel = nullptr;
          for (const ChannelKey& c : kChannels) {
            if (key == c.key) channel = &c;
          }
          if (channel == nullptr) {
            AnimationJson::Warn(source, trackField,
                                "unknown track (expected angle, x, y, scaleX, scaleY, properties or interpolation)");
            continue;
          }
          AnimationCurve curve;
          if (AnimationJson::ReadCurve(field.value(), source, trackField, boneMode, curve) && curve.length() > 0) {
            clip->AddTrack(it.key(), channel->channel, std::move(curve));
          }
        }
      }
    }
  }

  if (data.contains("events")) {
    const nlohmann::json& events = data["events"];
    if (!events.is_array()) {
      AnimationJson::Warn(source, "events", "expected a list of {\"time\", \"name\"}");
    } else {
      for (std::size_t i = 0; i < events.size(); ++i) {
        const std::string field = fmt::format("events[{}]", i);
        const nlohmann::json& e = events[i];
        // The checks rely on short-circuiting: each field is known to exist before its type is
        // looked at. IsFloat then rejects times too large for the float conversion below.
        if (!e.is_object() || !e.contains("time") || !e["time"].is_number() || !e.contains("name") ||
            !e["name"].is_string() || !AnimationJson::IsFloat(e["time"])) {
          AnimationJson::Warn(source, field, "expected {\"time\": seconds, \"name\": text}");
          continue;
        }
        clip->AddEvent(e["time"].get<float>(), e["name"].get<std::string>());
      }
    }
  }

  // Looping tracks whose ends meet get a seamless slope across the loop point.
  if (clip->loop_) {
    const float len = clip->length();
    for (ClipTrack& track : clip->tracks_) {
      const auto& keys = track.curve.keys();
      if (keys.size() < 3) continue;
      const Keyframe& first = keys.front();
      const Keyframe& last = keys.back();
      // Only Auto end keys qualify, so linear, stepped and hand-set tangents stay as written. The
      // keys must also sit at 0 and at the clip's end: in a clip of length 2, a track ending at
      // 1.5 holds its last value until the wrap and is left alone.
      if (first.mode == TangentMode::Auto && last.mode == TangentMode::Auto && std::fabs(first.time) < 1e-5f &&
          std::fabs(last.time - len) < 1e-5f && std::fabs(first.value - last.value) < 1e-5f) {
        track.curve.SmoothLoopSeam();
      }
    }
  }
  return clip;
}
