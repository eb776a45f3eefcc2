#pragma once

#include <cstdint>
#include <functional>

enum class AdFormat;

// What an advertisement told the game.
enum class AdNotice : std::uint8_t {
  Loaded,
  FailedToLoad,
  Clicked,
  Impression,
  LeftApplication,
  ReturnedToApplication,
  Shown,
  Dismissed,
  FailedToShow,
  Rewarded,
  Count
};

const char* AdNoticeName(AdNotice notice);

// Sees every advertisement event at the moment it reaches the game's handlers (a replay
// records when they came). One observer at a time; main thread only.
class AdTrace {
 public:
  using Observer = std::function<void(AdFormat, AdNotice)>;
  // Replaces the observer; an empty one stops the tracing.
  static void Observe(Observer observer);
  // The ad objects call this as they deliver an event.
  static void Note(AdFormat format, AdNotice notice);
};
