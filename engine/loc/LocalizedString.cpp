/*
 * Gathers the arguments' values and hands them with the table and entry names to Localization, so
 * a look-up works on values read when it starts.
 */
#include "engine/loc/LocalizedString.h"

#include "engine/loc/Localization.h"

void LocalizedString::AddArgument(LocArgument argument) {
  LocValue value = argument.value;
  arguments_.push_back({std::move(argument.name), [value]() -> std::optional<LocValue> { return value; }});
}

std::vector<LocArgument> LocalizedString::ReadArguments() const {
  std::vector<LocArgument> values;
  values.reserve(arguments_.size());
  for (const auto& argument : arguments_) {
    // A missing or gone source still fills its slot, so of three arguments {2} stays the third
    // when the second is gone.
    std::optional<LocValue> value = argument.source ? argument.source() : std::nullopt;
    values.emplace_back(argument.name, value ? std::move(*value) : LocValue(std::string()));
  }
  return values;
}

LocOperation<std::string> LocalizedString::GetLocalizedStringAsync() const {
  if (IsEmpty()) return LocOperation<std::string>::Failed({}, "no table or entry set");
  return Localization::GetStringAsync(table_, entry_, ReadArguments());
}

// Does not wait: an operation that has not Succeeded on return gives an empty text.
std::string LocalizedString::GetLocalizedString() const {
  auto op = GetLocalizedStringAsync();
  return op.status() == LocStatus::Succeeded ? op.result() : std::string();
}
