/*
 * Keeps a table of volume and mixer group per sound and copies a row onto an audio source on
 * request. AwakeSingleton fills the mixer and table from the settings file if either is missing,
 * OnStart then puts the master volume on the mixer, and SetSource reads the table by the sound's
 * number. Bad settings are reported and replaced by defaults, so loading goes on to the end.
 */
#include "game/foundation/SoundAssets.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Console.h"
#include "engine/io/DataReader.h"
#include "engine/io/FileAccess.h"
#include "engine/resources/Resources.h"
#include "game/foundation/SoundManager.h"

float SoundAssets::VolumeToDecibels(float volume) {
  // Written as a negated test so that NaN is caught too, and the logarithm below only sees values
  // above 0.
  if (!(volume > 0.0f)) return kSilentDecibels;
  return std::max(kSilentDecibels, 20.0f * std::log(volume));
}

void SoundAssets::ApplyVolume(float volume) {
  Volume = volume;
  if (Mixer) Mixer->SetFloat("Volume", VolumeToDecibels(volume));
}

void SoundAssets::AwakeSingleton() {
  // One missing half is enough to load: a table set without a mixer is replaced by the file's.
  if (!Mixer || SoundDatas.empty()) LoadSettings(kSettingsFile);
  SoundManager::Init();
}

void SoundAssets::OnStart() { ApplyVolume(SoundManager::Volume); }

void SoundAssets::SetSource(AudioSource* source, ::Sound sound) {
  if (source == nullptr) return;
  const auto index = static_cast<std::size_t>(static_cast<std::int32_t>(sound));
  // Covers a table shorter than the enum, which is possible when it was filled by something other
  // than LoadSettings.
  if (static_cast<std::int32_t>(sound) < 0 || index >= SoundDatas.size()) {
    Console::Warning("No sound settings for " + EnumName(sound) + ": played at full volume on the master group");
    source->outputAudioMixerGroup = Mixer ? Mixer->master() : nullptr;
    source->volume = 1.0f;
    return;
  }
  const SoundData& data = SoundDatas[index];
  source->outputAudioMixerGroup = data.MixerGroup;
  source->volume = data.Volume;
}

void SoundAssets::LoadSettings(const std::string& file) {
  const std::string path = AudioClipLibrary::AssetsRoot() + "/" + file;
  nlohmann::json doc = nlohmann::json::object();
  {
    std::string text;
    std::string error;
    const bool read = DataReader::ReadText(path, text, error);
    if (!read || !DataReader::Parse(text, path, doc, error) || !doc.is_object()) {
      // A file that was read but not parsed, or exists but could not be read, is called damaged;
      // only an absent one is called missing.
      Console::Error("Sound settings " + path + (read || FileAccess::Exists(path) ? " are damaged" : " are missing") +
                     ": every sound plays at full volume");
      // Drops whatever a failed parse left behind, so the steps below see an empty object and give
      // defaults.
      doc = nlohmann::json::object();
    }
  }
  std::string error;
  // Tested before the name is joined to the assets folder, so a refused path is never opened.
  if (doc.contains("mixer") && doc["mixer"].is_string() && !Resources::IsSafePath(doc["mixer"].get<std::string>())) {
    Console::Error("Sound settings " + path + ": the mixer \"" + doc["mixer"].get<std::string>() +
                   "\" is not a file inside the assets folder; using a plain mixer");
  } else if (doc.contains("mixer") && doc["mixer"].is_string()) {
    Mixer = AudioMixer::Load(AudioClipLibrary::AssetsRoot() + "/" + doc["mixer"].get<std::string>(), error);
    if (!Mixer) Console::Error("Sound mixer " + error + ": using a plain mixer");
  } else if (doc.contains("mixer")) {
    Console::Error("Sound settings " + path + ": \"mixer\" must name the mixer's file; using a plain mixer");
  }
  // Also reached after a failed load, which leaves Mixer null. The plain mixer must expose
  // "Volume", the parameter ApplyVolume sets.
  if (!Mixer) {
    Mixer = AudioMixer::Create("GameMixer");
    Mixer->ExposeParameter("Volume", Mixer->master().get());
  }
  std::vector<SoundData> datas;
  // Every sound gets a default row before the file's list is applied, so one the file omits still
  // has its place and positions follow the enum, not the file's order.
  for (const ::Sound sound : EnumValues<::Sound>()) {
    SoundData data;
    data.Sound = sound;
    data.MixerGroup = Mixer->master();
    datas.push_back(data);
  }
  const nlohmann::json& sounds = doc.contains("sounds") ? doc["sounds"] : nlohmann::json::array();
  if (!sounds.is_array()) Console::Error("Sound settings " + path + ": \"sounds\" must be a list");
  for (const auto& entry : sounds.is_array() ? sounds : nlohmann::json::array()) {
    const bool named = entry.is_object() && entry.contains("Sound") && entry["Sound"].is_string();
    const std::string name = named ? entry["Sound"].get<std::string>() : std::string();
    if (!named) {
      Console::Error("Sound settings " + path + ": an entry of \"sounds\" has no \"Sound\" name: " + entry.dump());
      continue;
    }
    // The table's size stands for "not found", as no row has that position.
    std::size_t index = datas.size();
    for (std::size_t i = 0; i < datas.size(); ++i) {
      if (EnumName(datas[i].Sound) == name) index = i;
    }
    if (index == datas.size()) {
      Console::Error("Sound settings " + path + ": unknown sound \"" + name + "\"");
      continue;
    }
    // Edits the row in place, so a repeated entry changes only the fields it carries: Volume 0.5
    // in the first and only a MixerGroup in the second keeps 0.5.
    SoundData& data = datas[index];
    if (entry.contains("Volume")) {
      const auto& v = entry["Volume"];
      if (v.is_number() && v.get<double>() >= 0.0 && v.get<double>() <= 1.0) {
        data.Volume = v.get<float>();
      } else {
        Console::Error("Sound settings " + path + ": the Volume of " + name + " must be 0-1; using 1");
      }
    }
    if (entry.contains("MixerGroup")) {
      // Searches the mixer settled above, which is why the mixer comes before the sounds.
      auto group = entry["MixerGroup"].is_string() ? Mixer->FindGroup(entry["MixerGroup"].get<std::string>()) : nullptr;
      if (group) {
        data.MixerGroup = group;
      } else {
        Console::Error("Sound settings " + path + ": " + name + " names an unknown mixer group; using Master");
      }
    }
  }
  SoundDatas = std::move(datas);
}
