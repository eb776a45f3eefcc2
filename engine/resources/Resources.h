#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/resources/Template.h"

// The resource store. Templates are named by folder-relative paths ("GameAsset/Fire",
// "Items/Pistol"). A template is a builder registered in code plus, optionally, its data
// file <assets>/<path>.json; the file names its builder in the field "builder", or the
// builder is the one registered under the template's own path. A data file with no
// builder at all is a data-only template. Loads are cached for the process.
// The assets folder is HOLDVANE_ASSETS when that environment variable is set, else the
// folder the program was built with.
class Resources {
 public:
  static void RegisterBuilder(const std::string& name, TemplateBuilder builder);
  static bool HasBuilder(const std::string& name);

  // The template at the path, or an empty one when there is none (no error is logged: the
  // caller decides). A data file that cannot be read is reported and loads as empty.
  static Template Load(const std::string& path);
  // Every template in the folder and its sub-folders, ordered by path.
  static std::vector<Template> LoadAll(const std::string& folder);
  // A plain data file (<assets>/<path>, ".json" added when missing). Missing or damaged:
  // reported, and the result is null.
  static const nlohmann::json& LoadJson(const std::string& path);
  static bool Exists(const std::string& path);
  // True for a path that stays inside the assets folder: not empty, not absolute, no "..".
  static bool IsSafePath(const std::string& path);

  static std::string AssetsFolder();
  // <assets>/<relative>
  static std::string AssetPath(const std::string& relative);
  // Points the store at another assets folder and empties the caches (tests).
  static void SetAssetsFolder(const std::string& folder);
  // Forgets cached loads, registered builders and the assets folder set (tests).
  static void Clear();
  // How many times a data file was read from disk (tests prove caching with it).
  static int FileReads();

  static TemplateBuilder FindBuilder(const std::string& name);

 private:
  static std::string DataFileOf(const std::string& path);
  static bool ReadJsonFile(const std::string& file, nlohmann::json& out, bool reportMissing);
};
