/*
 * Turns a JSON object of names and texts into an in-memory table and looks entries up in it.
 * LoadFile reads the whole file and passes it to Parse, with the path as the name used in
 * messages. A fault in the file as a whole gives nullopt and a reason in error, which stays
 * untouched on success.
 */
#include "engine/loc/StringTable.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Console.h"

// The pointer leads into the map: it lasts as long as the entry, and a later Set of the same name
// changes the text behind it.
const std::string* StringTable::Find(std::string_view entry) const {
  auto it = entries_.find(entry);
  return it != entries_.end() ? &it->second : nullptr;
}

std::vector<std::string> StringTable::EntryNames() const {
  std::vector<std::string> names;
  names.reserve(entries_.size());
  for (const auto& [name, text] : entries_) names.push_back(name);
  return names;
}

std::optional<StringTable> StringTable::LoadFile(const std::string& path, std::string name, std::string localeCode,
                                                 std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "cannot open " + path;
    return std::nullopt;
  }
  std::ostringstream text;
  text << file.rdbuf();
  return Parse(text.str(), std::move(name), std::move(localeCode), path, error);
}

std::optional<StringTable> StringTable::Parse(std::string_view json, std::string name, std::string localeCode,
                                              const std::string& source, std::string& error) {
  // The last argument turns exceptions off, so bad JSON comes back as a discarded value.
  nlohmann::json root = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
  if (root.is_discarded()) {
    error = source + " is not valid JSON";
    return std::nullopt;
  }
  if (!root.is_object()) {
    error = source + " must hold one JSON object of entry names and texts";
    return std::nullopt;
  }
  StringTable table(std::move(name), std::move(localeCode));
  for (const auto& [entry, value] : root.items()) {
    if (!value.is_string()) {
      Console::Warning("String table " + source + ": entry '" + entry + "' is not a text; skipped");
      continue;
    }
    table.Set(entry, value.get<std::string>());
  }
  return table;
}
