#include "engine/loc/Localization.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Console.h"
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
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string Key(std::string_view locale, std::string_view table) {
  std::string key(locale);
  key += '/';
  key += table;
  return key;
}

LocOperation<Locale> gInitOperation;
}  // namespace

void Localization::SetFolder(std::string folder) { folder_ = std::move(folder); }

std::string Localization::Folder() { return folder_.empty() ? DefaultFolder() : folder_; }

void Localization::ResetState() {
  initialized_ = false;
  tables_.clear();
  locales_.clear();
  variables_.reset();
  fallbackWarned_.clear();
  loadError_.clear();
  gInitOperation = LocOperation<Locale>();
}

void Localization::ResetService() {
  ResetState();
  folder_.clear();
  selected_.clear();
  listeners_.clear();
  nextListener_ = 1;
  observer_ = nullptr;
}

void Localization::EnsureLoaded() {
  if (!initialized_) Load();
}

void Localization::Load() {
  initialized_ = true;
  tables_.clear();
  locales_.clear();
  loadError_.clear();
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
          if (!locale.code.empty() && !FindLocale(locale.code)) locales_.push_back(std::move(locale));
        } else {
          Console::Warning("Localisation: an entry of " + listPath + " has no \"code\"; skipped");
        }
      }
    } else {
      Console::Error("Localisation: " + listPath + " is not a JSON list of locales");
    }
  }
  if (locales_.empty()) {
    std::vector<std::string> codes = FileAccess::List(root, true);
    // English first: it is the fallback.
    auto en = std::find(codes.begin(), codes.end(), "en");
    if (en != codes.end()) std::rotate(codes.begin(), en, en + 1);
    for (auto& code : codes) locales_.push_back({code, code});
    if (!locales_.empty()) {
      Console::Warning("Localisation: no usable " + listPath + "; using the folders found as locales");
    }
  }
  if (locales_.empty()) {
    loadError_ = "no locales found in " + root;
    Console::Error("Localisation: " + loadError_ + "; texts will be missing");
    locales_.push_back({"en", "English"});
  }

  // The tables of every locale.
  for (const auto& locale : locales_) {
    const std::string folder = FileAccess::Join(root, locale.code);
    std::vector<std::string> files = FileAccess::List(folder, false);
    std::erase_if(files, [](const std::string& file) { return !EndsWith(file, ".json") || file.size() == 5; });
    if (files.empty()) Console::Warning("Localisation: no string tables for locale '" + locale.code + "'");
    for (const auto& file : files) {
      std::string error;
      const std::string name = file.substr(0, file.size() - 5);
      if (auto table = StringTable::LoadFile(FileAccess::Join(folder, file), name, locale.code, error)) {
        tables_[Key(locale.code, name)] = std::move(*table);
      } else {
        Console::Error("Localisation: " + error + "; the table '" + name + "' of '" + locale.code + "' is left empty");
        tables_[Key(locale.code, name)] = StringTable(name, locale.code);
      }
    }
  }

  // Variable groups.
  const std::string variablesPath = FileAccess::Join(root, "Variables.json");
  if (ReadFile(variablesPath, text)) {
    variables_ = VariablesGroup::FromJson(text, variablesPath);
  } else {
    variables_ = std::make_unique<VariablesGroup>();
  }

  if (selected_.empty() || !FindLocale(selected_)) selected_ = locales_.front().code;
  if (loadError_.empty()) {
    gInitOperation.Complete(LocStatus::Succeeded, *FindLocale(selected_));
  } else {
    gInitOperation.Complete(LocStatus::Failed, *FindLocale(selected_), loadError_);
  }
}

LocOperation<Locale> Localization::InitializationOperation() {
  EnsureLoaded();
  return gInitOperation;
}

const std::vector<Locale>& Localization::AvailableLocales() {
  EnsureLoaded();
  return locales_;
}

const Locale* Localization::FindLocale(std::string_view code) {
  for (const auto& locale : locales_) {
    if (locale.code == code) return &locale;
  }
  return nullptr;
}

const Locale& Localization::SelectedLocale() {
  EnsureLoaded();
  return *FindLocale(selected_);
}

bool Localization::SelectLocale(std::string_view code) {
  EnsureLoaded();
  const Locale* locale = FindLocale(code);
  if (locale == nullptr) {
    Console::Warning("Localisation: no locale '" + std::string(code) + "'; keeping '" + selected_ + "'");
    return false;
  }
  if (selected_ == code) return true;
  selected_ = locale->code;
  const auto listeners = listeners_;  // a listener may remove itself
  for (const auto& [id, listener] : listeners) listener(*locale);
  return true;
}

int Localization::AddLocaleListener(LocaleListener listener) {
  const int id = nextListener_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void Localization::RemoveLocaleListener(int id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

const StringTable* Localization::FindTable(std::string_view table, std::string_view localeCode) {
  EnsureLoaded();
  auto it = tables_.find(Key(localeCode, table));
  return it != tables_.end() ? &it->second : nullptr;
}

const std::string* Localization::FindIn(const std::string& localeCode, std::string_view table, std::string_view entry) {
  const StringTable* t = FindTable(table, localeCode);
  return t != nullptr ? t->Find(entry) : nullptr;
}

const std::string* Localization::FindText(std::string_view table, std::string_view entry) {
  EnsureLoaded();
  if (const std::string* text = FindIn(selected_, table, entry)) return text;
  const std::string& fallback = locales_.front().code;
  if (fallback == selected_) return nullptr;
  const std::string* text = FindIn(fallback, table, entry);
  if (text != nullptr) {
    const std::string key = selected_ + "/" + Key(table, entry);
    if (!fallbackWarned_[key]) {
      fallbackWarned_[key] = true;
      Console::Warning("Localisation: '" + std::string(entry) + "' of table '" + std::string(table) + "' has no '" +
                       selected_ + "' text; showing the '" + fallback + "' one");
    }
  }
  return text;
}

LocOperation<std::string> Localization::GetStringAsync(std::string_view table, std::string_view entry,
                                                       const std::vector<LocArgument>& args) {
  EnsureLoaded();
  if (observer_) observer_(std::string(table), std::string(entry));
  const std::string* pattern = FindText(table, entry);
  if (pattern == nullptr) {
    const bool hasTable = FindTable(table, selected_) != nullptr || FindTable(table, locales_.front().code) != nullptr;
    std::string why = hasTable ? "no entry '" + std::string(entry) + "' in table '" + std::string(table) + "'"
                               : "no table '" + std::string(table) + "'";
    return LocOperation<std::string>::Failed({}, why + " for locale '" + selected_ + "'");
  }
  std::string formatError;
  std::string text = TextFormat::Format(*pattern, args, &formatError);
  if (!formatError.empty()) {
    Console::Warning("Localisation: '" + std::string(entry) + "' of table '" + std::string(table) +
                     "' does not fit its arguments (" + formatError + "); shown unformatted");
  }
  return LocOperation<std::string>::Succeeded(std::move(text));
}

VariablesGroup& Localization::Variables() {
  EnsureLoaded();
  return *variables_;
}

VariablesGroup* Localization::FindGroup(std::string_view name) {
  return dynamic_cast<VariablesGroup*>(Variables().Find(name));
}
