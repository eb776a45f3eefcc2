#pragma once

#include <memory>
#include <string>
#include <string_view>

class AudioClip;

// Loads clips by resource path ("Audio/Sounds/RifleShot" is the description file
// <assets>/Audio/Sounds/RifleShot.json) and keeps each for the life of the process. The
// assets folder is the resource store's unless overridden here.
class AudioClipLibrary {
 public:
  // Null when there is no such file. A damaged file also gives null, with a warning that
  // names the file and the fault (a later request tries the file again).
  static std::shared_ptr<const AudioClip> Load(std::string_view resourcePath);
  // True when a description file exists for the path.
  static bool Exists(std::string_view resourcePath);
  static std::string FilePath(std::string_view resourcePath);
  static std::string AssetsRoot();
  // Overrides the assets folder (empty: back to the default) and forgets every clip.
  static void SetAssetsRoot(std::string root);
  static void Clear();
  // How many clips were synthesised since the start (tests check the cache).
  static int BuildCount();
};
