#pragma once

#include <cstddef>
#include <string>

// A file written as it goes (a log, a replay), for what cannot wait to be written whole:
// each Write reaches the operating system at once, so a crash of the program keeps every
// byte written before it. Like FileAccess's writes it only ever writes a regular file (or a
// new one, through links too): a device, a FIFO or a folder is refused and left as it is.
class StreamFile {
 public:
  StreamFile() = default;
  ~StreamFile();
  StreamFile(const StreamFile&) = delete;
  StreamFile& operator=(const StreamFile&) = delete;

  // Creates the file, or empties the one there. False with a one-line reason.
  bool Open(const std::string& path, std::string& error);
  bool IsOpen() const { return fd_ >= 0; }
  // Appends every byte; false with a one-line reason (the file stays open; what was
  // written before stays written).
  bool Write(const void* data, std::size_t size, std::string& error);
  // Bytes written since Open.
  std::size_t Size() const { return size_; }
  void Close();

 private:
  int fd_ = -1;
  std::size_t size_ = 0;
  std::string path_;
};
