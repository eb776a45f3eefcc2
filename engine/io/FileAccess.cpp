#include "engine/io/FileAccess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string Reason(int code) { return std::strerror(code); }

// Whole multiples are shown in MiB: 67108864 gives "64 MiB", while 1500 gives "1500 bytes".
std::string MiB(std::size_t bytes) {
  if (bytes % (std::size_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  return std::to_string(bytes) + " bytes";
}

// A name beside path that no other writer picks: this process's id, a per-process count and
// the clock. The file is created exclusively, so even a clash cannot share a file.
std::string TemporaryName(const std::string& path) {
  // Atomic, so two threads naming a file at the same tick still get different counts.
  static std::atomic<unsigned long> counter{0};
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  return path + ".tmp-" + std::to_string(static_cast<long>(getpid())) + "-" + std::to_string(counter++) + "-" +
         std::to_string(static_cast<unsigned long long>(ticks) % 1000000007ULL);
}

// Whether name is one TemporaryName makes: "<file>.tmp-<digits>-<digits>-<digits>".
bool IsTemporaryName(const std::string& name) {
  // The last marker counts, so a target whose own name holds ".tmp-" is still judged by its
  // ending. For "a.json.tmp-12-0-34" the scan starts at the 12 and finds three numbers. A marker
  // at position 0 has no file name before it and is refused.
  const std::size_t at = name.rfind(".tmp-");
  if (at == std::string::npos || at == 0) return false;
  int numbers = 0;
  bool inNumber = false;
  for (std::size_t i = at + 5; i < name.size(); ++i) {
    const char c = name[i];
    if (c >= '0' && c <= '9') {
      if (!inNumber) ++numbers;
      inNumber = true;
    } else if (c == '-' && inNumber) {
      inNumber = false;
    } else {
      // A letter, or a dash with no digit before it as in "12--34", rules the name out.
      return false;
    }
  }
  // A trailing dash leaves inNumber false, so "a.tmp-1-2-3-" fails although it holds three
  // numbers.
  return numbers == 3 && inNumber;
}

// What a file of the mode is, for a message: "a device", "a FIFO", "a folder".
std::string KindName(mode_t mode) {
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// The file a write to path lands in: path itself, or the end of its chain of symbolic links
// (so a link the player made to a synced folder stays a link and its target is updated).
// False with a one-line reason when that is anything but a regular file or a file still to
// be made: a device, a FIFO or a folder is never replaced.
bool WriteTarget(const std::string& path, std::string& target, std::string& error) {
  constexpr int kMaxLinks = 40;
  fs::path at(path);
  for (int links = 0; links <= kMaxLinks; ++links) {
    struct stat info {};
    if (::lstat(at.c_str(), &info) != 0) {
      if (errno != ENOENT) {
        error = "cannot write " + path + ": " + Reason(errno);
        return false;
      }
      target = at.string();  // a new file (or the missing target of a link)
      return true;
    }
    if (S_ISLNK(info.st_mode)) {
      std::error_code ec;
      const fs::path next = fs::read_symlink(at, ec);
      if (ec) {
        error = "cannot write " + path + ": cannot read the link " + at.string() + ": " + ec.message();
        return false;
      }
      at = next.is_absolute() ? next : at.parent_path() / next;
      continue;
    }
    if (!S_ISREG(info.st_mode)) {
      const std::string where = at.string() == path ? path : path + " (a link to " + at.string() + ")";
      error =
          "cannot write " + where + ": it is " + KindName(info.st_mode) + ", not a regular file, and is left as it is";
      return false;
    }
    target = at.string();
    return true;
  }
  error = "cannot write " + path + ": more than " + std::to_string(kMaxLinks) + " links in a row";
  return false;
}

// Creates a fresh file beside path; -1 with errno set when it cannot.
int CreateTemporary(const std::string& path, std::string& temporary) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    temporary = TemporaryName(path);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // Only a name clash is worth another try; an error such as a missing folder would just repeat.
    // errno is left for the caller's message.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Writes every byte, resuming after interruptions and short writes; false with errno set.
bool WriteAll(int fd, const void* data, std::size_t size) {
  const char* at = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t wrote = ::write(fd, at, size);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // Without progress the loop would never end, so this becomes an error with an errno the caller
    // can report.
    if (wrote == 0) {
      errno = EIO;
      return false;
    }
    at += wrote;
    size -= static_cast<std::size_t>(wrote);
  }
  return true;
}

// Makes a rename in the folder survive a crash. A file system that cannot sync folders
// (EINVAL and the like) keeps its renames anyway; only a real failure is reported.
bool SyncFolder(const std::string& path, std::string& error) {
#if defined(__EMSCRIPTEN__)
  (void)path;
  (void)error;
  return true;
#else
  const fs::path parent = fs::path(path).parent_path();
  // A bare file name has no parent part, so "save.json" syncs the current folder.
  const std::string folder = parent.empty() ? std::string(".") : parent.string();
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == EACCES) return true;  // a folder one may write in but not list
    error = "cannot sync the folder " + folder + ": " + Reason(errno);
    return false;
  }
  const bool synced = ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP || errno == EROFS;
  // Saved before close, which may overwrite errno.
  const int code = errno;
  ::close(fd);
  if (!synced) {
    error = "cannot sync the folder " + folder + ": " + Reason(code);
    return false;
  }
  return true;
#endif
}

}  // namespace

