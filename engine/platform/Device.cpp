/*
 * Keeps what is known about the device in static members that hold defaults until set. The safe
 * area is stored as given and fitted to the screen at each read, so a later resize is taken into
 * account, while a locale is reduced to its language code when it is set.
 */
#include "engine/platform/Device.h"

#include <cctype>

#include "engine/io/FileAccess.h"
#include "engine/platform/Screen.h"

ScreenArea Device::SafeArea() {
  const ScreenArea full{0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  if (!hasSafeArea_) return full;
  // Keep a stored area inside the current screen (the window may have shrunk since).
  ScreenArea a = safeArea_;
  if (a.x < 0.0f) a.x = 0.0f;
  if (a.y < 0.0f) a.y = 0.0f;
  if (a.x + a.width > full.width) a.width = full.width - a.x;
  if (a.y + a.height > full.height) a.height = full.height - a.y;
  // An area starting beyond the right or bottom edge has a negative size by now and yields the
  // whole screen.
  if (a.width <= 0.0f || a.height <= 0.0f) return full;
  return a;
}

void Device::SetSafeArea(const ScreenArea& area) {
  safeArea_ = area;
  hasSafeArea_ = true;
}

std::string Device::LanguageCode(const std::string& locale) {
  std::string code;
  for (char c : locale) {
    // Stops at the first non-letter: "pt-BR" gives "pt", while a three-letter code such as "fil"
    // falls back to "en".
    if (!std::isalpha(static_cast<unsigned char>(c))) break;
    code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  // "C" and "POSIX" locales name no language.
  if (code.size() != 2) return "en";
  return code;
}

void Device::SetLanguage(const std::string& locale) { language_ = LanguageCode(locale); }

bool Device::OpenDataFolder(const std::string& folder, std::string& error) {
  if (!FileAccess::EnsureWritableFolder(folder, error)) return false;
  dataPath_ = folder;
  return true;
}

void Device::Reset() {
  hasSafeArea_ = false;
  safeArea_ = {};
  language_ = "en";
  dataPath_.clear();
}
