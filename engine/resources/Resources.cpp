/*
 * Resolves resource paths to templates and plain JSON, reading a file at the first request and
 * answering later ones from maps in one shared state. The load calls normalise a path first, so
 * different spellings of it share one cache key. Load joins a data file with a builder's name
 * without running the builder, LoadAll gathers paths and sends each through Load, and LoadJson
 * keeps a cache of its own. Since only the name is stored, the builder a data file names can be
 * registered after the file is loaded.
 */
#include "engine/resources/Resources.h"

#include <fmt/format.h>

#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Console.h"
#include "engine/core/ServiceState.h"
#include "engine/io/DataReader.h"
#include "engine/io/FileAccess.h"

#ifndef HOLDVANE_ASSETS_DIR
#define HOLDVANE_ASSETS_DIR "assets"
#endif

namespace {

struct ResourceState {
  std::map<std::string, TemplateBuilder> builders;
  std::map<std::string, Template> templates;
  std::map<std::string, nlohmann::json> data;  // plain data files by path
  std::string assetsOverride;
  int fileReads = 0;
};
ServiceState<ResourceState> state("Resources");

// "Items/Pistol" from "/Items\\Pistol/"; empty (with ok false) for paths that try to leave
// the assets folder.
std::string Normalise(const std::string& path, bool& ok) {
  ok = true;
  std::string result;
  std::string part;
  // Ends one path part: empty and "." parts vanish, so "Items//./Pistol" gives "Items/Pistol".
  auto flush = [&] {
    if (part.empty() || part == ".") {
      part.clear();
      return;
    }
    // One ".." rejects the whole path, even "A/../B", which would have stayed inside the folder.
    if (part == "..") ok = false;
    if (!result.empty()) result += '/';
    result += part;
    part.clear();
  };
  for (char c : path) {
    if (c == '/' || c == '\\')
      flush();
    else
      part += c;
  }
  flush();
  if (!ok) return {};
  return result;
}

const nlohmann::json& NullJson() {
  static const nlohmann::json null;
  return null;
}

bool EndsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

void Resources::RegisterBuilder(const std::string& name, TemplateBuilder builder) {
  bool ok = true;
  // A name with a slash doubles as a template path, so it takes the same form as the keys Load
  // looks up; a plain name is kept as it is.
  const std::string key = name.find('/') != std::string::npos ? Normalise(name, ok) : name;
  state->builders[key] = std::move(builder);
}

bool Resources::HasBuilder(const std::string& name) { return static_cast<bool>(FindBuilder(name)); }

TemplateBuilder Resources::FindBuilder(const std::string& name) {
  const auto it = state->builders.find(name);
  return it == state->builders.end() ? TemplateBuilder() : it->second;
}

std::string Resources::AssetsFolder() {
  if (!state->assetsOverride.empty()) return state->assetsOverride;
  if (const char* env = std::getenv("HOLDVANE_ASSETS"); env != nullptr && *env != '\0') return env;
  return HOLDVANE_ASSETS_DIR;
}

std::string Resources::AssetPath(const std::string& relative) { return FileAccess::Join(AssetsFolder(), relative); }

void Resources::SetAssetsFolder(const std::string& folder) {
  state->assetsOverride = folder;
  // Entries loaded from the former folder would hide the new one's files. References handed out by
  // LoadJson end here.
  state->templates.clear();
  state->data.clear();
}

void Resources::Clear() { state.Reset(); }

int Resources::FileReads() { return state->fileReads; }

std::string Resources::DataFileOf(const std::string& path) { return AssetPath(path + ".json"); }

bool Resources::ReadJsonFile(const std::string& file, nlohmann::json& out, bool reportMissing) {
  out = nullptr;
  if (!FileAccess::Exists(file)) {
    if (reportMissing) Console::Error("Resources: missing data file " + file);
    return false;
  }
  std::string error;
  // Counted before parsing, so a damaged file counts and a missing one does not.
  ++state->fileReads;
  if (!DataReader::ReadFile(file, out, error)) {
    Console::Error("Resources: " + error);
    return false;
  }
  return true;
}

Template Resources::Load(const std::string& rawPath) {
  bool ok = true;
  const std::string path = Normalise(rawPath, ok);
  if (!ok || path.empty()) {
    Console::Error("Resources: \"" + rawPath + "\" is not a resource path");
    return {};
  }
  if (const auto it = state->templates.find(path); it != state->templates.end()) return it->second;

  const std::string file = DataFileOf(path);
  const bool hasPathBuilder = state->builders.count(path) != 0;
  Template result;
  if (FileAccess::Exists(file)) {
    nlohmann::json data;
    if (!ReadJsonFile(file, data, true)) {
      state->templates[path] = Template();  // reported once; later loads answer from the cache
      return {};
    }
    if (!data.is_object()) {
      Console::Error(fmt::format("Resources: {}: the top level must be an object, not {}", file, data.type_name()));
      state->templates[path] = Template();
      return {};
    }
    // The file's own field wins; without it the builder registered under this path is used, and
    // with neither the name stays empty and the template is data only. The temporary reader is
    // gone before data is moved from on the next line.
    const std::string builder = DataReader(data, file).String("builder", hasPathBuilder ? path : std::string());
    result = Template::OfData(path, builder, file, std::move(data));
  } else if (hasPathBuilder) {
    result = Template::OfBuilder(path, path);
  } else {
    return {};  // no such resource; not cached, a builder may still be registered later
  }
  state->templates[path] = result;
  return result;
}

std::vector<Template> Resources::LoadAll(const std::string& rawFolder) {
  bool ok = true;
  const std::string folder = Normalise(rawFolder, ok);
  std::vector<Template> result;
  if (!ok) {
    Console::Error("Resources: \"" + rawFolder + "\" is not a resource folder");
    return result;
  }
  // A set, so a template with both a data file and a builder under its own path appears once, and
  // in path order.
  std::set<std::string> paths;
  const std::string prefix = folder.empty() ? std::string() : folder + "/";
  for (const std::string& relative : FileAccess::ListBelow(FileAccess::Join(AssetsFolder(), folder))) {
    const bool data = relative.size() > 5 && relative.compare(relative.size() - 5, 5, ".json") == 0 &&
                      relative[relative.size() - 6] != '/';                    // not a bare ".json"
    if (data) paths.insert(prefix + relative.substr(0, relative.size() - 5));  // drop ".json"
  }
  for (const auto& [name, builder] : state->builders) {
    // The prefix ends in a slash, so "Items/" does not match "ItemsOld/Key"; for the top folder it
    // is empty and matches every path. Names without a slash are skipped as plain builder names.
    if (name.find('/') != std::string::npos && name.rfind(prefix, 0) == 0) paths.insert(name);
  }
  for (const std::string& path : paths) {
    if (Template t = Load(path)) result.push_back(t);
  }
  return result;
}

const nlohmann::json& Resources::LoadJson(const std::string& rawPath) {
  bool ok = true;
  std::string path = Normalise(rawPath, ok);
  if (!ok || path.empty()) {
    Console::Error("Resources: \"" + rawPath + "\" is not a resource path");
    return NullJson();
  }
  // With the ending added before the lookup, "Levels/One" and "Levels/One.json" share one entry.
  if (!EndsWith(path, ".json")) path += ".json";
  if (const auto it = state->data.find(path); it != state->data.end()) return it->second;
  nlohmann::json data;
  ReadJsonFile(AssetPath(path), data, true);
  // Cached after a failure too, so a missing file is reported once. Inserting into a std::map does
  // not move other entries, so references returned earlier stay valid.
  return state->data[path] = std::move(data);
}

bool Resources::IsSafePath(const std::string& path) {
  // Tested on the raw text because Normalise drops leading slashes and does not look at colons:
  // "/Items" would otherwise pass as "Items".
  if (path.empty() || path.front() == '/' || path.front() == '\\' || path.find(':') != std::string::npos) return false;
  bool ok = true;
  return !Normalise(path, ok).empty() && ok;
}

bool Resources::Exists(const std::string& rawPath) {
  bool ok = true;
  const std::string path = Normalise(rawPath, ok);
  if (!ok || path.empty()) return false;
  // A cached load decides: a file that loaded as empty answers false here although it is on disk.
  if (state->templates.count(path) != 0) return static_cast<bool>(state->templates[path]);
  return state->builders.count(path) != 0 || FileAccess::Exists(DataFileOf(path)) ||
         FileAccess::Exists(AssetPath(EndsWith(path, ".json") ? path : path + ".json"));
}
