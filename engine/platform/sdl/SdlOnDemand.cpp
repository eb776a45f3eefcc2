// SDL and SDL_image opened the first time the program needs them (a window, a sound device,
// a picture), so a headless run starts without mapping and relocating them and the
// seventy-odd libraries they bring. Each function the engine calls is defined here and
// forwards to the library's own, looked up on its first call. SDL_ttf is linked in whole and
// measures text with FreeType alone. The SDL functions that it calls for that (memory,
// strings, reading from memory, errors) and that the start-up calls (the preference folder,
// the preferred languages) are answered here without SDL, as SDL answers them on Linux
// (tests/engine/platform/SdlOnDemandTest.cpp compares them with SDL's own); the rest of
// SDL_ttf's calls (its surfaces, for drawing) forward too.
#if HOLDVANE_SDL_ON_DEMAND

// The definitions below are SDL's functions themselves, never its analysis stand-ins.
#define SDL_DISABLE_ANALYZE_MACROS 1
#include <SDL.h>
#include <SDL_image.h>
#include <dlfcn.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
// Chooses the handle that Resolve searches. Asking for Image opens Core as well, so SDL is ready
// before SDL_image is.
enum class Library { Core, Image };

// A library the program cannot run without: a clear message and the end of the run, as the
// system's loader gave when the program was linked against it.
[[noreturn]] void Missing(const char* what) {
  // dlerror gives the latest dl failure of this thread and clears it, so it is read before
  // anything else here. It is null when no dl call has failed, hence the fallback text.
  const char* reason = dlerror();
  std::fprintf(stderr, "holdvane: %s (%s)\n", what, reason != nullptr ? reason : "not found");
  // _Exit skips atexit handlers and static destructors. This can run inside the initialiser of a
  // function-local static, with the program only half started, so nothing else is given a chance
  // to call SDL.
  std::_Exit(1);
}

// The message of the last error set without SDL (before it was opened).
thread_local char ownError[1024];

// RTLD_NOW binds the library's symbols at once, so an incomplete installation fails here and not
// in the middle of a frame. RTLD_GLOBAL offers its symbols to libraries opened later, SDL_image
// among them.
void* OpenCore() {
  void* handle = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_GLOBAL);
  if (handle == nullptr) Missing("SDL 2 (libSDL2-2.0.so.0) cannot be opened");
  return handle;
}

// Set once SDL is open (read by any thread that sets or reads an error).
std::atomic<bool> coreOpen{false};

// The static's initialiser runs once; threads that arrive meanwhile wait for it. The handle is
// never closed, which keeps the function pointers stored by the forwarding calls valid until the
// program ends.
void* CoreHandle() {
  static void* const handle = [] {
    void* h = OpenCore();
    // From here on, other threads send their errors to SDL; their lookup waits in CoreHandle until
    // this initialiser is done.
    coreOpen = true;
    // An error set before SDL was open is still the last one.
    if (ownError[0] != '\0') {
      using SetError = int (*)(const char*, ...);
      // Calls the library's function directly. This file's SDL_SetError would see coreOpen, look
      // the name up and enter CoreHandle again while its static is still being initialised, which
      // the language forbids. The "%s" keeps a percent sign in the stored message from being read
      // as a format. ownError belongs to a thread, so the message passed on is that of the thread
      // that opens SDL.
      reinterpret_cast<SetError>(dlsym(h, "SDL_SetError"))("%s", ownError);
    }
    return h;
  }();
  return handle;
}

// CoreHandle comes first because SDL_image needs SDL and would bring it in by itself. coreOpen
// would then stay false, and SDL_GetError would answer from ownError while SDL_image's failures
// are recorded in SDL.
void* ImageHandle() {
  static void* const handle = [] {
    CoreHandle();
    void* h = dlopen("libSDL2_image-2.0.so.0", RTLD_NOW | RTLD_GLOBAL);
    if (h == nullptr) Missing("SDL_image 2 (libSDL2_image-2.0.so.0) cannot be opened");
    return h;
  }();
  return handle;
}

