/*
 * Turns relative names into shared, read-only animation objects, reading each file on first
 * request. The three loaders work alike: look in their own map, otherwise let ReadJson check the
 * path and parse the file, build the object, and store the result under the path as it was given.
 * Root supplies the base folder and is filled in on first use. Controllers fetch their clips
 * through LoadClip, so both share the same clip objects.
 */
#include "engine/anim/AnimationLibrary.h"

#include <fmt/format.h>

#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/Console.h"
#include "engine/core/ServiceState.h"
#include "engine/io/DataReader.h"
#include "engine/io/FileAccess.h"
#include "engine/resources/Resources.h"

namespace {
struct Caches {
  std::string root;
  // The transparent comparator lets find take a string_view without building a string.
  std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips;
  std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers;
  std::map<std::string, std::shared_ptr<const Pose>, std::less<>> poses;
};

ServiceState<Caches> state("AnimationLibrary");
Caches& State() { return *state; }

std::string DefaultRoot() { return Resources::AssetPath("Animations"); }

// A relative path of plain names: no "..", no leading '/', no backslashes.
bool IsSafePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
  std::size_t start = 0;
  // The bound includes path.size() so that a trailing slash is caught: "Walk/" gives an empty last
  // part at index 5 and is refused.
  while (start <= path.size()) {
    const std::size_t slash = path.find('/', start);
    const std::string_view part =
        path.substr(start, slash == std::string_view::npos ? path.size() - start : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

// Reads "<root>/<folder>/<path>.json"; null (reported) when missing or not JSON.
bool ReadJson(const char* folder, std::string_view path, nlohmann::json& out, std::string& file) {
  std::string relative(path);
  // The length test keeps size() - 5 from wrapping around on short names such as "Walk".
  if (relative.size() < 5 || relative.compare(relative.size() - 5, 5, ".json") != 0) relative += ".json";
  file = FileAccess::Join(FileAccess::Join(AnimationLibrary::Root(), folder), relative);
  // Checked before anything is opened, so a name like "../x" cannot reach outside the folder by
  // its spelling.
  if (!IsSafePath(path)) {
    Console::Error(fmt::format("Animation data \"{}\": not a path below {}/", path, folder));
    return false;
  }
  std::string error;
  if (!DataReader::ReadFile(file, out, error)) {
    Console::Error(error);
    return false;
  }
  return true;
}
}  // namespace

std::string AnimationLibrary::Root() {
  Caches& s = State();
  if (s.root.empty()) s.root = DefaultRoot();
  return s.root;
}

void AnimationLibrary::SetRoot(std::string folder) {
  // Cache keys do not contain the root, so entries from the old folder would otherwise answer for
  // the new one.
  ClearCache();
  State().root = std::move(folder);
}

std::shared_ptr<const AnimationClip> AnimationLibrary::LoadClip(std::string_view path) {
  auto& cache = State().clips;
  if (const auto it = cache.find(path); it != cache.end()) return it->second;
  nlohmann::json data;
  std::string file;
  std::shared_ptr<const AnimationClip> clip;
  if (ReadJson("Clips", path, data, file)) clip = AnimationClip::FromJson(data, file);
  // A null result is stored too, so a missing or damaged file is neither read nor reported again
  // until ClearCache.
  cache.emplace(std::string(path), clip);
  return clip;
}

std::shared_ptr<const AnimatorController> AnimationLibrary::LoadController(std::string_view path) {
  auto& cache = State().controllers;
  if (const auto it = cache.find(path); it != cache.end()) return it->second;
  nlohmann::json data;
  std::string file;
  std::shared_ptr<const AnimatorController> controller;
  if (ReadJson("Controllers", path, data, file)) {
    // LoadClip fills the clips map, not the one cache refers to here; a clip that fails to load
    // reaches the controller as null.
    controller = AnimatorController::FromJson(data, file, [](const std::string& clip) { return LoadClip(clip); });
  }
  cache.emplace(std::string(path), controller);
  return controller;
}

std::shared_ptr<const Pose> AnimationLibrary::LoadPose(std::string_view path) {
  auto& cache = State().poses;
  if (const auto it = cache.find(path); it != cache.end()) return it->second;
  nlohmann::json data;
  std::string file;
  std::shared_ptr<const Pose> pose;
  if (ReadJson("Poses", path, data, file)) pose = Pose::FromJson(data, file);
  cache.emplace(std::string(path), pose);
  return pose;
}

// Objects still held by callers stay alive, but the next load builds new ones, so old and new
// copies can exist side by side. The root is kept.
void AnimationLibrary::ClearCache() {
  Caches& s = State();
  s.clips.clear();
  s.controllers.clear();
  s.poses.clear();
}
