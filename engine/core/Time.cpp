/*
 * Holds the values behind Time and Application, each a reference to a field of a reset-able state.
 * A reset swaps new values into the same fields, so the references stay bound. Holds are kept in
 * the same struct as the clocks and go with them.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <vector>

#include "engine/core/ServiceState.h"

namespace {
struct Clocks {
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  float fixedDeltaTime = 0.02f;
  float fixedTime = 0.0f;
  float time = 0.0f;
  float realtimeSinceStartup = 0.0f;
  float timeScale = 1.0f;
  std::int64_t frameCount = 0;
  double timeAsDouble = 0.0;
  double realtimeAsDouble = 0.0;
  double fixedTimeAsDouble = 0.0;
  // Compared by address and never dereferenced.
  std::vector<const void*> holders;
};
ServiceState<Clocks> clocks("Time");

struct ApplicationSettings {
  int targetFrameRate = -1;
  bool isHeadless = true;
  bool quitRequested = false;
};
ServiceState<ApplicationSettings> application("Application");
}  // namespace

// These references depend on the state object keeping its address, so it must stay a
// namespace-scope object and not be made anew for a reset.
float& Time::deltaTime = clocks->deltaTime;
float& Time::unscaledDeltaTime = clocks->unscaledDeltaTime;
float& Time::fixedDeltaTime = clocks->fixedDeltaTime;
float& Time::fixedTime = clocks->fixedTime;
float& Time::time = clocks->time;
float& Time::realtimeSinceStartup = clocks->realtimeSinceStartup;
float& Time::timeScale = clocks->timeScale;
std::int64_t& Time::frameCount = clocks->frameCount;
double& Time::timeAsDouble = clocks->timeAsDouble;
double& Time::realtimeAsDouble = clocks->realtimeAsDouble;
double& Time::fixedTimeAsDouble = clocks->fixedTimeAsDouble;

int& Application::targetFrameRate = application->targetFrameRate;
bool& Application::isHeadless = application->isHeadless;
bool& Application::quitRequested = application->quitRequested;

void Time::Hold(const void* holder) {
  if (!IsHeldBy(holder)) clocks->holders.push_back(holder);
}

// Releasing a holder that has no hold changes nothing.
void Time::Release(const void* holder) {
  auto& holders = clocks->holders;
  holders.erase(std::remove(holders.begin(), holders.end(), holder), holders.end());
}

bool Time::IsHeld() { return !clocks->holders.empty(); }

bool Time::IsHeldBy(const void* holder) {
  const auto& holders = clocks->holders;
  return std::find(holders.begin(), holders.end(), holder) != holders.end();
}

// Drops every hold too, but leaves the Application settings alone.
void Time::Reset() { clocks.Reset(); }