// Never returns null: a missing name ends the run, so callers use the result unchecked.
void* Resolve(Library library, const char* name) {
  void* handle = library == Library::Core ? CoreHandle() : ImageHandle();
  // Searching through the library's handle finds the library's function. The definition of the
  // same name in this file is not considered, so a forwarding call cannot end up calling itself.
  void* function = dlsym(handle, name);
  if (function == nullptr) Missing(name);
  return function;
}

template <class F>
F Lookup(Library library, const char* name) {
  // F must be the exact pointer type of the named function; the cast from void* checks nothing.
  // POSIX allows this conversion for what dlsym returns.
  return reinterpret_cast<F>(Resolve(library, name));
}

// Reading from a block of memory, as SDL_RWFromConstMem's stream does.
Sint64 SDLCALL MemorySize(SDL_RWops* context) {
  // stop points one past the last byte, so the difference is the whole size, wherever the reading
  // position is.
  return static_cast<Sint64>(context->hidden.mem.stop - context->hidden.mem.base);
}

// Returns the new offset from the start, or -1 with an error for an unknown whence, in which case
// the position stays as it was. SDL_RWtell relies on a move of 0 from RW_SEEK_CUR reporting the
// position.
Sint64 SDLCALL MemorySeek(SDL_RWops* context, Sint64 offset, int whence) {
  Uint8* position = nullptr;
  switch (whence) {
    case RW_SEEK_SET:
      position = context->hidden.mem.base + offset;
      break;
    case RW_SEEK_CUR:
      position = context->hidden.mem.here + offset;
      break;
    case RW_SEEK_END:
      position = context->hidden.mem.stop + offset;
      break;
    default:
      return SDL_SetError("Unknown value for 'whence'");
  }
  // A target outside the block is moved to its nearest end and is no error. In a block of 10 bytes
  // read up to 4, a seek of +20 from the current position aims at 24, stops at 10 and returns 10.
  if (position < context->hidden.mem.base) position = context->hidden.mem.base;
  if (position > context->hidden.mem.stop) position = context->hidden.mem.stop;
  context->hidden.mem.here = position;
  return static_cast<Sint64>(context->hidden.mem.here - context->hidden.mem.base);
}

// Counts in whole items but copies bytes. With 10 bytes left, size 4 and count 3, the total of 12
// is cut to 10; all 10 are copied and passed over, and the result is 2. The last two bytes are in
// the caller's buffer although the count leaves them out.
size_t SDLCALL MemoryRead(SDL_RWops* context, void* pointer, size_t size, size_t count) {
  size_t total = size * count;
  // The division detects a product that wrapped around size_t. Both zero tests come before it:
  // count is its divisor, and size divides in the return below.
  if (count == 0 || size == 0 || total / count != size) return 0;
  const auto available = static_cast<size_t>(context->hidden.mem.stop - context->hidden.mem.here);
  if (total > available) total = available;
  std::memcpy(pointer, context->hidden.mem.here, total);
  context->hidden.mem.here += total;
  return total / size;
}

// Zero items written is how a stream reports a failed write; the reason is left in the error
// message.
size_t SDLCALL MemoryWriteConst(SDL_RWops* /*context*/, const void* /*pointer*/, size_t /*size*/, size_t /*count*/) {
  SDL_SetError("Can't write to read-only memory");
  return 0;
}

// Frees the stream's own record only. The bytes belong to whoever called SDL_RWFromConstMem. A
// null stream is accepted.
int SDLCALL MemoryClose(SDL_RWops* context) {
  if (context != nullptr) SDL_FreeRW(context);
  return 0;
}
}  // namespace

