#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ServiceState.h"
#include "engine/runtime/ProcessReset.h"

namespace {

struct Probe;

struct ProbeState {
  int frameRate = 30;
  std::string folder = "assets";
  std::vector<int> queue;
  std::map<std::string, float> values;
  std::unique_ptr<Probe> probe;
  int seenByProbe = -1;  // what the old probe's destructor found
};
ServiceState<ProbeState> probeState("ServiceStateTest.probe");

// Reads its own service's state as it is destroyed, as a provider or a cached object may.
struct Probe {
  ~Probe() { probeState->seenByProbe = probeState->probe == nullptr ? probeState->frameRate : -2; }
};

TEST(ServiceStateTest, EveryFieldTakesItsFirstValueAtOneReset) {
  probeState->frameRate = 60;
  probeState->folder = "/elsewhere";
  probeState->queue = {1, 2, 3};
  probeState->values["Volume"] = 0.5f;
  probeState->probe = std::make_unique<Probe>();

  ProcessReset::ResetAll();  // every scene and system first, then every service state

  EXPECT_EQ(probeState->frameRate, 30);
  EXPECT_EQ(probeState->folder, "assets");
  EXPECT_TRUE(probeState->queue.empty());
  EXPECT_TRUE(probeState->values.empty());
  EXPECT_EQ(probeState->probe, nullptr);
  // The old probe went after the state was fresh, and what it wrote then stays.
  EXPECT_EQ(probeState->seenByProbe, 30);
}

TEST(ServiceStateTest, EachStateIsListedOnceAndTheEngineServicesAreAmongThem) {
  const std::vector<std::string> names = ServiceStateBase::Names();
  for (const char* name : {"ServiceStateTest.probe", "World", "SceneManager", "RoutineScheduler", "Time", "Input"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(std::count(names.begin(), names.end(), name), 1);
  }
}

}  // namespace
