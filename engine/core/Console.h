#pragma once

#include <string>
#include <string_view>
#include <vector>

// The engine's log: error, warning and information lines on standard error, each with
// its level. Every line is written through LogText::Escape, so text quoted from outside
// cannot act on the terminal or start a line of its own. Tests capture the lines (as
// written) with a ConsoleCapture and assert on them.
enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Console {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);
  // For a message that may repeat every frame: at most one line a second (real time) for
  // each key; the next line written says how many were held back meanwhile.
  static void Limited(LogLevel level, std::string_view key, std::string_view text);
  // Forgets the keys of Limited (a new start).
  static void ResetLimits();

  static const char* LevelName(LogLevel level);
};

// While alive, collects every console line; with quiet set (the default) nothing reaches
// standard error. Captures nest: the innermost one collects.
class ConsoleCapture {
 public:
  explicit ConsoleCapture(bool quiet = true);
  ~ConsoleCapture();
  ConsoleCapture(const ConsoleCapture&) = delete;
  ConsoleCapture& operator=(const ConsoleCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return lines_; }
  // True when some line of the level contains the text.
  bool Contains(LogLevel level, std::string_view text) const;
  bool Contains(std::string_view text) const;
  int Count(LogLevel level) const;
  void Clear() { lines_.clear(); }

 private:
  friend class Console;
  std::vector<LogLine> lines_;
  bool quiet_;
  ConsoleCapture* previous_;
};
