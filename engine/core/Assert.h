#pragma once

// HV_ASSERT(condition, "message"): a programmer's error, a broken invariant that would
// otherwise corrupt state without a sound. On (dev and test builds, where NDEBUG is not
// defined, or with HOLDVANE_ASSERTS defined) a false condition prints the condition, the
// place and the message to stderr and aborts; off (release) it compiles to nothing and the
// condition is not evaluated. Bad outside input (a save, a data file, a preference, an
// argument) is not a programmer's error: it keeps its clear message and safe substitute.

#if !defined(NDEBUG) || defined(HOLDVANE_ASSERTS)
#define HV_ASSERTS_ON 1
#else
#define HV_ASSERTS_ON 0
#endif

namespace hv_detail {
[[noreturn]] void AssertFailed(const char* condition, const char* message, const char* file, int line);
}  // namespace hv_detail

#if HV_ASSERTS_ON
#define HV_ASSERT(condition, message)                                                       \
  do {                                                                                      \
    if (!(condition)) ::hv_detail::AssertFailed(#condition, (message), __FILE__, __LINE__); \
  } while (false)
#else
#define HV_ASSERT(condition, message) \
  do {                                \
  } while (false)
#endif
