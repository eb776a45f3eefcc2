#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/loc/LocOperation.h"
#include "engine/loc/Locale.h"
#include "engine/loc/StringTable.h"
#include "engine/loc/TextFormat.h"
#include "engine/loc/Variables.h"

// The localisation service: string tables per locale, the selected locale, look-ups and
// the process-wide variable groups. Data lives in one folder:
//   Locales.json             [{"code": "en", "name": "English"}, ...]; the first is the
//                            fallback for entries a locale lacks
//   <code>/<Table>.json      one string table per file
//   Variables.json           {"group": {"name": "text" | number | {nested group}}, ...}
// Everything is read at initialisation, so every request completes during its call.
// Main thread only. State lasts for the process (engine resets do not clear it).
class Localization {
 public:
  using LocaleListener = std::function<void(const Locale&)>;

  // Where the data is read from; takes effect at the next initialisation. Empty (the
  // default): the "Localization" folder of the resource store's assets folder.
  static void SetFolder(std::string folder);
  static std::string Folder();

  // Loads the data once (later calls return the same finished operation). Its result is
  // the selected locale; it fails, with the reason, when no locale could be read (an
  // empty "en" locale then stands in so look-ups fail softly).
  static LocOperation<Locale> InitializationOperation();
  static bool IsInitialized();
  // Forgets the loaded data; the next request reads it again. The selected locale code
  // is kept when the new data still has it.
  static void ResetState();
  // Back to a new process: the default folder, nothing loaded or selected, no locale
  // listeners and no look-up observer.
  static void ResetService();

  static const std::vector<Locale>& AvailableLocales();
  static const Locale* FindLocale(std::string_view code);
  static const Locale& SelectedLocale();
  // Selects a locale by code; false (with a warning) when it is not available. Listeners
  // hear of every change, so labels re-render.
  static bool SelectLocale(std::string_view code);
  static int AddLocaleListener(LocaleListener listener);
  static void RemoveLocaleListener(int id);

  // The text of an entry in a table of the selected locale (the fallback locale's when the
  // selected one lacks it), filled with the arguments. Fails with an empty text when no
  // locale has the entry.
  static LocOperation<std::string> GetStringAsync(std::string_view table, std::string_view entry,
                                                  const std::vector<LocArgument>& args = {});
  // The same without an operation: nothing when the entry is missing.
  static const std::string* FindText(std::string_view table, std::string_view entry);
  static const StringTable* FindTable(std::string_view table, std::string_view localeCode);

  // The root of the variable groups: its members are the groups by name.
  static VariablesGroup& Variables();
  static VariablesGroup* FindGroup(std::string_view name);

  // Called with (table, entry) at every look-up request; for tests and diagnostics.
  static void SetLookupObserver(std::function<void(const std::string&, const std::string&)> observer);

 private:
  static void EnsureLoaded();
  static void Load();
  static const std::string* FindIn(const std::string& localeCode, std::string_view table, std::string_view entry);
};
