#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// A value a localised text can show.
using LocValue = std::variant<std::int64_t, double, std::string>;

// One argument of a localised text: reachable by position ("{0}") and, when it has a
// name, by name ("{CurrentStage}"). Format specifiers are fmt's ("{0:.1f}", "{0:02X}").
struct LocArgument {
  std::string name;  // may be empty
  LocValue value;

  LocArgument(LocValue v) : value(std::move(v)) {}  // NOLINT(google-explicit-constructor)
  LocArgument(std::string n, LocValue v) : name(std::move(n)), value(std::move(v)) {}
  LocArgument(int v) : value(static_cast<std::int64_t>(v)) {}  // NOLINT(google-explicit-constructor)
  LocArgument(std::int64_t v) : value(v) {}                    // NOLINT(google-explicit-constructor)
  LocArgument(float v) : value(static_cast<double>(v)) {}      // NOLINT(google-explicit-constructor)
  LocArgument(double v) : value(v) {}                          // NOLINT(google-explicit-constructor)
  LocArgument(const char* v) : value(std::string(v)) {}        // NOLINT(google-explicit-constructor)
  LocArgument(std::string v) : value(std::move(v)) {}          // NOLINT(google-explicit-constructor)
};

// Fills a localised pattern with arguments.
class TextFormat {
 public:
  // With no arguments the pattern is returned as written (braces need no escaping).
  // A pattern the arguments do not fit (a missing index or name, a bad specifier) is
  // returned unformatted, with the reason in error when it is given.
  static std::string Format(std::string_view pattern, const std::vector<LocArgument>& args,
                            std::string* error = nullptr);
  static std::string ToText(const LocValue& value);
};
