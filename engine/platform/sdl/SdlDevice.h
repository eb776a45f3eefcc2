#pragma once

#include <string>

// Fills Device from SDL at start-up: the preferred language and the preference folder.
class SdlDevice {
 public:
  // Language: languageOverride when given, else the first preferred locale, else "en".
  // Data folder: dataDirOverride when given, else SDL's preference folder for this game.
  // False with a one-line reason when the data folder cannot be created or written.
  static bool Init(const std::string& languageOverride, const std::string& dataDirOverride, std::string& error);
  // The first preferred locale's language ("" when the system names none).
  static std::string PreferredLanguage();
  // SDL's preference folder for this game ("" when SDL cannot name one).
  static std::string PreferenceFolder();
};
