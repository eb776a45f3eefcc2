// The program's stand-ins for the SDL functions it answers without opening SDL, compared with
// SDL's own (opened here) for the same environment and the same calls.
#if HOLDVANE_SDL_ON_DEMAND

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {
// What the test needs of SDL's interface, declared here (SDL's headers stay in the engine).
struct Locale {
  const char* language;
  const char* country;
};
struct Stream;
}  // namespace

// The program's own, linked into this binary.
extern "C" {
Locale* SDL_GetPreferredLocales();
char* SDL_GetPrefPath(const char*, const char*);
Stream* SDL_RWFromConstMem(const void*, int);
std::int64_t SDL_RWseek(Stream*, std::int64_t, int);
std::int64_t SDL_RWsize(Stream*);
std::size_t SDL_RWread(Stream*, void*, std::size_t, std::size_t);
int SDL_RWclose(Stream*);
void SDL_free(void*);
}

namespace {
// SDL's own version of one of the functions above, from the library.
template <class F>
std::pair<F, F> Both(F own, const char* name) {
  // F is the function's signature, so each signature keeps its own static handle. Opening the same
  // library again gives the same handle, and none is closed, so the returned pointers stay valid
  // for the whole run.
  static void* const sdl = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  EXPECT_NE(sdl, nullptr) << dlerror();
  // Looking the name up through the library's handle finds SDL's function and not the one of the
  // same name linked into this binary.
  return {own, reinterpret_cast<F>(dlsym(sdl, name))};
}
// The pointer and the looked-up string come from one token, so the two sides can't end up naming
// different functions.
#define BOTH(name) Both(&name, #name)  // NOLINT(bugprone-macro-parentheses)
using Free = void (*)(void*);

// Sets (or, with nullopt, unsets) environment variables for one case, then restores them.
class Environment {
 public:
  // nullopt and "" are different cases: the first removes the variable, the second sets it to an
  // empty value.
  explicit Environment(std::vector<std::pair<const char*, std::optional<std::string>>> values) {
    for (const auto& [name, value] : values) {
      const char* old = getenv(name);
      // The old value is copied before anything is set, because setenv and unsetenv may invalidate
      // the pointer getenv returned.
      saved_.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
      if (value) {
        setenv(name, value->c_str(), 1);
      } else {
        unsetenv(name);
      }
    }
  }
  // Restores in the order saved, so a name may be listed only once: a second entry would have
  // saved the first one's value and would put that back last.
  ~Environment() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name, value->c_str(), 1);
      } else {
        unsetenv(name);
      }
    }
  }
  // A copy would restore the same variables a second time, perhaps in the middle of another case.
  Environment(const Environment&) = delete;
  Environment& operator=(const Environment&) = delete;

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// Flattens a list that ends at the entry with a null language, so {"en", "US"} becomes "en|US" and
// a null country shows as "-". The strings are copied first, then the whole list is released with
// one call to the free function of the side that made it. A null list gives an empty result.
std::vector<std::string> Entries(Locale* locales, Free free) {
  std::vector<std::string> out;
  if (locales == nullptr) return out;
  for (const Locale* l = locales; l->language != nullptr; ++l) {
    out.push_back(std::string(l->language) + "|" + (l->country != nullptr ? l->country : "-"));
  }
  free(locales);
  return out;
}

TEST(SdlOnDemandTest, PreferredLocalesAreSdlsOwn) {
  using V = std::optional<std::string>;
  struct Case {
    V lang, language, hint;
  };
  const Case cases[] = {
      {"en_US.UTF-8", {}, {}},
      {"ru_RU.UTF-8", "ru:en_GB", {}},
      {"C", "de_DE", {}},
      {"C", {}, {}},
      {{}, {}, {}},
      {"fr_FR@euro", "", {}},
      {"C.UTF-8", {}, {}},
      {"pt_BR", {}, "ru_RU, en_GB"},
      {"", "uk_UA.UTF-8:C", {}},
      {"de", {}, {}},
  };
  const auto [own, sdl] = BOTH(SDL_GetPreferredLocales);
  const auto [ownFree, sdlFree] = BOTH(SDL_free);
  // If both names led to one function, every comparison below would hold trivially.
  ASSERT_NE(own, sdl);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang.value_or("(unset)") + " / " + c.language.value_or("(unset)"));
    // Lives until the end of the loop body, so both calls see the same variables and the next case
    // starts from the original ones.
    Environment env({{"LANG", c.lang}, {"LANGUAGE", c.language}, {"SDL_PREFERRED_LOCALES", c.hint}});
    EXPECT_EQ(Entries(own(), ownFree), Entries(sdl(), sdlFree));
  }
}

