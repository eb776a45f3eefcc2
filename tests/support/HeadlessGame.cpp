/*
 * Starts a game for a test, ticks it frame by frame and resets the process at the end. A failed
 * start is recorded as a test failure without stopping the constructor.
 */
#include "tests/support/HeadlessGame.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/EngineStart.h"
#include "engine/runtime/ProcessReset.h"
#include "engine/scene/SceneManager.h"

HeadlessGame::Starter HeadlessGame::starter = &EngineStart::Start;

EngineSetup HeadlessGame::TestSetup(std::uint64_t seed) {
  EngineSetup setup;
  setup.seed = seed;
  return setup;
}

HeadlessGame::HeadlessGame(std::uint64_t seed) : HeadlessGame(TestSetup(seed)) {}

HeadlessGame::HeadlessGame(const EngineSetup& setup) : setup_(setup) {
  std::string error;
  if (!starter(setup_, error)) ADD_FAILURE() << "the test's game did not start: " << error;
  // Taken after the start, so scenes registered by the start itself are kept when the destructor
  // restores this list.
  scenesBefore_ = SceneManager::SavedRegistrations();
}

void HeadlessGame::Restart() {
  std::string error;
  if (!starter(setup_, error)) ADD_FAILURE() << "the test's game did not start again: " << error;
}

HeadlessGame::~HeadlessGame() {
  ProcessReset::ResetAll();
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
  // The small allowance absorbs rounding: if 30 frames of 1/30 add up to just under 1.0, no 31st
  // is run.
  const double end = Time::realtimeAsDouble + seconds - 1e-9;
  while (Time::realtimeAsDouble < end) Engine::Tick(frameSeconds);
}
