/*
 * Chooses the language and data folder at start-up and hands them to Device. Init prefers the
 * caller's overrides and asks SDL only where one is empty; the language is set before the folder
 * is opened, so it stays set even when Init fails.
 */
#include "engine/platform/sdl/SdlDevice.h"

#include <SDL.h>

#include "engine/platform/Device.h"

std::string SdlDevice::PreferredLanguage() {
  std::string result;
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (locales != nullptr) {
    // Copied into the string before SDL_free releases the locale list.
    if (locales[0].language != nullptr) result = locales[0].language;
    SDL_free(locales);
  }
  return result;
}

std::string SdlDevice::PreferenceFolder() {
  std::string result;
  char* path = SDL_GetPrefPath("", "Holdvane");
  if (path != nullptr) {
    result = path;
    SDL_free(path);
  }
  return result;
}

bool SdlDevice::Init(const std::string& languageOverride, const std::string& dataDirOverride, std::string& error) {
  Device::SetLanguage(languageOverride.empty() ? PreferredLanguage() : languageOverride);
  std::string folder = dataDirOverride;
  if (folder.empty()) {
    folder = PreferenceFolder();
    if (folder.empty()) {
      error = std::string("no folder for saved data: ") + SDL_GetError() + " (give one with --data-dir)";
      return false;
    }
  }
  std::string reason;
  if (!Device::OpenDataFolder(folder, reason)) {
    error = "cannot use the data folder: " + reason;
    return false;
  }
  return true;
}