TEST(SdlOnDemandTest, PreferenceFolderIsSdlsOwn) {
  using V = std::optional<std::string>;
  // Cleared before use as well as after, so folders left by an aborted run can't satisfy the
  // directory check.
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "holdvane-sdl-on-demand";
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "home");
  struct Case {
    V xdg, home;
    const char* org;
  };
  const Case cases[] = {
      {(root / "xdg").string(), {}, ""},
      {(root / "xdg2/").string(), {}, "Maker"},
      {{}, (root / "home").string(), ""},
      {{}, (root / "home").string() + "/", "Maker"},
      {{}, {}, ""},
  };
  const auto [own, sdl] = BOTH(SDL_GetPrefPath);
  const auto [ownFree, sdlFree] = BOTH(SDL_free);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdg.value_or("(unset)") + " / " + c.home.value_or("(unset)"));
    Environment env({{"XDG_DATA_HOME", c.xdg}, {"HOME", c.home}});
    char* mine = own(c.org, "Holdvane");
    const std::string ours = mine != nullptr ? mine : "(none)";
    if (mine != nullptr) {
      EXPECT_TRUE(std::filesystem::is_directory(mine));
      ownFree(mine);
    }
    char* theirs = sdl(c.org, "Holdvane");
    EXPECT_EQ(ours, theirs != nullptr ? theirs : "(none)");
    if (theirs != nullptr) sdlFree(theirs);
  }
  std::filesystem::remove_all(root);
}

// Seeks and reads from a block of memory: positions, clamping, short reads, sizes.
TEST(SdlOnDemandTest, MemoryStreamReadsAsSdlsOwn) {
  const auto [ownOpen, sdlOpen] = BOTH(SDL_RWFromConstMem);
  const auto [ownSeek, sdlSeek] = BOTH(SDL_RWseek);
  const auto [ownSize, sdlSize] = BOTH(SDL_RWsize);
  const auto [ownRead, sdlRead] = BOTH(SDL_RWread);
  const auto [ownClose, sdlClose] = BOTH(SDL_RWclose);
  EXPECT_EQ(ownOpen(nullptr, 4), nullptr);
  const char bytes[] = "0123456789abcdef";
  EXPECT_EQ(ownOpen(bytes, 0), nullptr);
  struct Step {
    int whence;  // 0 set, 1 current, 2 end; -1: read `count` items of `size` bytes instead
    std::int64_t offset;
    std::size_t size, count;
  };
  // The position carries over from step to step: 4 bytes read, 3 skipped and 3x2 read leave it at
  // 13. Two before the end is then 14, where only 2 bytes remain for a request of 8.
  const Step steps[] = {{-1, 0, 4, 1},  {1, 3, 0, 0},  {-1, 0, 3, 2}, {2, -2, 0, 0}, {-1, 0, 4, 2}, {0, -5, 0, 0},
                        {-1, 0, 1, 20}, {0, 99, 0, 0}, {-1, 0, 1, 1}, {1, -4, 0, 0}, {-1, 0, 0, 3}, {7, 0, 0, 0}};
  Stream* mine = ownOpen(bytes, 16);
  Stream* theirs = sdlOpen(bytes, 16);
  ASSERT_NE(mine, nullptr);
  ASSERT_NE(theirs, nullptr);
  EXPECT_EQ(ownSize(mine), sdlSize(theirs));
  for (const Step& s : steps) {
    if (s.whence >= 0) {
      SCOPED_TRACE("seek " + std::to_string(s.whence) + " " + std::to_string(s.offset));
      EXPECT_EQ(ownSeek(mine, s.offset, s.whence), sdlSeek(theirs, s.offset, s.whence));
      continue;
    }
    SCOPED_TRACE("read " + std::to_string(s.size) + "x" + std::to_string(s.count));
    // Both buffers start zeroed and are larger than the longest read of 20 bytes. Comparing them
    // whole also covers the bytes of an incomplete item and anything written past a short read.
    char a[32] = {};
    char b[32] = {};
    EXPECT_EQ(ownRead(mine, a, s.size, s.count), sdlRead(theirs, b, s.size, s.count));
    EXPECT_EQ(std::string(a, sizeof a), std::string(b, sizeof b));
  }
  EXPECT_EQ(ownClose(mine), sdlClose(theirs));
}
}  // namespace

#endif
