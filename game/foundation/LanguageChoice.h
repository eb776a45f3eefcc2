#pragma once

#include <string>
#include <vector>

// The interface language the player picked in the settings, kept in the preferences. Until one
// is picked the game speaks the device's language (English when that is not one of ours).
class LanguageChoice {
 public:
  static constexpr const char* PrefKey = "Language";

  // The languages the settings offer, in their order: "en", "ru".
  static const std::vector<std::string>& Codes();
  // The language to start in: the stored choice when it names one of Codes; otherwise the
  // device's. A stored value that names none is reported and removed.
  static std::string StartLanguage(const std::string& deviceLanguage);
  // Whether the player has picked a language (a valid one is stored).
  static bool Picked();
  // Stores the choice, writes the preferences and switches the interface to it; false (nothing
  // changed) for a code that is not one of Codes.
  static bool Pick(const std::string& code);
};
