#include "engine/audio/AudioClipLibrary.h"

#include <map>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipSynthesizer.h"
#include "engine/core/Console.h"
#include "engine/io/DataReader.h"
#include "engine/io/FileAccess.h"
#include "engine/resources/Resources.h"

namespace {
std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>>& Cache() {
  static std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> cache;
  return cache;
}
std::string& RootOverride() {
  static std::string root;
  return root;
}
int builds = 0;
}  // namespace

std::string AudioClipLibrary::AssetsRoot() {
  if (!RootOverride().empty()) return RootOverride();
  return Resources::AssetsFolder();
}

void AudioClipLibrary::SetAssetsRoot(std::string root) {
  RootOverride() = std::move(root);
  Clear();
}

void AudioClipLibrary::Clear() { Cache().clear(); }

int AudioClipLibrary::BuildCount() { return builds; }

std::string AudioClipLibrary::FilePath(std::string_view resourcePath) {
  return AssetsRoot() + "/" + std::string(resourcePath) + ".json";
}

bool AudioClipLibrary::Exists(std::string_view resourcePath) { return FileAccess::Exists(FilePath(resourcePath)); }

std::shared_ptr<const AudioClip> AudioClipLibrary::Load(std::string_view resourcePath) {
  auto& cache = Cache();
  if (auto it = cache.find(resourcePath); it != cache.end()) return it->second;
  const std::string path = FilePath(resourcePath);
  std::string text;
  std::string error;
  if (!FileAccess::Exists(path)) return nullptr;
  if (!DataReader::ReadText(path, text, error)) {
    Console::Warning("Sound description " + error + ": the sound is left out");
    return nullptr;
  }
  const std::string fullName(resourcePath);
  const std::string name = fullName.substr(fullName.find_last_of('/') + 1);
  std::shared_ptr<const AudioClip> clip = ClipSynthesizer::Build(text, name, error);
  if (!clip) {
    Console::Warning("Sound description " + path + " is damaged (" + error + "): the sound is left out");
    return nullptr;
  }
  ++builds;
  cache.emplace(fullName, clip);
  return clip;
}
