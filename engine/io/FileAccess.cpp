#include "engine/io/FileAccess.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

std::string Reason() { return std::strerror(errno); }

// Pushes written data past the operating system's cache, so a rename never exposes a file
// whose contents are still only in memory.
bool SyncToDisk(std::FILE* file) {
  if (std::fflush(file) != 0) return false;
#if defined(_WIN32)
  return _commit(_fileno(file)) == 0;
#else
  return fsync(fileno(file)) == 0;
#endif
}

}  // namespace

bool FileAccess::ReadText(const std::string& path, std::string& text, std::string& error) {
  text.clear();
  const std::string tooLargeError =
      "cannot read " + path + ": larger than " + std::to_string(kMaxTextBytes >> 20) + " MiB";
  std::error_code sizeError;
  if (const auto size = fs::file_size(path, sizeError); !sizeError && size > kMaxTextBytes) {
    error = tooLargeError;
    return false;
  }
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    error = "cannot open " + path + ": " + Reason();
    return false;
  }
  std::string result;
  char buffer[16384];
  std::size_t got = 0;
  bool tooLarge = false;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    if (result.size() + got > kMaxTextBytes) {
      tooLarge = true;
      break;
    }
    result.append(buffer, got);
  }
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (tooLarge) {
    error = tooLargeError;
    return false;
  }
  if (failed) {
    error = "cannot read " + path;
    return false;
  }
  text = std::move(result);
  return true;
}

bool FileAccess::WriteTextAtomic(const std::string& path, const std::string& text, std::string& error) {
  const std::string temporary = path + ".tmp";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) {
    error = "cannot write " + temporary + ": " + Reason();
    return false;
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  const bool synced = written && SyncToDisk(file);
  const std::string reason = (written && synced) ? std::string() : Reason();
  const bool closed = std::fclose(file) == 0;
  if (!written || !synced || !closed) {
    error = "cannot write " + temporary + ": " + (reason.empty() ? Reason() : reason);
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return false;
  }
  std::error_code ec;
  fs::rename(temporary, path, ec);
  if (ec) {
    error = "cannot replace " + path + ": " + ec.message();
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return false;
  }
  return true;
}

bool FileAccess::Exists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool FileAccess::Remove(const std::string& path, std::string& error) {
  std::error_code ec;
  fs::remove(path, ec);
  if (ec) {
    error = "cannot remove " + path + ": " + ec.message();
    return false;
  }
  return true;
}

bool FileAccess::MoveAside(const std::string& path, const std::string& newPath, std::string& error) {
  std::error_code ec;
  fs::rename(path, newPath, ec);
  if (ec) {
    error = "cannot rename " + path + " to " + newPath + ": " + ec.message();
    return false;
  }
  return true;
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
  const std::string probe = Join(folder, ".write-test");
  std::string writeError;
  if (!WriteTextAtomic(probe, "ok", writeError)) {
    error = "cannot write in " + folder + ": " + writeError;
    return false;
  }
  fs::remove(probe, ec);
  return true;
}

std::string FileAccess::Join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  const char last = folder.back();
  if (last == '/' || last == '\\') return folder + name;
  return folder + "/" + name;
}