extern "C" {

// Forwarded: looked up once, on the first call.
// NOLINTBEGIN(bugprone-macro-parentheses): types and parameter lists are pasted as they are.
#define HOLDVANE_SDL_CALL(library, result, name, parameters, arguments)            \
  result SDLCALL name parameters {                                                 \
    static const auto function = Lookup<decltype(&name)>(Library::library, #name); \
    return function arguments;                                                     \
  }
// Each entry defines SDL's own symbol, and SDL.h has already declared it with C linkage, so a
// parameter list that differs from the header's does not compile. The last list is less protected:
// two arguments of the same type in the wrong order, such as w and h, would compile and be passed
// on swapped. The pointer sits in a function-local static, so threads that make the first call
// together still look it up once. The first call to a Core entry may open SDL, and to an Image
// entry both libraries.
HOLDVANE_SDL_CALL(Image, SDL_Surface*, IMG_Load, (const char* file), (file))
HOLDVANE_SDL_CALL(Image, SDL_Surface*, IMG_LoadSizedSVG_RW, (SDL_RWops * src, int width, int height),
                  (src, width, height))
HOLDVANE_SDL_CALL(Image, int, IMG_SavePNG_RW, (SDL_Surface * surface, SDL_RWops* dst, int freedst),
                  (surface, dst, freedst))
HOLDVANE_SDL_CALL(Core, void, SDL_CloseAudioDevice, (SDL_AudioDeviceID dev), (dev))
HOLDVANE_SDL_CALL(Core, SDL_Surface*, SDL_ConvertSurfaceFormat, (SDL_Surface * src, Uint32 pixel_format, Uint32 flags),
                  (src, pixel_format, flags))
HOLDVANE_SDL_CALL(Core, SDL_Surface*, SDL_CreateRGBSurfaceWithFormat,
                  (Uint32 flags, int width, int height, int depth, Uint32 format),
                  (flags, width, height, depth, format))
HOLDVANE_SDL_CALL(Core, SDL_Surface*, SDL_CreateRGBSurfaceWithFormatFrom,
                  (void* pixels, int width, int height, int depth, int pitch, Uint32 format),
                  (pixels, width, height, depth, pitch, format))
HOLDVANE_SDL_CALL(Core, SDL_Renderer*, SDL_CreateRenderer, (SDL_Window * window, int index, Uint32 flags),
                  (window, index, flags))
HOLDVANE_SDL_CALL(Core, SDL_Renderer*, SDL_CreateSoftwareRenderer, (SDL_Surface * surface), (surface))
HOLDVANE_SDL_CALL(Core, SDL_Texture*, SDL_CreateTexture,
                  (SDL_Renderer * renderer, Uint32 format, int access, int w, int h), (renderer, format, access, w, h))
HOLDVANE_SDL_CALL(Core, SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags),
                  (title, x, y, w, h, flags))
HOLDVANE_SDL_CALL(Core, void, SDL_Delay, (Uint32 ms), (ms))
HOLDVANE_SDL_CALL(Core, void, SDL_DestroyRenderer, (SDL_Renderer * renderer), (renderer))
HOLDVANE_SDL_CALL(Core, void, SDL_DestroyTexture, (SDL_Texture * texture), (texture))
HOLDVANE_SDL_CALL(Core, void, SDL_DestroyWindow, (SDL_Window * window), (window))
HOLDVANE_SDL_CALL(Core, void, SDL_FreeSurface, (SDL_Surface * surface), (surface))
HOLDVANE_SDL_CALL(Core, SDL_Window*, SDL_GetKeyboardFocus, (void), ())
HOLDVANE_SDL_CALL(Core, SDL_Window*, SDL_GetMouseFocus, (void), ())
HOLDVANE_SDL_CALL(Core, Uint64, SDL_GetPerformanceCounter, (void), ())
HOLDVANE_SDL_CALL(Core, Uint64, SDL_GetPerformanceFrequency, (void), ())
HOLDVANE_SDL_CALL(Core, int, SDL_GetRendererInfo, (SDL_Renderer * renderer, SDL_RendererInfo* info), (renderer, info))
HOLDVANE_SDL_CALL(Core, int, SDL_GetRendererOutputSize, (SDL_Renderer * renderer, int* w, int* h), (renderer, w, h))
HOLDVANE_SDL_CALL(Core, Uint32, SDL_GetWindowFlags, (SDL_Window * window), (window))
HOLDVANE_SDL_CALL(Core, SDL_Window*, SDL_GetWindowFromID, (Uint32 id), (id))
HOLDVANE_SDL_CALL(Core, void, SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h))
HOLDVANE_SDL_CALL(Core, void, SDL_GetWindowSizeInPixels, (SDL_Window * window, int* w, int* h), (window, w, h))
HOLDVANE_SDL_CALL(Core, SDL_Surface*, SDL_GetWindowSurface, (SDL_Window * window), (window))
HOLDVANE_SDL_CALL(Core, int, SDL_InitSubSystem, (Uint32 flags), (flags))
HOLDVANE_SDL_CALL(Core, void, SDL_LockAudioDevice, (SDL_AudioDeviceID dev), (dev))
HOLDVANE_SDL_CALL(Core, int, SDL_LockSurface, (SDL_Surface * surface), (surface))
HOLDVANE_SDL_CALL(Core, SDL_AudioDeviceID, SDL_OpenAudioDevice,
                  (const char* device, int iscapture, const SDL_AudioSpec* desired, SDL_AudioSpec* obtained,
                   int allowed_changes),
                  (device, iscapture, desired, obtained, allowed_changes))