FileAccess::ReadOutcome FileAccess::ReadFile(const std::string& path, std::size_t maxBytes, std::string& text,
                                             std::string& error) {
  text.clear();
  // A FIFO or a device would hold the reader for as long as it likes (or forever).
  if (struct stat info{}; ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    error = "cannot read " + path + ": it is " + KindName(info.st_mode) + ", not a regular file";
    return ReadOutcome::Failed;
  }
  const std::string tooLargeError = "cannot read " + path + ": larger than " + MiB(maxBytes);
  std::error_code sizeError;
  if (const auto size = fs::file_size(path, sizeError); !sizeError && size > maxBytes) {
    error = tooLargeError;
    return ReadOutcome::TooLarge;
  }
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    error = "cannot open " + path + ": " + Reason(errno);
    return ReadOutcome::Failed;
  }
  std::string result;
  char buffer[16384];
  std::size_t got = 0;
  bool tooLarge = false;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    if (result.size() + got > maxBytes) {
      tooLarge = true;
      break;
    }
    result.append(buffer, got);
  }
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (tooLarge) {
    error = tooLargeError;
    return ReadOutcome::TooLarge;
  }
  if (failed) {
    error = "cannot read " + path;
    return ReadOutcome::Failed;
  }
  text = std::move(result);
  return ReadOutcome::Read;
}

bool FileAccess::ReadText(const std::string& path, std::string& text, std::string& error, std::size_t maxBytes) {
  return ReadFile(path, maxBytes, text, error) == ReadOutcome::Read;
}

bool FileAccess::WriteAtomic(const std::string& linkOrPath, const void* data, std::size_t size, std::string& error) {
  std::string path;
  if (!WriteTarget(linkOrPath, path, error)) return false;
  std::string temporary;
  const int fd = CreateTemporary(path, temporary);
  if (fd < 0) {
    error = "cannot write " + temporary + ": " + Reason(errno);
    return false;
  }
  int code = 0;
  if (!WriteAll(fd, data, size) || ::fsync(fd) != 0) code = errno;
  // A failed close can be the first report of a failed write (quotas, network folders).
  if (::close(fd) != 0 && code == 0) code = errno;
  if (code != 0) {
    error = "cannot write " + temporary + ": " + Reason(code);
    ::unlink(temporary.c_str());
    return false;
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    error = "cannot replace " + path + ": " + Reason(errno);
    ::unlink(temporary.c_str());
    return false;
  }
  if (!SyncFolder(path, error)) return false;
  if (afterChange != nullptr) afterChange();
  return true;
}

