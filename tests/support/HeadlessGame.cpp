#include "tests/support/HeadlessGame.h"

#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/items/EnumExtentions.h"

HeadlessGame::HeadlessGame(std::uint64_t seed) {
  Engine::Reset();
  scenesBefore_ = SceneManager::SavedRegistrations();
  if (Engine::GetSystem<InputSystem>() == nullptr) Engine::AddSystem(std::make_unique<InputSystem>());
  UiSystem::Install();  // after input, as in the program
  TweenSystem::Install();
  if (Engine::GetSystem<AudioSystem>() == nullptr) Engine::AddSystem(AudioSystem::CreateForPlatform(true));
  Device::Reset();
  Screen::Reset();  // a test that resized the screen must not move the next one's camera
  Prefs::OpenInMemory();
  Application::isHeadless = true;
  Random::Seed(seed);
  // Item templates a test installed or cleared leave these raw pointers dangling.
  CashEny<const ScriptableItem*, ItemType>::CashDic.clear();
}

HeadlessGame::~HeadlessGame() {
  Engine::Reset();
  SceneManager::RestoreRegistrations(std::move(scenesBefore_));
}

void HeadlessGame::LoadScene(const std::string& name, std::function<void()> builder) {
  SceneManager::RegisterScene(name, std::move(builder));
  SceneManager::LoadSceneNow(name);
}

void HeadlessGame::StepFrames(int frames) {
  for (int i = 0; i < frames; ++i) Engine::Tick(frameSeconds);
}

void HeadlessGame::StepSeconds(double seconds) {
  const double end = Time::realtimeAsDouble + seconds - 1e-9;
  while (Time::realtimeAsDouble < end) Engine::Tick(frameSeconds);
}
