/*
 * Keeps the program's preferences as JSON values by key in one shared state, and carries them to
 * and from a single file. Open or OpenInMemory starts that state afresh; getters and setters then
 * work in memory only, and Save writes the whole map when something has changed. An empty path
 * means there is no file, which is also how Open protects a file it could neither read nor move
 * away. A getter never changes a stored value: one of the wrong kind or range stays, the caller
 * gets its default, and a warning appears once for that key.
 */
#include "engine/prefs/Prefs.h"

#include <fmt/format.h>

#include <cmath>
#include <ctime>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/core/Console.h"
#include "engine/core/ServiceState.h"
#include "engine/io/DataReader.h"
#include "engine/io/FileAccess.h"
#include "engine/platform/AppLifecycle.h"

namespace {

// Values keep the kind they had in the file, so a mismatch shows only when a getter asks for the
// key.
struct PrefsState {
  std::map<std::string, nlohmann::json> values;
  std::set<std::string> warned;  // keys whose wrong kind or range was reported
  std::string path;              // "" while in memory only
  bool dirty = false;
};
ServiceState<PrefsState> state("Prefs");

const char* KindName(const nlohmann::json& value) {
  // Integers are tested first because is_number is true for them as well.
  if (value.is_number_integer()) return "an integer";
  if (value.is_number()) return "a float";
  if (value.is_string()) return "text";
  return value.type_name();
}

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
#if defined(_WIN32)
  // The two systems' functions take their arguments in opposite order.
  gmtime_s(&parts, &now);
#else
  gmtime_r(&now, &parts);
#endif
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
  return text;
}

}  // namespace

void Prefs::Changed(const std::string& key) {
  // A new value may be wrong in a new way, so the key may warn again.
  state->warned.erase(key);
  state->dirty = true;
}

void Prefs::WarnOnce(const std::string& key, const std::string& problem) {
  // insert reports false when the key is already there, so a getter called in every frame logs a
  // single line.
  if (!state->warned.insert(key).second) return;
  Console::Warning(fmt::format("Prefs: \"{}\" holds {}; the default is used", key, problem));
}

void Prefs::WarnKind(const std::string& key, const char* wanted) {
  // The key must exist: operator[] would add a null value for a missing one. The getters call this
  // only after finding it.
  WarnOnce(key, fmt::format("{}, not {}", KindName(state->values[key]), wanted));
}

void Prefs::WarnRange(const std::string& key, const std::string& value, const char* wanted) {
  WarnOnce(key, fmt::format("{}, beyond the range of {}", value, wanted));
}

void Prefs::SetFloat(const std::string& key, float value) {
  // JSON has no form for infinity or NaN; the library would write null, and the next start would
  // find a value of the wrong kind.
  if (!std::isfinite(value)) {
    Console::Warning(fmt::format("Prefs: \"{}\" cannot store {}; the old value is kept", key, value));
    return;
  }
  // Stored as the shortest decimal that reads back as the same float ("0.7", not 0.69999…).
  state->values[key] = std::stod(fmt::format("{}", value));
  Changed(key);
}

float Prefs::GetFloat(const std::string& key, float defaultValue) {
  const auto it = state->values.find(key);
  if (it == state->values.end()) return defaultValue;
  if (!it->second.is_number()) {
    WarnKind(key, "a float");
    return defaultValue;
  }
  // Whole numbers are accepted too, so a stored 3 reads as 3.0.
  const double v = it->second.get<double>();
  // Tested before the cast, since converting a double beyond float's range is undefined. A file
  // may well hold 1e300.
  if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) {
    WarnRange(key, fmt::format("{}", v), "a float");
    return defaultValue;
  }
  return static_cast<float>(v);
}

void Prefs::SetInt(const std::string& key, int value) {
  state->values[key] = value;
  Changed(key);
}

int Prefs::GetInt(const std::string& key, int defaultValue) {
  const auto it = state->values.find(key);
  if (it == state->values.end()) return defaultValue;
  const nlohmann::json& v = it->second;
  // Unsigned values are read as such, because a very large one would turn negative as int64. A
  // stored 3000000000 exceeds 2147483647, falls through both branches and is reported below as out
  // of range; 2.5 is reported as the wrong kind.
  if (v.is_number_unsigned()) {
    const auto u = v.get<std::uint64_t>();
    if (u <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(u);
  } else if (v.is_number_integer()) {
    const auto i = v.get<std::int64_t>();
    if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max()) return static_cast<int>(i);
  }
  if (v.is_number_integer()) {
    WarnRange(key, v.dump(), "an integer");
    return defaultValue;
  }
  WarnKind(key, "an integer");
  return defaultValue;
}

void Prefs::SetString(const std::string& key, const std::string& value) {
  state->values[key] = value;
  Changed(key);
}

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
  const auto it = state->values.find(key);
  if (it == state->values.end()) return defaultValue;
  if (!it->second.is_string()) {
    WarnKind(key, "text");
    return defaultValue;
  }
  return it->second.get<std::string>();
}

