#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Whole-file access. Writes are atomic: the bytes go to a temporary file of a name no other
// writer uses, beside the target, are flushed to the disk, then renamed over the target and
// the folder is synced, so a crash, a failed write or a second writer at the same moment
// leaves either the previous file or the new one, never a mix. A write through a symbolic
// link replaces the link's target (the temporary sits beside the target), so the link stays;
// only regular files are ever replaced or read: a device, a FIFO or a folder is refused.
class FileAccess {
 public:
  // The largest file ReadText takes unless the caller names a smaller limit.
  static constexpr std::size_t kMaxTextBytes = std::size_t{64} << 20;

  enum class ReadOutcome { Read, Failed, TooLarge };

  // Reads the whole file into text. Failed (with a one-line reason) when it is missing,
  // unreadable or not a regular file (a FIFO would hold the reader), TooLarge when it holds
  // more than maxBytes (found without reading more than maxBytes + 1 of it); text is then
  // left empty.
  static ReadOutcome ReadFile(const std::string& path, std::size_t maxBytes, std::string& text, std::string& error);
  static bool ReadText(const std::string& path, std::string& text, std::string& error,
                       std::size_t maxBytes = kMaxTextBytes);
  // Replaces path (or the file its links lead to) with the bytes. False with a one-line reason,
  // the previous file then as it was; false too when path is not a regular file or a new one.
  static bool WriteAtomic(const std::string& path, const void* data, std::size_t size, std::string& error);
  static bool WriteTextAtomic(const std::string& path, const std::string& text, std::string& error);
  static bool Exists(const std::string& path);
  static bool IsFolder(const std::string& path);
  // True when anything at all (a file, a folder, a device...) is at the path.
  static bool Occupied(const std::string& path);
  // The folder part of path; "." when it names none.
  static std::string FolderOf(const std::string& path);
  // Removes a file; a file that is not there is not an error.
  static bool Remove(const std::string& path, std::string& error);
  // Renames a file aside (path + suffix), replacing anything already there.
  static bool MoveAside(const std::string& path, const std::string& newPath, std::string& error);
  // Removes the temporary files that writers stopped mid-write (a crash, a power cut) left
  // in the folder, and only those; the number removed. Call it only while no other program
  // can be writing there (with the folder's FolderLock held).
  static int RemoveLeftoverTemporaries(const std::string& folder);
  // Creates the folder (and its parents) and proves that files can be written in it.
  static bool EnsureWritableFolder(const std::string& folder, std::string& error);
  // The names in the folder, sorted: its sub-folders (folders true) or its regular files.
  // Empty when the folder is missing or cannot be read.
  static std::vector<std::string> List(const std::string& folder, bool folders);
  // The regular files in the folder and its sub-folders (links to folders not followed), as
  // paths relative to it with '/' between names, sorted. Empty when it cannot be read.
  static std::vector<std::string> ListBelow(const std::string& folder);
  // folder + "/" + name, without doubling a trailing separator.
  static std::string Join(const std::string& folder, const std::string& name);

  // Called after every successful write, removal or rename; the browser build sets it to
  // copy its in-memory files to the page's persistent storage. Null: nothing to do.
  static inline void (*afterChange)() = nullptr;
};
