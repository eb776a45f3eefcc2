#pragma once

#include <string>

// A rectangle in screen pixels (origin top-left, y down).
struct ScreenArea {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  bool operator==(const ScreenArea&) const = default;
};

// How far each edge of the safe area lies inside the screen's edge, in points (CSS pixels
// in a browser, window coordinates on a desktop).
struct ScreenInsets {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  bool operator==(const ScreenInsets&) const = default;
};

// What the program knows about the device it runs on: the screen's safe area, the language,
// and the persistent data folder. Backends (SDL, or tests) fill it in at start-up; the
// screen's size itself is Screen's.
class Device {
 public:
  // The part of the screen not covered by notches or rounded corners, in screen pixels;
  // the whole screen unless a backend sets one.
  static ScreenArea SafeArea();
  static void SetSafeArea(const ScreenArea& area);
  // The safe area as insets from the screen's edges in points (what a browser page and a
  // phone report): it follows the screen through resizes and density changes. Negative or
  // non-finite insets count as 0; insets that would leave no area leave the whole screen.
  static void SetSafeAreaInsets(const ScreenInsets& points);
  static void ClearSafeArea();
  // Parses "L,T,R,B" (four numbers of points, 0 or more); false when it is not that.
  static bool ParseInsets(const std::string& text, ScreenInsets& out);

  // Two-letter lower-case language code ("en", "ru", "de").
  static const std::string& Language();
  // Sets the language from any locale form ("ru", "ru_RU.UTF-8", "pt-BR"); an empty or
  // unreadable one gives "en".
  static void SetLanguage(const std::string& locale);
  static std::string LanguageCode(const std::string& locale);

  // The folder for the save file and the preference store ("" until one is opened).
  static const std::string& PersistentDataPath();
  // Makes the folder the data folder: creates it when missing and proves it writable.
  // False with a one-line reason when it cannot be used; the previous folder stays.
  static bool OpenDataFolder(const std::string& folder, std::string& error);

  // Back to the defaults (tests).
  static void Reset();
};