bool Prefs::HasKey(const std::string& key) { return state->values.count(key) != 0; }

void Prefs::DeleteKey(const std::string& key) {
  // Deleting a key that is not there leaves dirty alone and so causes no write.
  if (state->values.erase(key) != 0) Changed(key);
}

void Prefs::DeleteAll() {
  if (!state->values.empty()) state->dirty = true;
  state->values.clear();
  state->warned.clear();
}

// True means nothing is left to write, which includes running without a file. After a failure
// dirty stays set, so the next call tries again.
bool Prefs::Save() {
  if (state->path.empty()) {
    state->dirty = false;
    return true;
  }
  if (!state->dirty) return true;
  nlohmann::json root = nlohmann::json::object();
  for (const auto& [key, value] : state->values) root[key] = value;
  // Text that is not valid UTF-8 is written with replacement characters rather than lost.
  const std::string text = root.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  // A larger file would be refused by the next Open and set aside as damaged, so the previous file
  // is left in place.
  if (text.size() > kMaxFileBytes) {
    Console::Error(fmt::format("Prefs: preferences not saved: they take {} bytes, more than the {} MiB a start reads",
                               text.size(), kMaxFileBytes >> 20));
    return false;
  }
  std::string error;
  if (!FileAccess::WriteTextAtomic(state->path, text, error)) {
    Console::Error("Prefs: preferences not saved: " + error);
    return false;
  }
  state->dirty = false;
  return true;
}

// root is filled only on success; on false it is null and damage holds the reason.
bool Prefs::ParseFileText(const std::string& text, nlohmann::json& root, std::string& damage) {
  root = nlohmann::json();
  nlohmann::json parsed;
  DataLimits limits;
  limits.maxBytes = text.size();  // the file's size is checked where it is read
  limits.maxDepth = kMaxDepth;
  switch (DataReader::ParseBounded(text, parsed, damage, limits)) {
    case DataReader::Fault::None:
      break;
    case DataReader::Fault::TooDeep:
      damage = fmt::format("it nests deeper than {} levels", kMaxDepth);
      return false;
    case DataReader::Fault::TooLarge:
    case DataReader::Fault::NotJson:
      return false;  // damage says where the NUL byte is or what the parser found
  }
  if (!parsed.is_object()) {
    damage = std::string("the top level is ") + parsed.type_name() + ", not an object";
    return false;
  }
  root = std::move(parsed);
  return true;
}

// Drops what is in memory, unsaved changes included. The static subscription is made once, however
// often this is called.
void Prefs::Open(const std::string& folder) {
  // Whatever changed is written when the program is hidden: it may be closed without
  // another frame (a browser tab, a phone app).
  static const int saveOnHide = AppLifecycle::Subscribe([](bool hidden) {
    if (hidden) Save();
  });
  (void)saveOnHide;
  // Done before anything can return early, so each way out leaves an empty or freshly loaded state
  // that is not dirty.
  OpenInMemory();
  state->path = FileAccess::Join(folder, kFileName);
  if (!FileAccess::Exists(state->path)) return;
  std::string text;
  std::string error;
  std::string damage;
  nlohmann::json root;
  switch (FileAccess::ReadFile(state->path, kMaxFileBytes, text, error)) {
    case FileAccess::ReadOutcome::Failed:
      // Saving would replace a file that may only be unreadable for now: run without a file.
      Console::Error("Prefs: " + error + "; starting with no preferences, which will not be saved in this run");
      state->path.clear();
      return;
    case FileAccess::ReadOutcome::TooLarge:
      damage = fmt::format("larger than {} MiB", kMaxFileBytes >> 20);
      break;
    case FileAccess::ReadOutcome::Read:
      if (ParseFileText(text, root, damage)) {
        // Written to the map directly and not through the setters, so loading does not count as a
        // change.
        for (auto it = root.begin(); it != root.end(); ++it) state->values[it.key()] = std::move(it.value());
        return;
      }
      break;
  }
  // Keep the damaged file for inspection; never overwrite an earlier one.
  std::string aside = state->path + ".corrupt-" + UtcStamp();
  // If the name is taken, -2, -3 and so on are tried, with the time read anew.
  for (int n = 2; FileAccess::Exists(aside); ++n)
    aside = state->path + ".corrupt-" + UtcStamp() + "-" + std::to_string(n);
  std::string moveError;
  // After a successful move path stays set, so the next Save creates a new file there.
  if (FileAccess::MoveAside(state->path, aside, moveError)) {
    Console::Error(
        fmt::format("Prefs: {} is damaged ({}); kept as {}; starting with no preferences", state->path, damage, aside));
  } else {
    // Saving now would overwrite the only copy: run without a file instead.
    Console::Error(
        fmt::format("Prefs: {} is damaged ({}) and could not be kept aside ({}); preferences will not "
                    "be saved in this run",
                    state->path, damage, moveError));
    state->path.clear();
  }
}

void Prefs::OpenInMemory() { state.Reset(); }

bool Prefs::HasUnsavedChanges() { return state->dirty; }
const std::string& Prefs::FilePath() { return state->path; }
