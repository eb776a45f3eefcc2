#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class AudioMixer;

// One bus of a mixer: a volume in decibels, multiplied with every bus above it. Voices
// routed here read the volume on the audio thread, so setting it is safe at any time.
class AudioMixerGroup {
 public:
  AudioMixerGroup(std::string name, AudioMixerGroup* parent) : name_(std::move(name)), parent_(parent) {}

  const std::string& name() const { return name_; }
  AudioMixerGroup* parent() const { return parent_; }
  // Clamped to [kSilenceDb, kMaxDb]; -inf and NaN give silence.
  void SetVolumeDb(float db);
  float VolumeDb() const { return volumeDb_.load(std::memory_order_relaxed); }
  // This bus's own gain, 10^(dB/20), 0 at kSilenceDb.
  float Gain() const;
  // The gain of this bus and every bus above it.
  float EffectiveGain() const;

 private:
  std::string name_;
  AudioMixerGroup* parent_;
  std::atomic<float> volumeDb_{0.0f};
};

// A tree of buses under "Master", with named parameters exposed to code ("Volume" is the
// usual one, bound to a bus's volume). Held by shared_ptr; a group handed out keeps its
// mixer alive.
class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
 public:
  static constexpr float kSilenceDb = -80.0f;
  static constexpr float kMaxDb = 20.0f;
  // 10^(dB/20); 0 at or below kSilenceDb (including -inf and NaN).
  static float DecibelsToGain(float db);

  // A mixer with only the "Master" bus.
  static std::shared_ptr<AudioMixer> Create(std::string name);
  // Reads a mixer description: {"name", "groups": [{"name", "parent", "volumeDb"}],
  // "exposed": {"Param": "GroupName"}}. On damage: null and the reason in error.
  static std::shared_ptr<AudioMixer> FromJsonText(std::string_view text, std::string& error);
  static std::shared_ptr<AudioMixer> Load(const std::string& path, std::string& error);

  const std::string& name() const { return name_; }
  std::shared_ptr<AudioMixerGroup> master() { return Share(groups_.front().get()); }
  // Adds a bus under parent (Master when null). Names need not be unique.
  std::shared_ptr<AudioMixerGroup> AddGroup(std::string name, AudioMixerGroup* parent = nullptr);
  // The first bus with the name, or null.
  std::shared_ptr<AudioMixerGroup> FindGroup(std::string_view name);
  std::vector<std::shared_ptr<AudioMixerGroup>> Groups();

  // Binds a parameter name to a bus's volume in decibels (replacing an older binding).
  void ExposeParameter(std::string parameter, AudioMixerGroup* group);
  // Sets an exposed parameter; false when no parameter has the name.
  bool SetFloat(std::string_view parameter, float value);
  bool GetFloat(std::string_view parameter, float& value) const;

 private:
  explicit AudioMixer(std::string name);
  std::shared_ptr<AudioMixerGroup> Share(AudioMixerGroup* group) {
    return std::shared_ptr<AudioMixerGroup>(shared_from_this(), group);
  }
  AudioMixerGroup* FindExposed(std::string_view parameter) const;

  std::string name_;
  std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
  std::vector<std::pair<std::string, AudioMixerGroup*>> exposed_;
};
