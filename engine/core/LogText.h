#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Outside data (file contents, names read from files, arguments) quoted in a log line. A
// terminal acts on control bytes, so everything it could act on is shown as an escape:
// control bytes and DEL as \xNN (tab, line feed and carriage return as \t, \n, \r), the
// C1 controls, bidirectional overrides and line separators as \u{NNNN}, and bytes that
// are not UTF-8 as \xNN. Printable text, Cyrillic included, stays as it is.
class LogText {
 public:
  static constexpr std::size_t kExcerptBytes = 300;

  static std::string Escape(std::string_view text);
  // At most maxBytes of the text (never splitting a character), escaped, followed by
  // "... (N bytes)" when it was cut.
  static std::string Excerpt(std::string_view text, std::size_t maxBytes = kExcerptBytes);
  // A code point that must not reach a terminal as it is.
  static bool IsUnsafe(char32_t codePoint);
  // A JSON text with every unsafe code point inside its strings written as a \uNNNN
  // escape; still the same JSON value.
  static std::string SafeJson(std::string_view json);
};
