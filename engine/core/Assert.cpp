/*
 * Prints the failed check to stderr, flushes it and aborts, so control never returns to the
 * caller.
 */
#include "engine/core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace hv_detail {
void AssertFailed(const char* condition, const char* message, const char* file, int line) {
  std::fprintf(stderr, "Assertion failed: %s\n  %s\n  at %s:%d\n", message, condition, file, line);
  std::fflush(stderr);
  std::abort();
}
}  // namespace hv_detail
