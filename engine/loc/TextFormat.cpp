#include "engine/loc/TextFormat.h"

#include <fmt/args.h>
#include <fmt/format.h>

#include <algorithm>
#include <string>

namespace {
// The widest field or precision a text may ask for; a larger one (a typo or a damaged
// string table) would build a text of that many characters.
constexpr long kMaxFieldSize = 1000;

// True when some replacement field's format specifier holds a number above kMaxFieldSize.
bool AsksForHugeField(std::string_view pattern) {
  bool inSpec = false;
  long number = 0;
  bool inNumber = false;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (!inSpec) {
      if (c == ':' && i > 0) {
        // A colon opens a specifier only inside a field; find the field's opening brace.
        const std::size_t open = pattern.rfind('{', i);
        const std::size_t close = pattern.rfind('}', i);
        inSpec = open != std::string_view::npos && (close == std::string_view::npos || close < open);
      }
      continue;
    }
    if (c >= '0' && c <= '9') {
      number = inNumber ? std::min(number * 10 + (c - '0'), kMaxFieldSize + 1) : c - '0';
      inNumber = true;
      if (number > kMaxFieldSize) return true;
    } else {
      inNumber = false;
      if (c == '}') inSpec = false;
    }
  }
  return false;
}
}  // namespace

std::string TextFormat::Format(std::string_view pattern, const std::vector<LocArgument>& args, std::string* error) {
  if (args.empty()) return std::string(pattern);
  if (AsksForHugeField(pattern)) {
    if (error != nullptr) *error = "a field width or precision above " + std::to_string(kMaxFieldSize);
    return std::string(pattern);
  }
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
