#pragma once

#include <string>

// Keeps a second running program off a folder while this one writes there: an exclusive
// lock on an open file in the folder. The system drops the lock when the file is closed or
// the process ends in any way, so a crash never leaves a folder locked.
class FolderLock {
 public:
  static constexpr const char* kFileName = ".lock";
  // False where there is nothing to lock against (a browser page owns its storage alone):
  // there Acquire always holds.
#if defined(__EMSCRIPTEN__)
  static constexpr bool kExclusive = false;
#else
  static constexpr bool kExclusive = true;
#endif

  enum class Outcome {
    Held,    // this object holds the folder
    InUse,   // another program (or another FolderLock) holds it
    Failed,  // the folder's file system gives no lock; error says why
  };

  FolderLock() = default;
  ~FolderLock() { Release(); }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Takes the folder without waiting. On InUse and Failed, error holds a one-line reason.
  Outcome Acquire(const std::string& folder, std::string& error);
  void Release();
  bool IsHeld() const { return held_; }

 private:
  int fd_ = -1;
  bool held_ = false;
};
