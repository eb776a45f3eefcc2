/*
 * Sends each log line through Write, which escapes it, hands it to the innermost capture if there
 * is one, and prints it to standard error unless that capture is quiet. Captures form a chain
 * through previous_, with gCapture pointing at the newest.
 */
#include "engine/core/Console.h"

#include <cstdio>

#include "engine/core/LogText.h"

namespace {
ConsoleCapture* gCapture = nullptr;
}

const char* Console::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

void Console::Write(LogLevel level, std::string_view text) {
  // A line may quote outside data: nothing in it reaches the terminal as a control.
  const std::string line = LogText::Escape(text);
  if (gCapture != nullptr) {
    // Stores the escaped text, so tests must look for the escaped form of special characters.
    gCapture->lines_.push_back({level, line});
    if (gCapture->quiet_) return;
  }
  std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(line.size()), line.data());
}

void Console::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Console::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Console::Error(std::string_view text) { Write(LogLevel::Error, text); }

// Remembers the outer capture before replacing it, and the destructor puts it back. Captures must
// therefore end in the reverse order of their creation, as scoped objects do.
ConsoleCapture::ConsoleCapture(bool quiet) : quiet_(quiet), previous_(gCapture) { gCapture = this; }
ConsoleCapture::~ConsoleCapture() { gCapture = previous_; }

bool ConsoleCapture::Contains(LogLevel level, std::string_view text) const {
  for (const auto& line : lines_) {
    if (line.level == level && line.text.find(text) != std::string::npos) return true;
  }
  return false;
}

bool ConsoleCapture::Contains(std::string_view text) const {
  for (const auto& line : lines_) {
    if (line.text.find(text) != std::string::npos) return true;
  }
  return false;
}

int ConsoleCapture::Count(LogLevel level) const {
  int n = 0;
  for (const auto& line : lines_) n += line.level == level ? 1 : 0;
  return n;
}