bool FileAccess::WriteTextAtomic(const std::string& path, const std::string& text, std::string& error) {
  return WriteAtomic(path, text.data(), text.size(), error);
}

// False for a folder, and also when the path cannot be examined, since the error code is dropped.
bool FileAccess::Exists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool FileAccess::IsFolder(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

bool FileAccess::Occupied(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

std::vector<std::string> FileAccess::ListBelow(const std::string& folder) {
  std::vector<std::string> paths;
  std::error_code ec;
  const fs::path root(folder);
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kind;
    if (!it->is_regular_file(kind)) continue;
    std::string relative = fs::relative(it->path(), root, kind).generic_string();
    if (!kind) paths.push_back(std::move(relative));
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

std::string FileAccess::FolderOf(const std::string& path) {
  const fs::path file(path);
  return file.has_parent_path() ? file.parent_path().string() : std::string(".");
}

bool FileAccess::Remove(const std::string& path, std::string& error) {
  std::error_code ec;
  // For a missing file ec stays clear, so the call succeeds and the hook still runs.
  fs::remove(path, ec);
  if (ec) {
    error = "cannot remove " + path + ": " + ec.message();
    return false;
  }
  if (afterChange != nullptr) afterChange();
  return true;
}

bool FileAccess::MoveAside(const std::string& path, const std::string& newPath, std::string& error) {
  std::error_code ec;
  fs::rename(path, newPath, ec);
  if (ec) {
    error = "cannot rename " + path + " to " + newPath + ": " + ec.message();
    return false;
  }
  if (afterChange != nullptr) afterChange();
  return true;
}

int FileAccess::RemoveLeftoverTemporaries(const std::string& folder) {
  int removed = 0;
  std::error_code ec;
  // Looks at this folder only, not its sub-folders. An error while listing ends the loop with the
  // count so far; a file that cannot be removed is passed over.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kindError;
    if (!it->is_regular_file(kindError) || !IsTemporaryName(it->path().filename().string())) continue;
    std::error_code removeError;
    if (fs::remove(it->path(), removeError)) ++removed;
  }
  return removed;
}

bool FileAccess::EnsureWritableFolder(const std::string& folder, std::string& error) {
  if (folder.empty()) {
    error = "no data folder given";
    return false;
  }
  std::error_code ec;
  if (fs::exists(folder, ec)) {
    if (!fs::is_directory(folder, ec)) {
      error = folder + " is not a folder";
      return false;
    }
  } else {
    fs::create_directories(folder, ec);
    if (ec) {
      error = "cannot create " + folder + ": " + ec.message();
      return false;
    }
  }
  // The probe has a name of its own, so two programs checking one folder never share it.
  std::string probe;
  // The name comes out like ".write-test.tmp-12-0-34", so a probe left by a crash is one
  // RemoveLeftoverTemporaries recognises.
  const int fd = CreateTemporary(Join(folder, ".write-test"), probe);
  if (fd < 0) {
    error = "cannot write in " + folder + ": " + Reason(errno);
    return false;
  }
  int code = 0;
  if (!WriteAll(fd, "ok", 2) || ::fsync(fd) != 0) code = errno;
  if (::close(fd) != 0 && code == 0) code = errno;
  ::unlink(probe.c_str());
  if (code != 0) {
    error = "cannot write in " + folder + ": " + Reason(code);
    return false;
  }
  return true;
}

std::string FileAccess::Join(const std::string& folder, const std::string& name) {
  // An empty folder gives the bare name, which is relative to the current folder.
  if (folder.empty()) return name;
  const char last = folder.back();
  if (last == '/' || last == '\\') return folder + name;
  return folder + "/" + name;
}

std::vector<std::string> FileAccess::List(const std::string& folder, bool folders) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kind;
    if (folders ? it->is_directory(kind) : it->is_regular_file(kind)) names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}