HOLDVANE_SDL_CALL(Core, void, SDL_PauseAudioDevice, (SDL_AudioDeviceID dev, int pause_on), (dev, pause_on))
HOLDVANE_SDL_CALL(Core, int, SDL_PollEvent, (SDL_Event * event), (event))
HOLDVANE_SDL_CALL(Core, int, SDL_QueryTexture, (SDL_Texture * texture, Uint32* format, int* access, int* w, int* h),
                  (texture, format, access, w, h))
HOLDVANE_SDL_CALL(Core, void, SDL_Quit, (void), ())
HOLDVANE_SDL_CALL(Core, void, SDL_QuitSubSystem, (Uint32 flags), (flags))
HOLDVANE_SDL_CALL(Core, SDL_RWops*, SDL_RWFromFile, (const char* file, const char* mode), (file, mode))
HOLDVANE_SDL_CALL(Core, int, SDL_RenderClear, (SDL_Renderer * renderer), (renderer))
HOLDVANE_SDL_CALL(Core, int, SDL_RenderCopy,
                  (SDL_Renderer * renderer, SDL_Texture* texture, const SDL_Rect* srcrect, const SDL_Rect* dstrect),
                  (renderer, texture, srcrect, dstrect))
HOLDVANE_SDL_CALL(Core, int, SDL_RenderCopyEx,
                  (SDL_Renderer * renderer, SDL_Texture* texture, const SDL_Rect* srcrect, const SDL_Rect* dstrect,
                   const double angle, const SDL_Point* center, const SDL_RendererFlip flip),
                  (renderer, texture, srcrect, dstrect, angle, center, flip))
HOLDVANE_SDL_CALL(Core, int, SDL_RenderFillRect, (SDL_Renderer * renderer, const SDL_Rect* rect), (renderer, rect))
HOLDVANE_SDL_CALL(Core, int, SDL_RenderFlush, (SDL_Renderer * renderer), (renderer))
HOLDVANE_SDL_CALL(Core, int, SDL_RenderGeometryRaw,
                  (SDL_Renderer * renderer, SDL_Texture* texture, const float* xy, int xy_stride,
                   const SDL_Color* color, int color_stride, const float* uv, int uv_stride, int num_vertices,
                   const void* indices, int num_indices, int size_indices),
                  (renderer, texture, xy, xy_stride, color, color_stride, uv, uv_stride, num_vertices, indices,
                   num_indices, size_indices))
HOLDVANE_SDL_CALL(Core, void, SDL_RenderPresent, (SDL_Renderer * renderer), (renderer))
HOLDVANE_SDL_CALL(Core, int, SDL_RenderReadPixels,
                  (SDL_Renderer * renderer, const SDL_Rect* rect, Uint32 format, void* pixels, int pitch),
                  (renderer, rect, format, pixels, pitch))
