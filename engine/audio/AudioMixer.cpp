/*
 * Keeps a tree of volume buses and computes the gain that a voice routed to one of them should
 * have. Buses store decibels; gains are worked out on demand by multiplying from a bus up to the
 * root. Code changes volumes directly on a bus or through exposed names that point at buses. A
 * mixer can also be built from a JSON description, where buses are added in list order and the
 * exposed names are bound last, once their targets exist.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/io/DataReader.h"

void AudioMixerGroup::SetVolumeDb(float db) {
  // NaN needs its own test because every ordered comparison with it is false, so it would pass
  // both limits.
  if (std::isnan(db) || db < AudioMixer::kSilenceDb) db = AudioMixer::kSilenceDb;
  if (db > AudioMixer::kMaxDb) db = AudioMixer::kMaxDb;
  // Relaxed order is enough: the number stands alone and no other data is published with it.
  volumeDb_.store(db, std::memory_order_relaxed);
}

float AudioMixerGroup::Gain() const { return AudioMixer::DecibelsToGain(VolumeDb()); }

float AudioMixerGroup::EffectiveGain() const {
  float gain = 1.0f;
  // Stops early once a silent bus makes the product 0. Two nested buses at -20 dB give 0.1 * 0.1 =
  // 0.01.
  for (const AudioMixerGroup* g = this; g != nullptr && gain > 0.0f; g = g->parent_) gain *= g->Gain();
  return gain;
}

float AudioMixer::DecibelsToGain(float db) {
  if (!(db > kSilenceDb)) return 0.0f;  // also -inf and NaN
  if (db > kMaxDb) db = kMaxDb;
  // -20 dB gives 0.1, 0 dB gives 1 and the upper limit of 20 dB gives 10.
  return std::pow(10.0f, db / 20.0f);
}

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {
  // Master must stay the first element: master() and AddGroup find it through groups_.front().
  groups_.push_back(std::make_unique<AudioMixerGroup>("Master", nullptr));
}

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name) {
  // The constructor is private, so make_shared cannot call it. The shared_ptr must exist before
  // Share can use shared_from_this.
  return std::shared_ptr<AudioMixer>(new AudioMixer(std::move(name)));
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(std::string name, AudioMixerGroup* parent) {
  if (parent == nullptr) parent = groups_.front().get();
  // Each bus is allocated on its own, so parent and exposed pointers stay valid when the vector
  // grows.
  groups_.push_back(std::make_unique<AudioMixerGroup>(std::move(name), parent));
  return Share(groups_.back().get());
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(std::string_view name) {
  for (const auto& g : groups_) {
    if (g->name() == name) return Share(g.get());
  }
  return nullptr;
}

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::Groups() {
  std::vector<std::shared_ptr<AudioMixerGroup>> result;
  for (const auto& g : groups_) result.push_back(Share(g.get()));
  return result;
}

void AudioMixer::ExposeParameter(std::string parameter, AudioMixerGroup* group) {
  // Rebinding in place keeps one entry for each parameter name.
  for (auto& [name, target] : exposed_) {
    if (name == parameter) {
      target = group;
      return;
    }
  }
  exposed_.emplace_back(std::move(parameter), group);
}

AudioMixerGroup* AudioMixer::FindExposed(std::string_view parameter) const {
  for (const auto& [name, target] : exposed_) {
    if (name == parameter) return target;
  }
  return nullptr;
}

bool AudioMixer::SetFloat(std::string_view parameter, float value) {
  // The value is in decibels and is clamped by SetVolumeDb, so GetFloat may return a different
  // number from the one set here.
  AudioMixerGroup* group = FindExposed(parameter);
  if (group == nullptr) return false;
  group->SetVolumeDb(value);
  return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& value) const {
  const AudioMixerGroup* group = FindExposed(parameter);
  if (group == nullptr) return false;
  value = group->VolumeDb();
  return true;
}

std::shared_ptr<AudioMixer> AudioMixer::FromJsonText(std::string_view text, std::string& error) {
  nlohmann::json doc;
  std::string reason;
  if (!DataReader::Parse(std::string(text), "the mixer", doc, reason) || !doc.is_object()) {
    error = "not a JSON object";
    return nullptr;
  }
  // The type is tested first because value() throws when the key exists with another type.
  if (doc.contains("name") && !doc["name"].is_string()) {
    error = "\"name\" must be a text";
    return nullptr;
  }
  std::string name = doc.value("name", std::string("Mixer"));
  auto mixer = Create(name);
  if (doc.contains("groups")) {
    const auto& groups = doc["groups"];
    if (!groups.is_array()) {
      error = "\"groups\" must be a list";
      return nullptr;
    }
    for (const auto& g : groups) {
      if (!g.is_object() || !g.contains("name") || !g["name"].is_string()) {
        error = "every group needs a \"name\"";
        return nullptr;
      }
      const std::string groupName = g["name"].get<std::string>();
      std::shared_ptr<AudioMixerGroup> group;
      // An entry for Master without a parent adjusts the existing root bus instead of adding a
      // second one.
      if (groupName == "Master" && !g.contains("parent")) {
        group = mixer->master();
      } else {
        if (g.contains("parent") && !g["parent"].is_string()) {
          error = "the \"parent\" of group \"" + groupName + "\" must be a group name";
          return nullptr;
        }
        const std::string parentName = g.value("parent", std::string("Master"));
        // Searches the buses added so far, so a parent must be listed before its children. With
        // duplicate names the first one is used.
        auto parent = mixer->FindGroup(parentName);
        if (!parent) {
          error = "group \"" + groupName + "\" names an unknown parent \"" + parentName + "\" (parents come first)";
          return nullptr;
        }
        group = mixer->AddGroup(groupName, parent.get());
      }
      if (g.contains("volumeDb")) {
        if (!g["volumeDb"].is_number()) {
          error = "\"volumeDb\" of group \"" + groupName + "\" must be a number";
          return nullptr;
        }
        // Clamped in double first: a float cannot hold every number the file may give.
        const double db =
            std::clamp(g["volumeDb"].get<double>(), static_cast<double>(kSilenceDb), static_cast<double>(kMaxDb));
        group->SetVolumeDb(static_cast<float>(db));
      }
    }
  }
  if (doc.contains("exposed")) {
    if (!doc["exposed"].is_object()) {
      error = "\"exposed\" must map parameter names to group names";
      return nullptr;
    }
    for (const auto& [parameter, target] : doc["exposed"].items()) {
      // A target that is not a text is reported in the same way as an unknown bus.
      auto group = target.is_string() ? mixer->FindGroup(target.get<std::string>()) : nullptr;
      if (!group) {
        error = "parameter \"" + parameter + "\" names an unknown group";
        return nullptr;
      }
      mixer->ExposeParameter(parameter, group.get());
    }
  }
  return mixer;
}

std::shared_ptr<AudioMixer> AudioMixer::Load(const std::string& path, std::string& error) {
  std::string text;
  if (!DataReader::ReadText(path, text, error)) return nullptr;  // "cannot open <path>: ..."
  auto mixer = FromJsonText(text, error);
  // Adds the path to parse errors; the read error above already names it.
  if (!mixer) error = path + ": " + error;
  return mixer;
}
