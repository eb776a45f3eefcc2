/*
 * Keeps named variables in a tree of groups and builds such a tree from JSON. FromJson parses the
 * text and passes the root object to Fill, which calls itself for each nested object. Each group
 * owns its variables, and look-ups cover one level only.
 */
#include "engine/loc/Variables.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Console.h"
#include "engine/io/DataReader.h"

// The group keeps ownership; the pointer dangles once the variable is removed or replaced. A
// dotted name is not split into levels.
Variable* VariablesGroup::Find(std::string_view name) const {
  auto it = variables_.find(name);
  return it != variables_.end() ? it->second.get() : nullptr;
}

bool VariablesGroup::Remove(std::string_view name) {
  auto it = variables_.find(name);
  if (it == variables_.end()) return false;
  variables_.erase(it);
  return true;
}

std::vector<std::string> VariablesGroup::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, variable] : variables_) names.push_back(name);
  return names;
}

namespace {
void Fill(VariablesGroup& group, const nlohmann::json& object, const std::string& path, const std::string& source) {
  for (const auto& [name, value] : object.items()) {
    // The dotted path, such as "player.title", serves only the warning; variables are stored under
    // their plain name.
    const std::string where = path.empty() ? name : path + "." + name;
    if (value.is_string()) {
      group.Add(name, std::make_unique<StringVariable>(value.get<std::string>()));
    } else if (value.is_number_integer() &&
               !(value.is_number_unsigned() &&
                 value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))) {
      group.Add(name, std::make_unique<IntVariable>(value.get<std::int64_t>()));
    } else if (value.is_number()) {
      group.Add(name, std::make_unique<FloatVariable>(value.get<double>()));
    } else if (value.is_object()) {
      auto nested = std::make_unique<VariablesGroup>();
      Fill(*nested, value, where, source);
      group.Add(name, std::move(nested));
    } else {
      Console::Warning("Localisation variables: " + source + ": '" + where +
                       "' is not a text, number or group; skipped");
    }
  }
}
}  // namespace

// Never returns null: text that cannot be used gives an empty group and a logged error.
std::unique_ptr<VariablesGroup> VariablesGroup::FromJson(const std::string& jsonText, const std::string& source) {
  auto group = std::make_unique<VariablesGroup>();
  nlohmann::json root;
  std::string error;
  if (!DataReader::Parse(jsonText, source, root, error) || !root.is_object()) {
    Console::Error("Localisation variables: " + source + " is not a JSON object; no variables loaded");
    return group;
  }
  Fill(*group, root, "", source);
  return group;
}