HOLDVANE_SDL_CALL(Core, int, SDL_RenderSetClipRect, (SDL_Renderer * renderer, const SDL_Rect* rect), (renderer, rect))
HOLDVANE_SDL_CALL(Core, int, SDL_SetColorKey, (SDL_Surface * surface, int flag, Uint32 key), (surface, flag, key))
HOLDVANE_SDL_CALL(Core, SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value))
HOLDVANE_SDL_CALL(Core, int, SDL_SetRenderDrawBlendMode, (SDL_Renderer * renderer, SDL_BlendMode blendMode),
                  (renderer, blendMode))
HOLDVANE_SDL_CALL(Core, int, SDL_SetRenderDrawColor, (SDL_Renderer * renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a),
                  (renderer, r, g, b, a))
HOLDVANE_SDL_CALL(Core, int, SDL_SetSurfaceBlendMode, (SDL_Surface * surface, SDL_BlendMode blendMode),
                  (surface, blendMode))
HOLDVANE_SDL_CALL(Core, int, SDL_SetTextureAlphaMod, (SDL_Texture * texture, Uint8 alpha), (texture, alpha))
HOLDVANE_SDL_CALL(Core, int, SDL_SetTextureBlendMode, (SDL_Texture * texture, SDL_BlendMode blendMode),
                  (texture, blendMode))
HOLDVANE_SDL_CALL(Core, int, SDL_SetTextureColorMod, (SDL_Texture * texture, Uint8 r, Uint8 g, Uint8 b),
                  (texture, r, g, b))
HOLDVANE_SDL_CALL(Core, int, SDL_SetTextureScaleMode, (SDL_Texture * texture, SDL_ScaleMode scaleMode),
                  (texture, scaleMode))
HOLDVANE_SDL_CALL(Core, int, SDL_SetWindowFullscreen, (SDL_Window * window, Uint32 flags), (window, flags))
HOLDVANE_SDL_CALL(Core, void, SDL_SetWindowMinimumSize, (SDL_Window * window, int min_w, int min_h),
                  (window, min_w, min_h))
HOLDVANE_SDL_CALL(Core, void, SDL_UnlockAudioDevice, (SDL_AudioDeviceID dev), (dev))
HOLDVANE_SDL_CALL(Core, void, SDL_UnlockSurface, (SDL_Surface * surface), (surface))
HOLDVANE_SDL_CALL(Core, int, SDL_UpdateTexture,
                  (SDL_Texture * texture, const SDL_Rect* rect, const void* pixels, int pitch),
                  (texture, rect, pixels, pitch))
HOLDVANE_SDL_CALL(Core, Uint32, SDL_WasInit, (Uint32 flags), (flags))
#undef HOLDVANE_SDL_CALL
// NOLINTEND(bugprone-macro-parentheses)

// Answered without SDL. Its memory functions are the C library's (the program never replaces
// them), so memory from either side may be freed by the other.
void* SDLCALL SDL_malloc(size_t size) { return std::malloc(size != 0 ? size : 1); }
// A size of 0 becomes 1 because the C library may free the block and return null for 0, which a
// caller would take for a failed allocation and then use or free the old block.
void* SDLCALL SDL_realloc(void* memory, size_t size) { return std::realloc(memory, size != 0 ? size : 1); }
void SDLCALL SDL_free(void* memory) { std::free(memory); }
// The two ranges must not overlap, as with the C function.
void* SDLCALL SDL_memcpy(SDL_OUT_BYTECAP(len) void* dst, SDL_IN_BYTECAP(len) const void* src, size_t len) {
  return std::memcpy(dst, src, len);
}
void* SDLCALL SDL_memset(SDL_OUT_BYTECAP(len) void* dst, int c, size_t len) { return std::memset(dst, c, len); }
size_t SDLCALL SDL_strlen(const char* str) { return std::strlen(str); }

