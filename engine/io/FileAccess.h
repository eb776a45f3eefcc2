#pragma once

#include <cstddef>
#include <string>

// Whole-file text access. Writes are atomic: the text goes to a temporary file beside the
// target, is flushed to the disk, then renamed over the target, so a crash or a failed
// write leaves the previous file as it was.
class FileAccess {
 public:
  // The largest file ReadText takes; every text the program reads is far smaller.
  static constexpr std::size_t kMaxTextBytes = std::size_t{64} << 20;

  // Reads the whole file into text. False (with a one-line reason) when it is missing,
  // unreadable or larger than kMaxTextBytes; text is then left empty.
  static bool ReadText(const std::string& path, std::string& text, std::string& error);
  static bool WriteTextAtomic(const std::string& path, const std::string& text, std::string& error);
  static bool Exists(const std::string& path);
  // Removes a file; a file that is not there is not an error.
  static bool Remove(const std::string& path, std::string& error);
  // Renames a file aside (path + suffix), replacing anything already there.
  static bool MoveAside(const std::string& path, const std::string& newPath, std::string& error);
  // Creates the folder (and its parents) and proves that files can be written in it.
  static bool EnsureWritableFolder(const std::string& folder, std::string& error);
  // folder + "/" + name, without doubling a trailing separator.
  static std::string Join(const std::string& folder, const std::string& name);
};
