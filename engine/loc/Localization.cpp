/*
 * Loads locales, string tables and variable groups from one folder into process-wide state, then
 * answers look-ups from memory. Requests such as GetStringAsync and SelectLocale call EnsureLoaded
 * first, so the first of them runs Load, which fills the locale list, reads the tables of each
 * locale, reads the variables and settles the selection. A look-up goes from GetStringAsync to
 * FindText, which tries the selected locale and then the first in the list, and TextFormat fills
 * in the pattern found. ResetState drops what was loaded, so the next request loads again.
 */
#include "engine/loc/Localization.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Console.h"
#include "engine/core/ServiceState.h"
#include "engine/io/DataReader.h"
#include "engine/io/FileAccess.h"
#include "engine/resources/Resources.h"

namespace {

std::string DefaultFolder() { return Resources::AssetPath("Localization"); }

// A file that is missing or cannot be read counts as absent.
bool ReadFile(const std::string& path, std::string& text) {
  std::string error;
  return FileAccess::Exists(path) && DataReader::ReadText(path, text, error);
}

bool EndsWith(const std::string& s, std::string_view suffix) {
  // The size is tested first because the subtraction is unsigned: for "a" and ".json", 1 - 5 would
  // wrap to a huge position and compare would throw.
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Joins two names into one map key: "en" and "Menu" give "en/Menu". Load admits no '/' in a locale
// code, so two locales cannot share a key.
std::string Key(std::string_view locale, std::string_view table) {
  std::string key(locale);
  key += '/';
  key += table;
  return key;
}

// What one initialisation read; ResetState forgets it.
struct LoadedData {
  // Set as Load starts and left set when it finds no locale, so a failed load is not repeated
  // until ResetState.
  bool initialized = false;
  // Holds at least one locale after Load; the first is the fallback.
  std::vector<Locale> locales;
  std::string loadError;
  std::map<std::string, StringTable, std::less<>> tables;  // key: locale code + '/' + table name
  std::unique_ptr<VariablesGroup> variables;
  std::map<std::string, bool, std::less<>> fallbackWarned;
  // Load completes it once; a further Complete would be ignored, so a reload needs the fresh one
  // that ResetState brings in.
  LocOperation<Locale> initOperation;
};

// The folder, selection, listeners and observer stand outside LoadedData and so outlive
// ResetState.
struct LocState {
  std::string folder;
  std::string selected;
  std::vector<std::pair<int, Localization::LocaleListener>> listeners;
  int nextListener = 1;
  std::function<void(const std::string&, const std::string&)> observer;
  LoadedData loaded;
};
ServiceState<LocState> state("Localization");
}  // namespace

void Localization::SetFolder(std::string folder) { state->folder = std::move(folder); }

std::string Localization::Folder() { return state->folder.empty() ? DefaultFolder() : state->folder; }

// Pointers and references handed out by FindText, FindTable, AvailableLocales or Variables are
// invalid after this.
void Localization::ResetState() {
  LoadedData old;  // destroyed once the service holds nothing of it
  std::swap(state->loaded, old);
}

void Localization::ResetService() { state.Reset(); }

bool Localization::IsInitialized() { return state->loaded.initialized; }

void Localization::SetLookupObserver(std::function<void(const std::string&, const std::string&)> observer) {
  state->observer = std::move(observer);
}

void Localization::EnsureLoaded() {
  if (!state->loaded.initialized) Load();
}

void Localization::Load() {
  state->loaded.initialized = true;
  state->loaded.tables.clear();
  state->loaded.locales.clear();
  state->loaded.loadError.clear();
  const std::string root = Folder();

  // The locale list; without one, every sub-folder is a locale.
  std::string text;
  const std::string listPath = FileAccess::Join(root, "Locales.json");
  if (ReadFile(listPath, text)) {
    nlohmann::json list;
    std::string error;
    DataReader::Parse(text, listPath, list, error);
    if (list.is_array()) {
      for (const auto& item : list) {
        // The code becomes a folder name under root, so "en" passes and "pt/br" does not. The type
        // tests come first because get would throw on a value that is not a string.
        const bool plainCode = item.is_object() && item.contains("code") && item["code"].is_string() &&
                               Resources::IsSafePath(item["code"].get<std::string>()) &&
                               item["code"].get<std::string>().find_first_of("/\\") == std::string::npos;
        if (item.is_object() && item.contains("code") && item["code"].is_string() && !plainCode) {
          Console::Warning("Localisation: the locale code \"" + item["code"].get<std::string>() + "\" in " + listPath +
                           " is not a folder name; skipped");
        } else if (plainCode) {
          Locale locale;
          locale.code = item["code"].get<std::string>();
          locale.name = locale.code;
          if (item.contains("name") && item["name"].is_string()) {
            locale.name = item["name"].get<std::string>();
          } else if (item.contains("name")) {
            Console::Warning("Localisation: the \"name\" of locale '" + locale.code + "' in " + listPath +
                             " is not a text; the code is shown instead");
          }
          // Of two entries with one code the first wins, as FindLocale sees those added so far.
          // Empty codes are dropped too.
          if (!locale.code.empty() && !FindLocale(locale.code)) state->loaded.locales.push_back(std::move(locale));
        } else {
          Console::Warning("Localisation: an entry of " + listPath + " has no \"code\"; skipped");
        }
      }
    } else {
      Console::Error("Localisation: " + listPath + " is not a JSON list of locales");
    }
  }
  if (state->loaded.locales.empty()) {
    std::vector<std::string> codes = FileAccess::List(root, true);
    // English first: it is the fallback.
    auto en = std::find(codes.begin(), codes.end(), "en");
    // Moves "en" to the front and keeps the rest in order: de, en, ru becomes en, de, ru.
    if (en != codes.end()) std::rotate(codes.begin(), en, en + 1);
    for (auto& code : codes) state->loaded.locales.push_back({code, code});
    if (!state->loaded.locales.empty()) {
      Console::Warning("Localisation: no usable " + listPath + "; using the folders found as locales");
    }
  }
  if (state->loaded.locales.empty()) {
    state->loaded.loadError = "no locales found in " + root;
    Console::Error("Localisation: " + state->loaded.loadError + "; texts will be missing");
    // Stands in so that front() and the selection have a locale to name; loadError still makes the
    // operation fail.
    state->loaded.locales.push_back({"en", "English"});
  }

  // The tables of every locale.
  for (const auto& locale : state->loaded.locales) {
    const std::string folder = FileAccess::Join(root, locale.code);
    std::vector<std::string> files = FileAccess::List(folder, false);
    // A file named just ".json" has 5 characters and would give a table without a name; from
    // "Menu.json" the cut below leaves "Menu".
    std::erase_if(files, [](const std::string& file) { return !EndsWith(file, ".json") || file.size() == 5; });
    if (files.empty()) Console::Warning("Localisation: no string tables for locale '" + locale.code + "'");
    for (const auto& file : files) {
      std::string error;
      const std::string name = file.substr(0, file.size() - 5);
      if (auto table = StringTable::LoadFile(FileAccess::Join(folder, file), name, locale.code, error)) {
        state->loaded.tables[Key(locale.code, name)] = std::move(*table);
      } else {
        Console::Error("Localisation: " + error + "; the table '" + name + "' of '" + locale.code + "' is left empty");
        // With the empty table in place, a look-up that finds nothing reports a missing entry
        // instead of a missing table.
        state->loaded.tables[Key(locale.code, name)] = StringTable(name, locale.code);
      }
    }
  }

  // Variable groups.
  const std::string variablesPath = FileAccess::Join(root, "Variables.json");
  if (ReadFile(variablesPath, text)) {
    state->loaded.variables = VariablesGroup::FromJson(text, variablesPath);
  } else {
    state->loaded.variables = std::make_unique<VariablesGroup>();
  }

  // Keeps the earlier choice if it is still offered, else takes the fallback. The selected code
  // then names a listed locale, which lets the lines below and SelectedLocale use FindLocale's
  // result without a null test.
  if (state->selected.empty() || !FindLocale(state->selected)) state->selected = state->loaded.locales.front().code;
  if (state->loaded.loadError.empty()) {
    state->loaded.initOperation.Complete(LocStatus::Succeeded, *FindLocale(state->selected));
  } else {
    state->loaded.initOperation.Complete(LocStatus::Failed, *FindLocale(state->selected), state->loaded.loadError);
  }
}

LocOperation<Locale> Localization::InitializationOperation() {
  EnsureLoaded();
  return state->loaded.initOperation;
}

const std::vector<Locale>& Localization::AvailableLocales() {
  EnsureLoaded();
  return state->loaded.locales;
}

// Searches only what is loaded and starts no load itself; Load uses it while the list is still
// growing.
const Locale* Localization::FindLocale(std::string_view code) {
  for (const auto& locale : state->loaded.locales) {
    if (locale.code == code) return &locale;
  }
  return nullptr;
}

const Locale& Localization::SelectedLocale() {
  EnsureLoaded();
  return *FindLocale(state->selected);
}

bool Localization::SelectLocale(std::string_view code) {
  EnsureLoaded();
  const Locale* locale = FindLocale(code);
  if (locale == nullptr) {
    Console::Warning("Localisation: no locale '" + std::string(code) + "'; keeping '" + state->selected + "'");
    return false;
  }
  if (state->selected == code) return true;
  state->selected = locale->code;
  const auto listeners = state->listeners;  // a listener may remove itself
  // The round runs over the copy: a listener removed meanwhile is still called, one added waits
  // for the next change.
  for (const auto& [id, listener] : listeners) listener(*locale);
  return true;
}

int Localization::AddLocaleListener(LocaleListener listener) {
  const int id = state->nextListener++;
  state->listeners.emplace_back(id, std::move(listener));
  return id;
}

void Localization::RemoveLocaleListener(int id) {
  std::erase_if(state->listeners, [id](const auto& entry) { return entry.first == id; });
}

const StringTable* Localization::FindTable(std::string_view table, std::string_view localeCode) {
  EnsureLoaded();
  auto it = state->loaded.tables.find(Key(localeCode, table));
  return it != state->loaded.tables.end() ? &it->second : nullptr;
}

const std::string* Localization::FindIn(const std::string& localeCode, std::string_view table, std::string_view entry) {
  const StringTable* t = FindTable(table, localeCode);
  return t != nullptr ? t->Find(entry) : nullptr;
}

// With "ru" selected and "en" first, a missing ru text is looked up in en and warned about once
// per load under a key such as "ru/Menu/start". Null without a warning when neither has it.
const std::string* Localization::FindText(std::string_view table, std::string_view entry) {
  EnsureLoaded();
  if (const std::string* text = FindIn(state->selected, table, entry)) return text;
  const std::string& fallback = state->loaded.locales.front().code;
  if (fallback == state->selected) return nullptr;
  const std::string* text = FindIn(fallback, table, entry);
  if (text != nullptr) {
    const std::string key = state->selected + "/" + Key(table, entry);
    if (!state->loaded.fallbackWarned[key]) {
      state->loaded.fallbackWarned[key] = true;
      Console::Warning("Localisation: '" + std::string(entry) + "' of table '" + std::string(table) + "' has no '" +
                       state->selected + "' text; showing the '" + fallback + "' one");
    }
  }
  return text;
}

LocOperation<std::string> Localization::GetStringAsync(std::string_view table, std::string_view entry,
                                                       const std::vector<LocArgument>& args) {
  EnsureLoaded();
  // Told before the look-up, so requests for missing entries are seen too.
  if (state->observer) state->observer(std::string(table), std::string(entry));
  const std::string* pattern = FindText(table, entry);
  if (pattern == nullptr) {
    const bool hasTable =
        FindTable(table, state->selected) != nullptr || FindTable(table, state->loaded.locales.front().code) != nullptr;
    std::string why = hasTable ? "no entry '" + std::string(entry) + "' in table '" + std::string(table) + "'"
                               : "no table '" + std::string(table) + "'";
    return LocOperation<std::string>::Failed({}, why + " for locale '" + state->selected + "'");
  }
  std::string formatError;
  // A pattern that does not fit only brings a warning; the operation still succeeds, with the text
  // Format returned.
  std::string text = TextFormat::Format(*pattern, args, &formatError);
  if (!formatError.empty()) {
    Console::Warning("Localisation: '" + std::string(entry) + "' of table '" + std::string(table) +
                     "' does not fit its arguments (" + formatError + "); shown unformatted");
  }
  return LocOperation<std::string>::Succeeded(std::move(text));
}

VariablesGroup& Localization::Variables() {
  EnsureLoaded();
  return *state->loaded.variables;
}

VariablesGroup* Localization::FindGroup(std::string_view name) {
  // Gives null both for an unknown name and for a member that is not a group.
  return dynamic_cast<VariablesGroup*>(Variables().Find(name));
}