// Counts code points by skipping continuation bytes, those of the form 10xxxxxx. "é" is C3 A9: C3
// masked with C0 gives C0 and counts, A9 gives 80 and does not, so the result is 1. Malformed text
// is not detected.
size_t SDLCALL SDL_utf8strlen(const char* str) {
  size_t count = 0;
  for (; *str != '\0'; ++str) {
    if ((static_cast<unsigned char>(*str) & 0xC0) != 0x80) ++count;
  }
  return count;
}

SDL_bool SDLCALL SDL_HasSSE2(void) {
#if defined(__x86_64__) || defined(__i386__)
  // Asks the processor through a compiler builtin, so drawing text in memory does not open SDL for
  // this question.
  return __builtin_cpu_supports("sse2") ? SDL_TRUE : SDL_FALSE;
#else
  return SDL_FALSE;
#endif
}

// Only type is set; the callbacks and the hidden data hold whatever the memory held. The caller
// must fill in the callbacks before the stream is used.
SDL_RWops* SDLCALL SDL_AllocRW(void) {
  auto* area = static_cast<SDL_RWops*>(SDL_malloc(sizeof(SDL_RWops)));
  if (area == nullptr) {
    // SDL's macro for SDL_Error(SDL_ENOMEM), so it arrives at the SDL_Error defined below.
    SDL_OutOfMemory();
    return nullptr;
  }
  area->type = SDL_RWOPS_UNKNOWN;
  return area;
}

// Releases the record without calling its close callback. It suits a close callback itself, or a
// stream that was never put to use; others end through SDL_RWclose.
void SDLCALL SDL_FreeRW(SDL_RWops* area) { SDL_free(area); }

// The stream points into mem and copies nothing, so the block must stay alive and unchanged until
// the stream is closed. Null memory and a size of 0 are refused with an error and a null result.
SDL_RWops* SDLCALL SDL_RWFromConstMem(const void* mem, int size) {
  if (mem == nullptr) {
    SDL_SetError("Parameter '%s' is invalid", "mem");
    return nullptr;
  }
  if (size == 0) {
    SDL_SetError("Parameter '%s' is invalid", "size");
    return nullptr;
  }
  SDL_RWops* context = SDL_AllocRW();
  if (context == nullptr) return nullptr;
  context->size = MemorySize;
  context->seek = MemorySeek;
  context->read = MemoryRead;
  context->write = MemoryWriteConst;
  context->close = MemoryClose;
  // SDL's record has only non-const pointers. The bytes are still never written through it,
  // because the write callback set above refuses.
  auto* base = static_cast<Uint8*>(const_cast<void*>(mem));
  context->hidden.mem.base = base;
  context->hidden.mem.here = base;
  context->hidden.mem.stop = base + size;
  context->type = SDL_RWOPS_MEMORY_RO;
  return context;
}

// This and the calls below go through the stream's own callbacks, so they work alike for the
// memory streams made here and for those SDL_RWFromFile gets from the library.
Sint64 SDLCALL SDL_RWsize(SDL_RWops* context) { return context->size(context); }
Sint64 SDLCALL SDL_RWseek(SDL_RWops* context, Sint64 offset, int whence) {
  return context->seek(context, offset, whence);
}
// A seek by nothing, so a stream that cannot seek cannot tell its position either.
Sint64 SDLCALL SDL_RWtell(SDL_RWops* context) { return context->seek(context, 0, RW_SEEK_CUR); }
size_t SDLCALL SDL_RWread(SDL_RWops* context, void* ptr, size_t size, size_t maxnum) {
  return context->read(context, ptr, size, maxnum);
}
// For a memory stream this frees context, which must not be touched afterwards.
int SDLCALL SDL_RWclose(SDL_RWops* context) { return context->close(context); }

