/*
 * Checks that HV_ASSERT evaluates its condition once, or not at all when compiled out, and that a
 * broken one stops with a full report.
 */
#include <gtest/gtest.h>

#include "engine/core/Assert.h"

namespace {

int calls = 0;
[[maybe_unused]] bool Counted(bool value) {  // unused where HV_ASSERT compiles to nothing
  ++calls;
  return value;
}

}  // namespace

TEST(Assert, AHeldConditionIsEvaluatedOnceAndPasses) {
  calls = 0;
  HV_ASSERT(Counted(true), "never shown");
  EXPECT_EQ(calls, HV_ASSERTS_ON ? 1 : 0);
}

#if HV_ASSERTS_ON && GTEST_HAS_DEATH_TEST
TEST(AssertDeathTest, ABrokenInvariantStopsWithItsMessageConditionAndPlace) {
  // Threadsafe style runs the dying statement in a freshly started test process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const int live = 0;
  EXPECT_DEATH(
      HV_ASSERT(live > 0, "more components destroyed than registered"),
      "Assertion failed: more components destroyed than registered\n  live > 0\n  at .*AssertTest\\.cpp:[0-9]+");
}
#endif
