#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The texts of one table ("UI", "Global", ...) in one locale, by entry name.
// On disk: <folder>/<locale>/<Table>.json, one JSON object of entry name -> text.
class StringTable {
 public:
  StringTable() = default;
  StringTable(std::string name, std::string localeCode) : name_(std::move(name)), locale_(std::move(localeCode)) {}

  const std::string& Name() const { return name_; }
  const std::string& LocaleCode() const { return locale_; }

  const std::string* Find(std::string_view entry) const;
  void Set(const std::string& entry, std::string text) { entries_[entry] = std::move(text); }
  std::size_t Count() const { return entries_.size(); }
  std::vector<std::string> EntryNames() const;

  // Reads a table file (within a data file's size limit). Values that are not texts are
  // skipped with a warning each; a missing, too large or damaged file gives no table and a
  // reason in error. The usual form, one object of names and texts, is read without a
  // document being built; anything else goes through the general JSON reader.
  static std::optional<StringTable> LoadFile(const std::string& path, std::string name, std::string localeCode,
                                             std::string& error);
  // The same from JSON text (source names the text in messages).
  static std::optional<StringTable> Parse(std::string_view json, std::string name, std::string localeCode,
                                          const std::string& source, std::string& error);

 private:
  std::string name_;
  std::string locale_;
  std::map<std::string, std::string, std::less<>> entries_;
};
