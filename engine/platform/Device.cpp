/*
 * Keeps one shared record of device facts that a backend fills in and the rest of the program
 * reads. The safe area is stored either as a pixel rectangle or as insets in points, and is worked
 * out against the current screen size at each request. Language and data folder are plain stored
 * values, checked before they are stored.
 */
#include "engine/platform/Device.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "engine/core/ServiceState.h"
#include "engine/io/FileAccess.h"
#include "engine/platform/Screen.h"

namespace {
// At most one of hasSafeArea and hasInsets is true: setting either form turns the other off.
struct DeviceState {
  bool hasSafeArea = false;
  ScreenArea safeArea;
  bool hasInsets = false;
  ScreenInsets insets;
  std::string language = "en";
  std::string dataPath;
};
ServiceState<DeviceState> state("Device");
}  // namespace

ScreenArea Device::SafeArea() {
  const ScreenArea full{0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  if (state->hasInsets) {
    const float d = Screen::density();
    // Points become pixels through the density: on an 800 x 1600 screen at density 2, insets of 40
    // at the top and 20 at the bottom give y 80 and height 1480.
    const ScreenArea a{state->insets.left * d, state->insets.top * d,
                       full.width - (state->insets.left + state->insets.right) * d,
                       full.height - (state->insets.top + state->insets.bottom) * d};
    if (a.width < full.width * 0.25f || a.height < full.height * 0.25f) return full;  // not a plausible notch
    return a;
  }
  if (!state->hasSafeArea) return full;
  // Keep a stored area inside the current screen (the window may have shrunk since).
  ScreenArea a = state->safeArea;
  if (a.x < 0.0f) a.x = 0.0f;
  if (a.y < 0.0f) a.y = 0.0f;
  if (a.x + a.width > full.width) a.width = full.width - a.x;
  if (a.y + a.height > full.height) a.height = full.height - a.y;
  // An area wholly off the screen ends up here: x 900 on an 800 wide screen leaves a width of
  // -100.
  if (a.width <= 0.0f || a.height <= 0.0f) return full;
  return a;
}

void Device::SetSafeArea(const ScreenArea& area) {
  state->safeArea = area;
  state->hasSafeArea = true;
  state->hasInsets = false;
}

void Device::SetSafeAreaInsets(const ScreenInsets& points) {
  const auto clean = [](float v) { return std::isfinite(v) && v > 0.0f ? v : 0.0f; };
  state->insets = {clean(points.left), clean(points.top), clean(points.right), clean(points.bottom)};
  state->hasInsets = true;
  state->hasSafeArea = false;
}

// Writes out only on success. Spaces before a number pass, as strtod skips them, but one before a
// comma fails.
bool Device::ParseInsets(const std::string& text, ScreenInsets& out) {
  float values[4] = {};
  const char* p = text.c_str();
  for (int i = 0; i < 4; ++i) {
    char* end = nullptr;
    const double v = std::strtod(p, &end);
    if (end == p || !std::isfinite(v) || v < 0.0 || v > 10000.0) return false;
    values[i] = static_cast<float>(v);
    p = end;
    if (i < 3) {
      if (*p != ',') return false;
      ++p;
    }
  }
  if (*p != '\0') return false;
  out = {values[0], values[1], values[2], values[3]};
  return true;
}

// Takes the letters up to the first other character: "pt-BR" gives "pt", while a three-letter code
// such as "fil" falls back to "en".
std::string Device::LanguageCode(const std::string& locale) {
  std::string code;
  for (char c : locale) {
    if (!std::isalpha(static_cast<unsigned char>(c))) break;
    code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  // "C" and "POSIX" locales name no language.
  if (code.size() != 2) return "en";
  return code;
}

void Device::SetLanguage(const std::string& locale) { state->language = LanguageCode(locale); }

bool Device::OpenDataFolder(const std::string& folder, std::string& error) {
  if (!FileAccess::EnsureWritableFolder(folder, error)) return false;
  state->dataPath = folder;
  return true;
}

void Device::Reset() { state.Reset(); }

void Device::ClearSafeArea() {
  state->hasSafeArea = false;
  state->hasInsets = false;
}

// Refers to the stored string, so a later SetLanguage shows through it.
const std::string& Device::Language() { return state->language; }
const std::string& Device::PersistentDataPath() { return state->dataPath; }
