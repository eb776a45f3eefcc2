#include "engine/runtime/Engine.h"

#include <cmath>

#include "engine/core/FrameRunner.h"
#include "engine/core/FrameTap.h"
#include "engine/core/ServiceState.h"
#include "engine/core/StopSignals.h"
#include "engine/core/Time.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

namespace {
struct LoopSettings {
  int maxFixedStepsPerFrame = 8;
};
ServiceState<LoopSettings> settings("Engine");
}  // namespace

int& Engine::maxFixedStepsPerFrame = settings->maxFixedStepsPerFrame;

void Engine::AdvanceClocks(double frameSeconds) {
  // A broken frame time or time scale (negative, NaN, infinite) would poison the clocks for
  // good: it counts as a still frame instead.
  if (!std::isfinite(frameSeconds) || frameSeconds < 0.0) frameSeconds = 0.0;
  ++Time::frameCount;
  const double scale = !Time::IsHeld() && std::isfinite(Time::timeScale) && Time::timeScale > 0.0f
                           ? static_cast<double>(Time::timeScale)
                           : 0.0;
  const double scaled = frameSeconds * scale;
  Time::unscaledDeltaTime = static_cast<float>(frameSeconds);
  Time::deltaTime = static_cast<float>(scaled);
  Time::timeAsDouble += scaled;
  Time::realtimeAsDouble += frameSeconds;
  Time::time = static_cast<float>(Time::timeAsDouble);
  Time::realtimeSinceStartup = static_cast<float>(Time::realtimeAsDouble);
}

void Engine::Tick(double frameSeconds) {
  FrameTap* tap = FrameTap::Current();
  if (tap != nullptr) frameSeconds = tap->BeginFrame(frameSeconds);
  // 1. input
  for (const auto& s : EngineSystems::All()) s->OnInput();
  // 2. time
  AdvanceClocks(frameSeconds);
  // 3. fixed steps of game time
  const double step = Time::fixedDeltaTime > 0.0f ? Time::fixedDeltaTime : 0.02;
  int steps = 0;
  const float frameDelta = Time::deltaTime;
  while (Time::fixedTimeAsDouble + step <= Time::timeAsDouble + 1e-9) {
    if (steps == maxFixedStepsPerFrame) {
      Time::fixedTimeAsDouble = Time::timeAsDouble;  // too far behind: drop the backlog
      break;
    }
    ++steps;
    Time::fixedTimeAsDouble += step;
    Time::fixedTime = static_cast<float>(Time::fixedTimeAsDouble);
    Time::deltaTime = static_cast<float>(step);
    World::RunFixedUpdate();
    for (const auto& s : EngineSystems::All()) s->OnFixedStep(static_cast<float>(step));
  }
  Time::deltaTime = frameDelta;
  // 4. starts, then updates
  World::RunStarts();
  World::RunUpdate();
  // 5. routines
  RoutineScheduler::ResumeReady();
  // 6. late work
  World::RunPostUpdate();
  for (const auto& s : EngineSystems::All()) s->OnPostUpdate();
  FrameRunner::RunAll();
  // 7. render
  for (const auto& s : EngineSystems::All()) s->OnRender();
  // 8. end of frame: destroys, then a requested scene load
  World::EndOfFrame();
  SceneManager::ProcessRequests();
  World::FreeDestroyed();
  for (const auto& s : EngineSystems::All()) s->OnEndOfFrame();
  if (tap != nullptr && tap == FrameTap::Current()) tap->EndFrame();
  // The system asked the program to end: the loop stops after this whole frame.
  StopSignals::Poll();
}

std::int64_t Engine::RunHeadless(std::int64_t maxFrames, double frameSeconds) {
  std::int64_t frames = 0;
  while ((maxFrames < 0 || frames < maxFrames) && !Application::quitRequested) {
    Tick(frameSeconds);
    ++frames;
  }
  return frames;
}

void Engine::Reset() {
  for (const auto& s : EngineSystems::All()) s->OnReset();
  RoutineScheduler::Clear();
  SceneManager::UnloadAll();
  World::Reset();
  RoutineScheduler::Clear();
  FrameRunner::Clear();
  Time::Reset();
  Application::quitRequested = false;
}

void Engine::Shutdown() {
  Reset();
  EngineSystems::Clear();
}
