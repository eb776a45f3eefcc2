#pragma once

#include <csignal>

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#include <sys/resource.h>
#define HOLDVANE_HAS_FILE_SIZE_LIMIT 1
#else
#define HOLDVANE_HAS_FILE_SIZE_LIMIT 0
#endif

// While alive, no file of this process may grow past `bytes`: a write beyond fails with
// EFBIG, as on a full disk. Works for every user, root included.
class FileSizeLimit {
 public:
  static constexpr bool kAvailable = HOLDVANE_HAS_FILE_SIZE_LIMIT != 0;

  explicit FileSizeLimit(unsigned long bytes) {
#if HOLDVANE_HAS_FILE_SIZE_LIMIT
    previousSignal_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limit = previous_;
    limit.rlim_cur = bytes;
    active_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
#else
    (void)bytes;
#endif
  }
  ~FileSizeLimit() {
#if HOLDVANE_HAS_FILE_SIZE_LIMIT
    if (active_) setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousSignal_);
#endif
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  bool Active() const { return active_; }

 private:
  bool active_ = false;
#if HOLDVANE_HAS_FILE_SIZE_LIMIT
  rlimit previous_{};
  void (*previousSignal_)(int) = SIG_DFL;
#endif
};
