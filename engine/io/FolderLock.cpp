/*
 * Takes and drops an exclusive flock on a folder through one open descriptor; a browser build only
 * records the hold.
 */
#include "engine/io/FolderLock.h"

#include <fcntl.h>
#include <unistd.h>

#if !defined(__EMSCRIPTEN__)
#include <sys/file.h>
#endif

#include <cerrno>
#include <cstring>

FolderLock::Outcome FolderLock::Acquire(const std::string& folder, std::string& error) {
  // An object holds one folder at a time; a handle left open from before would make a new lock on
  // the same folder report InUse.
  Release();
#if defined(__EMSCRIPTEN__)
  // A browser page owns its storage alone.
  (void)folder;
  (void)error;
  held_ = true;
  return Outcome::Held;
#else
  fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) {
    error = "cannot open the folder " + folder + " to lock it: " + std::strerror(errno);
    return Outcome::Failed;
  }
  int result = 0;
  do {
    result = ::flock(fd_, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result == 0) {
    held_ = true;
    return Outcome::Held;
  }
  // Saved before close, which may change errno, since the outcome is chosen from it.
  const int code = errno;
  ::close(fd_);
  fd_ = -1;
  if (code == EWOULDBLOCK) {
    error = "the data folder " + folder + " is in use by another running copy of the program";
    return Outcome::InUse;
  }
  error = "cannot lock the folder " + folder + ": " + std::strerror(code);
  return Outcome::Failed;
#endif
}

void FolderLock::Release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  held_ = false;
}
