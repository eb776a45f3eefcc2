/*
 * Opens a regular file for writing and passes each block of bytes straight to the system. Open
 * tests the kind of file, opens it untouched, tests again and only then empties it and stores the
 * descriptor. Write and Close work on that descriptor, and -1 in it means closed.
 */
#include "engine/io/StreamFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {
std::string KindOf(mode_t mode) {
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}
}  // namespace

StreamFile::~StreamFile() { Close(); }

bool StreamFile::Open(const std::string& path, std::string& error) {
  Close();
  // Judged before opening (opening a FIFO could wait for a reader, emptying a device could
  // harm it), and again on what was opened, in case the path changed in between.
  if (struct stat info{}; ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    error = "cannot write " + path + ": it is " + KindOf(info.st_mode) + ", not a regular file, and is left as it is";
    return false;
  }
  // O_TRUNC is left out so nothing is emptied before the second test; with O_NONBLOCK a FIFO
  // without a reader makes open fail instead of wait.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    error = "cannot write " + path + ": it is " + KindOf(info.st_mode) + ", not a regular file, and is left as it is";
    ::close(fd);
    return false;
  }
  // Empties the file now that its kind is known, and clears O_NONBLOCK, needed only for the open.
  if (::ftruncate(fd, 0) != 0 || ::fcntl(fd, F_SETFL, 0) != 0) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    ::close(fd);
    return false;
  }
  fd_ = fd;
  size_ = 0;
  path_ = path;
  return true;
}

bool StreamFile::Write(const void* data, std::size_t size, std::string& error) {
  if (fd_ < 0) {
    error = "the file is not open";
    return false;
  }
  const char* at = static_cast<const char*>(data);
  // One write may take fewer bytes than asked: of 10, if 4 go out, at moves on by 4 and 6 remain.
  // size_ also counts what went out before a failure.
  while (size > 0) {
    const ssize_t wrote = ::write(fd_, at, size);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      error = "cannot write " + path_ + ": " + std::strerror(wrote < 0 ? errno : EIO);
      return false;
    }
    at += wrote;
    size -= static_cast<std::size_t>(wrote);
    size_ += static_cast<std::size_t>(wrote);
  }
  return true;
}

void StreamFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}
