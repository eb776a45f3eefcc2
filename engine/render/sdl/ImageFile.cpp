/*
 * Moves RGBA pictures between memory and image files. SavePng wraps the caller's pixels in an SDL
 * surface, lets SDL_image encode them through a stream whose callbacks grow a MemorySink, and
 * hands the finished bytes to FileAccess. Load goes the other way: decode, convert to RGBA byte
 * order, copy into a tightly packed buffer. Both report failure by returning false with the reason
 * in error.
 */
#include "engine/render/ImageFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <new>
#include <string>

#include "engine/io/FileAccess.h"

namespace {

// An SDL stream that collects what is written to it in memory.
struct MemorySink {
  std::string bytes;
  std::size_t at = 0;
};

MemorySink& SinkOf(SDL_RWops* stream) { return *static_cast<MemorySink*>(stream->hidden.unknown.data1); }

Sint64 SinkSize(SDL_RWops* stream) { return static_cast<Sint64>(SinkOf(stream).bytes.size()); }

Sint64 SinkSeek(SDL_RWops* stream, Sint64 offset, int whence) {
  MemorySink& sink = SinkOf(stream);
  Sint64 base = 0;
  if (whence == RW_SEEK_CUR) base = static_cast<Sint64>(sink.at);
  if (whence == RW_SEEK_END) base = static_cast<Sint64>(sink.bytes.size());
  // Only a negative position is refused; SDL_SetError returns -1, which is the failure value of a
  // seek. A position past the end is allowed.
  if (base + offset < 0) return SDL_SetError("seek before the start of the picture");
  sink.at = static_cast<std::size_t>(base + offset);
  return static_cast<Sint64>(sink.at);
}

// The stream is write-only: a read reports no objects.
size_t SinkRead(SDL_RWops*, void*, size_t, size_t) { return 0; }

size_t SinkWrite(SDL_RWops* stream, const void* data, size_t size, size_t count) {
  MemorySink& sink = SinkOf(stream);
  const std::size_t length = size * count;
  if (length == 0) return count;
  // No exception may cross the image library's C code: a picture with no memory fails.
  try {
    // Grows only when the write passes the end, so overwriting earlier bytes keeps the size. With
    // 8 bytes held and the position at 10, writing 4 makes 14, and the skipped bytes 8 and 9 are
    // zero.
    if (sink.bytes.size() < sink.at + length) sink.bytes.resize(sink.at + length);
  } catch (const std::bad_alloc&) {
    SDL_OutOfMemory();
    return 0;
  }
  std::memcpy(sink.bytes.data() + sink.at, data, length);
  sink.at += length;
  return count;
}

// Frees the stream alone; the sink belongs to SavePng and still holds the bytes after the close.
int SinkClose(SDL_RWops* stream) {
  SDL_FreeRW(stream);
  return 0;
}

}  // namespace

bool ImageFile::SavePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height,
                        std::string& error) {
  if (width <= 0 || height <= 0 ||
      rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    error = "no pixels to write";
    return false;
  }
  // The surface borrows the pixels without copying, so rgba must outlive it; the cast only
  // satisfies SDL's signature, as encoding just reads them.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width, height, 32,
                                                            width * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) {
    error = SDL_GetError();
    return false;
  }
  // The picture is encoded in memory, then written like every other file: through a
  // temporary file, every write checked, renamed into place only when it is whole.
  MemorySink sink;
  SDL_RWops* stream = SDL_AllocRW();
  if (stream == nullptr) {
    SDL_FreeSurface(surface);
    error = SDL_GetError();
    return false;
  }
  stream->type = SDL_RWOPS_UNKNOWN;
  stream->size = SinkSize;
  stream->seek = SinkSeek;
  stream->read = SinkRead;
  stream->write = SinkWrite;
  stream->close = SinkClose;
  stream->hidden.unknown.data1 = &sink;
  // The final 1 makes SDL_image close the stream, which ends in SinkClose.
  const int result = IMG_SavePNG_RW(surface, stream, 1);
  SDL_FreeSurface(surface);
  if (result != 0 || sink.bytes.empty()) {
    error = "cannot make the picture for " + path + ": " + IMG_GetError();
    return false;
  }
  return FileAccess::WriteAtomic(path, sink.bytes.data(), sink.bytes.size(), error);
}

bool ImageFile::Load(const std::string& path, std::vector<std::uint8_t>& rgba, int& width, int& height,
                     std::string& error) {
  SDL_Surface* raw = IMG_Load(path.c_str());
  if (raw == nullptr) {
    error = "cannot read " + path + ": " + IMG_GetError();
    return false;
  }
  SDL_Surface* surface = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (surface == nullptr) {
    error = SDL_GetError();
    return false;
  }
  width = surface->w;
  height = surface->h;
  rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  SDL_LockSurface(surface);
  // Rows are copied one by one since the surface's pitch may exceed width × 4, while the result
  // has no padding.
  for (int y = 0; y < height; ++y) {
    std::memcpy(rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4,
                static_cast<const std::uint8_t*>(surface->pixels) + static_cast<std::size_t>(y) * surface->pitch,
                static_cast<std::size_t>(width) * 4);
  }
  SDL_UnlockSurface(surface);
  SDL_FreeSurface(surface);
  return true;
}