// Errors: kept here until SDL is open, then SDL's own.
int SDLCALL SDL_SetError(SDL_PRINTF_FORMAT_STRING const char* fmt, ...) {
  // Formatted into a local buffer first, since an argument may be the text SDL_GetError returned,
  // which is ownError itself; printing straight into it would read and overwrite the same bytes. A
  // message longer than 1023 characters is cut.
  char message[sizeof ownError];
  va_list arguments;
  va_start(arguments, fmt);
  std::vsnprintf(message, sizeof message, fmt, arguments);
  va_end(arguments);
  std::memcpy(ownError, message, sizeof ownError);
  // The finished text goes as an argument of "%s", so percent signs that came in through the
  // arguments are not expanded a second time.
  if (coreOpen) Lookup<int (*)(const char*, ...)>(Library::Core, "SDL_SetError")("%s", message);
  // Always -1, so a failing function can return the call's result directly, as MemorySeek does.
  return -1;
}

int SDLCALL SDL_Error(SDL_errorcode code) {
  // Once SDL is open it words the message itself. Before that the switch supplies the text, and
  // asking for it does not open the library.
  if (coreOpen) return Lookup<int (*)(SDL_errorcode)>(Library::Core, "SDL_Error")(code);
  switch (code) {
    case SDL_ENOMEM:
      return SDL_SetError("Out of memory");
    case SDL_EFREAD:
      return SDL_SetError("Error reading from datastream");
    case SDL_EFWRITE:
      return SDL_SetError("Error writing to datastream");
    case SDL_EFSEEK:
      return SDL_SetError("Error seeking in datastream");
    case SDL_UNSUPPORTED:
      return SDL_SetError("That operation is not supported");
    default:
      return SDL_SetError("Unknown SDL error");
  }
}

// The text lives in a buffer that the next error overwrites, so copy it to keep it. Before SDL is
// open it is this thread's own message, or "" when the thread has set none.
const char* SDLCALL SDL_GetError(void) {
  if (coreOpen) return Lookup<const char* (*)()>(Library::Core, "SDL_GetError")();
  return ownError;
}

// The system's folders and language, read as SDL reads them on Linux: from the environment.
char* SDLCALL SDL_GetPrefPath(const char* org, const char* app) {
  // Returns a path that ends in a slash, to be released with SDL_free, or null with an error. With
  // HOME=/home/me, no XDG_DATA_HOME, org "Org" and app "Game" it is
  // /home/me/.local/share/Org/Game/.
  if (app == nullptr) {
    SDL_SetError("Parameter '%s' is invalid", "app");
    return nullptr;
  }
  if (org == nullptr) org = "";
  const char* base = std::getenv("XDG_DATA_HOME");
  const char* append = "/";
  if (base == nullptr) {
    base = std::getenv("HOME");
    if (base == nullptr) {
      SDL_SetError("neither XDG_DATA_HOME nor HOME environment is set");
      return nullptr;
    }
    append = "/.local/share/";
  }
  const std::size_t baseLength = std::strlen(base);
  // Skips the leading slash of append when base already ends in one: "/data/" gets "" added and
  // not "/", which avoids a double slash.
  if (baseLength > 0 && base[baseLength - 1] == '/') ++append;
  std::string path = std::string(base) + append;
  // An empty or null org adds no folder level.
  if (*org != '\0') path += std::string(org) + "/";
  path += std::string(app) + "/";
  // Every folder of the path, made when missing.
  for (std::size_t i = 1; i < path.size(); ++i) {
    // Each slash ends one folder name, so /a/b/ makes /a and then /a/b, parents first. Starting at
    // index 1 passes over the leading slash, which would give an empty name; the slash at the end
    // of path gets the last folder made too.
    if (path[i] != '/') continue;
    const std::string folder = path.substr(0, i);
    // A folder that is already there is the usual case and no failure. New ones are open to the
    // user alone.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
      SDL_SetError("Couldn't create directory '%s': '%s'", path.c_str(), std::strerror(errno));
      return nullptr;
    }
  }
  // Allocated with SDL_malloc because the caller releases it with SDL_free; the extra byte holds
  // the terminator.
  auto* result = static_cast<char*>(SDL_malloc(path.size() + 1));
  if (result == nullptr) {
    SDL_OutOfMemory();
    return nullptr;
  }
  std::memcpy(result, path.c_str(), path.size() + 1);
  return result;
}

