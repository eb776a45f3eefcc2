/*
 * Escapes log lines and sends them to the current capture, to stderr or to both. Limited puts a
 * rate limit in front of Write, while captures nest through gCapture, each remembering the one it
 * replaced.
 */
#include "engine/core/Console.h"

#include <fmt/format.h>

#include <chrono>
#include <cstdio>

#include "engine/core/LogRateLimit.h"
#include "engine/core/LogText.h"
#include "engine/core/ServiceState.h"

namespace {
ConsoleCapture* gCapture = nullptr;

struct ConsoleState {
  LogRateLimit limits{1.0};  // of the lines sent through Limited
};
// Made on first use: lines may be written while other statics are being made or destroyed.
ConsoleState& State() {
  static ConsoleState state;
  return state;
}
const ServiceReset reset("Console", &Console::ResetLimits);
}  // namespace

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
  // Only the innermost capture records the line; outer ones miss it. The stored text is the
  // escaped form, so searches must look for that. A quiet capture also keeps the line off stderr.
  if (gCapture != nullptr) {
    gCapture->lines_.push_back({level, line});
    if (gCapture->quiet_) return;
  }
  std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(line.size()), line.data());
}

void Console::Limited(LogLevel level, std::string_view key, std::string_view text) {
  // The steady clock keeps changes to the system time from upsetting the limit.
  const double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  int heldBack = 0;
  if (!State().limits.Allow(key, now, heldBack)) return;
  // With heldBack at 3, "disk full" is written as "disk full (3 more like it held back)".
  if (heldBack == 0) {
    Write(level, text);
  } else {
    Write(level, fmt::format("{} ({} more like it held back)", text, heldBack));
  }
}

void Console::ResetLimits() { State() = {}; }

void Console::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Console::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Console::Error(std::string_view text) { Write(LogLevel::Error, text); }

// previous_ takes the old pointer before the body replaces it. Captures must be destroyed in
// reverse order of creation, or gCapture is left pointing at a dead one.
ConsoleCapture::ConsoleCapture(bool quiet) : quiet_(quiet), previous_(gCapture) { gCapture = this; }
ConsoleCapture::~ConsoleCapture() { gCapture = previous_; }

bool ConsoleCapture::Contains(LogLevel level, std::string_view text) const {
  for (const auto& line : lines_) {
    if (line.level == level && line.text.find(text) != std::string::npos) return true;
  }
  return false;
}

// Matches a substring at any level; an empty text matches as soon as one line was captured.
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
