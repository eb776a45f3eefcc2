#include "engine/runtime/ProcessReset.h"

#include <utility>

#include "engine/ads/Ads.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/core/Console.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/io/DataReader.h"
#include "engine/loc/Localization.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/platform/Device.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/FontBackend.h"
#include "engine/ui/UiSystem.h"

namespace {
struct Entry {
  std::string name;
  std::function<void()> reset;
};

void Add(std::vector<Entry>& list, std::string name, std::function<void()> reset) {
  list.push_back({std::move(name), std::move(reset)});
}

// The engine's own process-wide state, first in the list.
std::vector<Entry> EngineEntries() {
  std::vector<Entry> list;
  Add(list, "Application", [] {
    Application::targetFrameRate = -1;
    Application::isHeadless = true;
    Application::quitRequested = false;
    Engine::maxFixedStepsPerFrame = 8;
  });
  Add(list, "Console", [] { Console::ResetLimits(); });
  Add(list, "DataReader", [] { DataReader::ResetReports(); });
  Add(list, "Random", [] { Random::Reset(); });
  Add(list, "Input", [] { Input::Clear(); });
  Add(list, "Device", [] { Device::Reset(); });
  Add(list, "Screen", [] { Screen::Reset(); });
  Add(list, "Prefs", [] { Prefs::OpenInMemory(); });
  Add(list, "Resources", [] {
    Resources::SetAssetsFolder("");
    Resources::Clear();
  });
  Add(list, "Sprite", [] { Sprite::ClearLoadCache(); });
  Add(list, "AudioClipLibrary", [] { AudioClipLibrary::SetAssetsRoot(""); });
  Add(list, "AnimationLibrary", [] {
    AnimationLibrary::SetRoot("");
    AnimationLibrary::ClearCache();
  });
  Add(list, "Localization", [] { Localization::ResetService(); });
  Add(list, "Ads", [] { Ads::ResetState(); });
  Add(list, "PhysicsLayers", [] { PhysicsLayers::ResetState(); });
  Add(list, "Physics2D", [] { Physics2D::queriesHitTriggers = false; });
  Add(list, "Fonts", [] { FontBackend::Set(nullptr); });
  Add(list, "UiSystem", [] { UiSystem::ResetState(); });
  return list;
}

std::vector<Entry>& Entries() {
  static std::vector<Entry> entries = EngineEntries();
  return entries;
}
}  // namespace

bool ProcessReset::Register(const std::string& name, std::function<void()> reset) {
  if (IsRegistered(name)) return false;
  Entries().push_back({name, std::move(reset)});
  return true;
}

bool ProcessReset::IsRegistered(const std::string& name) {
  for (const Entry& e : Entries()) {
    if (e.name == name) return true;
  }
  return false;
}

std::vector<std::string> ProcessReset::Names() {
  std::vector<std::string> names;
  for (const Entry& e : Entries()) names.push_back(e.name);
  return names;
}

void ProcessReset::ResetAll() {
  Engine::Shutdown();
  // By index: a reset may register another (a cache made on first use).
  for (std::size_t i = 0; i < Entries().size(); ++i) {
    const std::function<void()> reset = Entries()[i].reset;
    reset();
  }
}
