/*
 * Turns a resource path into a finished sound and keeps the result, so a description is read and
 * synthesised once until the cache is cleared. A request looks in the shared cache first, then
 * reads the text from the assets folder and hands it to the synthesizer. Failures are not cached.
 * Changing the root also clears the cache, because its keys leave the root out.
 */
#include "engine/audio/AudioClipLibrary.h"

#include <map>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipSynthesizer.h"
#include "engine/core/Console.h"
#include "engine/core/ServiceState.h"
#include "engine/io/DataReader.h"
#include "engine/io/FileAccess.h"
#include "engine/resources/Resources.h"

namespace {
struct ClipState {
  // The transparent comparison lets Load search with a string_view without building a string.
  std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips;  // by resource path
  std::string rootOverride;
};
ServiceState<ClipState> state("AudioClipLibrary");
// Clips built in the whole process (tests prove caching with it).
int builds = 0;
}  // namespace

std::string AudioClipLibrary::AssetsRoot() {
  if (!state->rootOverride.empty()) return state->rootOverride;
  return Resources::AssetsFolder();
}

void AudioClipLibrary::SetAssetsRoot(std::string root) {
  state->rootOverride = std::move(root);
  Clear();
}

void AudioClipLibrary::Clear() { state->clips.clear(); }

int AudioClipLibrary::BuildCount() { return builds; }

std::string AudioClipLibrary::FilePath(std::string_view resourcePath) {
  return AssetsRoot() + "/" + std::string(resourcePath) + ".json";
}

bool AudioClipLibrary::Exists(std::string_view resourcePath) { return FileAccess::Exists(FilePath(resourcePath)); }

std::shared_ptr<const AudioClip> AudioClipLibrary::Load(std::string_view resourcePath) {
  auto& cache = state->clips;
  if (auto it = cache.find(resourcePath); it != cache.end()) return it->second;
  const std::string path = FilePath(resourcePath);
  std::string text;
  std::string error;
  // A missing file gives null without a warning; the two failures below do warn.
  if (!FileAccess::Exists(path)) return nullptr;
  if (!DataReader::ReadText(path, text, error)) {
    Console::Warning("Sound description " + error + ": the sound is left out");
    return nullptr;
  }
  const std::string fullName(resourcePath);
  // "Audio/Sounds/RifleShot" gives "RifleShot". Without a slash, npos + 1 wraps to 0 and the whole
  // path is the name.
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
