#pragma once

#include <string>

// Keeps a second running program off a folder while this one writes there: an exclusive
// lock on the folder itself, held through an open handle of it. Nothing inside the folder
// can be deleted or replaced to get past it (a lock on a file in the folder could be, by
// deleting the file), and the system drops it when the handle is closed or the process ends
// in any way, so a crash never leaves a folder locked.
class FolderLock {
 public:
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
    Failed,  // the folder cannot be opened or its file system gives no lock; error says why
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
