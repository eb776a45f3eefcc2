#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>

// The preference store: named float, integer and text values kept in one JSON file in the
// data folder. Changes live in memory until Save, which replaces the file atomically; a
// store that was never opened on a folder keeps its values in memory only.
// Reading a key that holds another kind of value gives the default (with one warning).
class Prefs {
 public:
  static constexpr const char* kFileName = "prefs.json";
  // Real stores hold a few small values; a larger file is taken as damaged, never read whole.
  static constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;
  // Arrays and objects nested deeper than this make a file damaged (the game nests 2 levels).
  static constexpr int kMaxDepth = 32;

  static void SetFloat(const std::string& key, float value);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static void SetInt(const std::string& key, int value);
  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetString(const std::string& key, const std::string& value);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();

  // Writes the store to its file when it changed since the last write. False (with one
  // error line; the values stay in memory) when the file cannot be written, or when it would
  // be larger than kMaxFileBytes (the next start would not read it).
  static bool Save();
  static bool HasUnsavedChanges();

  // Loads the store from prefs.json in the folder. A missing file gives an empty store; a
  // damaged one (bad JSON, not an object, larger than kMaxFileBytes, nested deeper than
  // kMaxDepth) is renamed aside with a ".corrupt-<UTC time>" suffix, reported, and the
  // store starts empty.
  static void Open(const std::string& folder);
  // Parses the text of a preference file without ever building a value nested deeper than
  // kMaxDepth. False with what is wrong in damage.
  static bool ParseFileText(const std::string& text, nlohmann::json& root, std::string& damage);
  // An empty store with no file (tests, runs without a data folder).
  static void OpenInMemory();
  // The file the store is saved to ("" when in memory only).
  static const std::string& FilePath();

 private:
  static void Changed(const std::string& key);
  static void WarnKind(const std::string& key, const char* wanted);
  static void WarnRange(const std::string& key, const std::string& value, const char* wanted);
  static void WarnOnce(const std::string& key, const std::string& problem);
};
