#include "engine/loc/TextFormat.h"

#include <fmt/args.h>
#include <fmt/format.h>

std::string TextFormat::Format(std::string_view pattern, const std::vector<LocArgument>& args, std::string* error) {
  if (args.empty()) return std::string(pattern);
  fmt::dynamic_format_arg_store<fmt::format_context> store;
  for (const auto& arg : args) {
    std::visit(
        [&](const auto& v) {
          if (arg.name.empty()) {
            store.push_back(v);
          } else {
            // The store keeps a pointer to the name; args outlives the call.
            store.push_back(fmt::arg(arg.name.c_str(), v));
          }
        },
        arg.value);
  }
  try {
    return fmt::vformat(fmt::string_view(pattern.data(), pattern.size()), store);
  } catch (const fmt::format_error& e) {
    if (error != nullptr) *error = e.what();
    return std::string(pattern);
  }
}

std::string TextFormat::ToText(const LocValue& value) {
  return std::visit([](const auto& v) { return fmt::format("{}", v); }, value);
}
