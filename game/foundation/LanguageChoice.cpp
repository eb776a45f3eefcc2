/*
 * Decides the interface language from one stored preference and the device's language. Offered is
 * the gate for both, so StartLanguage returns a member of Codes and Pick stores nothing else.
 * StartLanguage leaves the shown locale alone; Pick also switches it.
 */
#include "game/foundation/LanguageChoice.h"

#include <algorithm>

#include "engine/core/Console.h"
#include "engine/loc/Localization.h"
#include "engine/platform/Device.h"
#include "engine/prefs/Prefs.h"

namespace {
bool Offered(const std::string& code) {
  const auto& codes = LanguageChoice::Codes();
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Falls back to a literal that must stay in Codes, since StartLanguage returns this result
// unchecked.
std::string DeviceCode(const std::string& deviceLanguage) {
  const std::string code = Device::LanguageCode(deviceLanguage);
  return Offered(code) ? code : "en";
}
}  // namespace

const std::vector<std::string>& LanguageChoice::Codes() {
  static const std::vector<std::string> codes = {"en", "ru"};
  return codes;
}

std::string LanguageChoice::StartLanguage(const std::string& deviceLanguage) {
  std::string device = DeviceCode(deviceLanguage);
  if (!Prefs::HasKey(PrefKey)) return device;
  std::string stored = Prefs::GetString(PrefKey);
  if (Offered(stored)) return stored;
  Console::Warning("The stored interface language \"" + stored + "\" is not one the game speaks; using the device's (" +
                   device + ") until one is picked in the settings");
  // With the key gone, the next call returns the device's language at the HasKey test and does not
  // warn again.
  Prefs::DeleteKey(PrefKey);
  return device;
}

bool LanguageChoice::Picked() { return Prefs::HasKey(PrefKey) && Offered(Prefs::GetString(PrefKey)); }

bool LanguageChoice::Pick(const std::string& code) {
  if (!Offered(code)) {
    Console::Warning("The interface language \"" + code + "\" is not one the game speaks; the choice is ignored");
    return false;
  }
  Prefs::SetString(PrefKey, code);
  Prefs::Save();  // a failure is reported by the store
  // The choice is already stored here, so a code without a locale still counts as picked and gives
  // true, while the shown language stays as it was.
  if (Localization::FindLocale(code) != nullptr) Localization::SelectLocale(code);
  return true;
}