// The result is a single block: an array that ends with an entry whose language is null, followed
// by the text its entries point into. One SDL_free releases everything.
SDL_Locale* SDLCALL SDL_GetPreferredLocales(void) {
  // "ll_CC" entries separated by commas: the hint's, or LANG then LANGUAGE's colon-separated
  // list, each without its encoding (".UTF-8") and modifier ("@euro"), "C" left out.
  std::string list;
  // The hint is looked up as an environment variable. Its list is used as it stands apart from the
  // length limit: encodings and "C" are not removed from it.
  if (const char* hint = std::getenv(SDL_HINT_PREFERRED_LOCALES)) {
    list = std::string(hint).substr(0, 127);
  } else {
    std::string raw;
    // LANG goes first, so it leads the order of preference. LANG=de_DE.UTF-8 with
    // LANGUAGE=de:en_US gives "de_DE.UTF-8:de:en_US" and in the end "de_DE,de,en_US".
    if (const char* lang = std::getenv("LANG")) raw = lang;
    if (const char* language = std::getenv("LANGUAGE")) {
      if (!raw.empty()) raw += ":";
      raw += language;
    }
    raw = raw.substr(0, 127);
    if (raw.empty()) {
      SDL_SetError("LANG environment variable isn't set");
      return nullptr;
    }
    std::size_t start = 0;
    // start may equal the size after a trailing colon; the entry is then empty and is skipped.
    // After the last entry start is one beyond the size, which ends the loop.
    while (start <= raw.size()) {
      std::size_t end = raw.find(':', start);
      if (end == std::string::npos) end = raw.size();
      std::string entry = raw.substr(start, end - start);
      // When there is no '.', find returns npos and substr keeps the whole entry; the same holds
      // for '@' below.
      entry = entry.substr(0, entry.find('.'));
      entry = entry.substr(0, entry.find('@'));
      // The limit of 127 includes the comma. After 124 characters "de" still fits (124 + 1 + 2),
      // while "de_DE" would make 130 and is left out whole; a shorter entry after it may still be
      // added.
      if (!entry.empty() && entry != "C" && list.size() + (list.empty() ? 0 : 1) + entry.size() <= 127) {
        if (!list.empty()) list += ",";
        list += entry;
      }
      start = end + 1;
    }
  }
  // Null without a new error: the variables were set but named no language, as with LANG=C.
  if (list.empty()) return nullptr;
  // "de_DE,en" has one comma, so count is 3: two entries and the terminator.
  std::size_t count = 2;  // at least one, and the terminator
  for (char c : list) count += c == ',' ? 1 : 0;
  const std::size_t bytes = count * sizeof(SDL_Locale) + list.size() + 1;
  // The zeroed memory matters: it makes the terminator, and it leaves country null for an entry
  // that names none.
  auto* locales = static_cast<SDL_Locale*>(std::calloc(1, bytes));
  if (locales == nullptr) {
    SDL_OutOfMemory();
    return nullptr;
  }
  // The text begins right behind the array and is cut up in place below, each separator becoming a
  // string end. From "de_DE,en" come "de" with "DE", then "en" with no country.
  char* text = reinterpret_cast<char*>(locales + count);
  std::memcpy(text, list.c_str(), list.size() + 1);
  SDL_Locale* locale = locales;
  while (true) {
    while (*text == ' ') ++text;
    if (*text == '\0') break;
    locale->language = text++;
    while (true) {
      const char c = *text;
      if (c == '_') {
        *(text++) = '\0';
        locale->country = text;
      } else if (c == ' ') {
        *(text++) = '\0';
      } else if (c == ',') {
        *(text++) = '\0';
        ++locale;
        break;
      } else if (c == '\0') {
        // text is not moved past the terminator, so the outer loop meets it again and stops.
        ++locale;
        break;
      } else {
        ++text;
      }
    }
  }
  return locales;
}
}  // extern "C"

#endif
