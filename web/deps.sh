#!/bin/bash
# Builds the libraries the game links for WebAssembly into a prefix, from Debian's source
# packages, and prints the prefix's path as the last line of its output.
#
# Sources are fetched with a private apt configuration under the cache folder (its own
# source list made from the machine's entries, its own lists and archives); the machine's
# apt set-up is only read. The prefix is kept under the cache folder keyed by the source
# versions and emscripten's version; each library in it carries a stamp of the options it
# was built with, so a second run costs seconds and a changed option rebuilds one library.
#
# Environment: HOLDVANE_WEB_CACHE (default ~/.cache/holdvane-web), JOBS (default: all cores).
set -euo pipefail

cache="${HOLDVANE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/holdvane-web}"
jobs="${JOBS:-$(nproc)}"
self="$(readlink -f "${BASH_SOURCE[0]}")"
mkdir -p "$cache"
cache="$(cd "$cache" && pwd)"

# Source package, then the name of the folder apt-get source unpacks it to (without version).
sources=(libsdl2 libsdl2-ttf libsdl2-image freetype box2d fmtlib nlohmann-json3)

# --- the private apt configuration -------------------------------------------------------
apt_dir="$cache/apt"
make_apt_config() {
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/archives/partial" "$apt_dir/state"
  : >"$apt_dir/sources.list"
  # Every enabled binary entry of the machine becomes a source entry here.
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    sed -e 's/^Types:.*/Types: deb-src/' "$f" >"$apt_dir/sources.list.d/$(basename "$f")"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -e "$f" ] || continue
    sed -n -e 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >>"$apt_dir/sources.list"
  done
  cat >"$apt_dir/apt.conf" <<EOF
Dir::Etc::SourceList "$apt_dir/sources.list";
Dir::Etc::SourceParts "$apt_dir/sources.list.d";
Dir::State "$apt_dir/state";
Dir::State::Lists "$apt_dir/lists";
Dir::State::status "/var/lib/dpkg/status";
Dir::Cache "$apt_dir/cache";
Dir::Cache::Archives "$apt_dir/archives";
APT::Sandbox::User "root";
Acquire::Languages "none";
EOF
}
make_apt_config
export APT_CONFIG="$apt_dir/apt.conf"

# Source lists are refreshed when missing or older than a day.
if [ -z "$(find "$apt_dir/lists" -maxdepth 1 -name '*Sources*' -mmin -1440 -print -quit)" ]; then
  echo "deps: updating the private source lists" >&2
  apt-get update -qq >&2
fi

# The version apt-get source would fetch, read from the .dsc name it prints.
source_version() {
  apt-get source --print-uris -qq "$1" 2>/dev/null | sed -n "s/^'[^']*' $1_\([^ ]*\)\.dsc .*/\1/p" | head -n 1
}

key_text=""
declare -A version
for s in "${sources[@]}"; do
  v="$(source_version "$s")"
  if [ -z "$v" ]; then
    echo "deps: no source package $s in the private lists" >&2
    exit 1
  fi
  version[$s]="$v"
  key_text+="$s=$v "
done
version[emscripten]="$(dpkg-query -W -f='${Version}' emscripten)"
key_text+="googletest=$(dpkg-query -W -f='${Version}' googletest) "
key_text+="emscripten=${version[emscripten]}"
key="$(printf '%s' "$key_text" | sha256sum | cut -c1-16)"
prefix="$cache/prefix-$key"
work="$cache/work-$key"
mkdir -p "$prefix/.stamps"
start=$(date +%s)

# A library's stamp: its name, its options and the steps below that shape every build.
stamp_of() {
  printf '%s\n' "$*" "$(sed -n '/^build_one() {/,/^}/p' "$self")" | sha256sum | cut -c1-16
}
up_to_date() { [ -f "$prefix/.stamps/$1" ] && [ "$(cat "$prefix/.stamps/$1")" = "$(stamp_of "$@")" ]; }

# Fetches every source package once into the work folder (libraries building side by side
# wait for the one fetch).
fetch_sources() {
  mkdir -p "$work"
  (
    flock 9
    if [ ! -f "$work/src/.fetched" ]; then
      rm -rf "$work/src"
      mkdir -p "$work/src"
      (cd "$work/src" && apt-get source -qq "${sources[@]}" >"$work/fetch.log" 2>&1) || {
        cat "$work/fetch.log" >&2
        exit 1
      }
      : >"$work/src/.fetched"
    fi
  ) 9>"$work/.fetch.lock"
}

# The unpacked folder of a source package: "<name>-<upstream version>" (the upstream
# version starts with a digit, which tells libsdl2 from libsdl2-image).
src_dir() {
  [ "$1" = /usr/src/googletest ] && { echo "$1"; return 0; }
  local d
  d="$(find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -n 1)"
  [ -n "$d" ] || { echo "deps: $1 was not unpacked" >&2; exit 1; }
  echo "$d"
}

export NODE_PATH=/usr/share/nodejs
# One library (name, source package or folder, CMake options): configure with emscripten's
# CMake wrapper, build, install into the prefix, stamp. Skipped when its stamp matches.
# C++ is built with -fexceptions, as the game is: a library built without it aborts where
# it should throw.
build_one() {
  local name="$1" pkg="$2"
  if up_to_date "$@"; then return 0; fi
  fetch_sources
  local src
  src="$(src_dir "$pkg")"
  local stamp
  stamp="$(stamp_of "$@")"
  shift 2
  local t0
  t0=$(date +%s)
  local b="$work/build-$name"
  rm -rf "$b" "$prefix/.stamps/$name"
  mkdir -p "$work"
  if ! {
    emcmake cmake -S "$src" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
      -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF -DCMAKE_CXX_FLAGS=-fexceptions "$@" &&
      cmake --build "$b" -j "$jobs" && cmake --install "$b"
  } >"$work/$name.log" 2>&1; then
    tail -n 40 "$work/$name.log" >&2
    echo "deps: $name failed; the whole log is $work/$name.log" >&2
    exit 1
  fi
  echo "$stamp" >"$prefix/.stamps/$name"
  echo "deps: $name built in $(($(date +%s) - t0)) s" >&2
}

# SDL2's configure runs some 160 checks, each an emcc compile or link, one after another: five
# minutes, the longest part of a cold build. web/sdl2-checks.cmake holds their results, found by a
# full configure with these options; when its first line names the versions being built, the
# configure reads them (the same SDL_config.h, in seconds), otherwise it runs every check. Redo
# the file after a version change: configure once without it and keep the "Have"/"Test" results
# of its CMakeCache.txt.
sdl_checks=()
sdl_seed="$(dirname "$self")/sdl2-checks.cmake"
if [ "$(head -n 1 "$sdl_seed" 2>/dev/null)" = "# libsdl2=${version[libsdl2]} emscripten=${version[emscripten]}" ]; then
  mkdir -p "$cache/seeds"
  seed_copy="$cache/seeds/sdl2-checks-$(sha256sum "$sdl_seed" | cut -c1-16).cmake"
  cp "$sdl_seed" "$seed_copy"
  sdl_checks=(-C "$seed_copy")
else
  echo "deps: web/sdl2-checks.cmake is for other versions: SDL2's configure runs all its checks" >&2
fi
build_one sdl2 libsdl2 "${sdl_checks[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF &
sdl_pid=$!
# The rest does not need SDL2; it builds while SDL2's long configure runs.
# FreeType with only the modules web/freetype/ftmodule.h names and without zlib
# (web/freetype/options.cmake): a copy of that folder named after its content, so the stamp
# follows it, is read by FreeType's configure.
ft_src="$(dirname "$self")/freetype"
ft_dir="$cache/freetype-$(cat "$ft_src/ftmodule.h" "$ft_src/options.cmake" | sha256sum | cut -c1-16)"
mkdir -p "$ft_dir/include/freetype/config"
cp "$ft_src/ftmodule.h" "$ft_dir/include/freetype/config/ftmodule.h"
cp "$ft_src/options.cmake" "$ft_dir/options.cmake"
build_one freetype freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DCMAKE_PROJECT_INCLUDE="$ft_dir/options.cmake"
build_one box2d box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
build_one fmt fmtlib -DFMT_TEST=OFF -DFMT_DOC=OFF
build_one json nlohmann-json3 -DJSON_BuildTests=OFF
build_one googletest /usr/src/googletest -Dgtest_disable_pthreads=ON -DINSTALL_GTEST=ON -DBUILD_GMOCK=ON
wait "$sdl_pid"
build_one sdl2_ttf libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF &
ttf_pid=$!
build_one sdl2_image libsdl2-image -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_PNG=ON \
  -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF \
  -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF \
  -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
wait "$ttf_pid"

# With the stb backend nothing needs libpng, but the installed config still looks for it.
for f in "$prefix"/lib/cmake/SDL2_image/*.cmake; do
  [ -e "$f" ] || continue
  sed -i -e 's/^\([[:space:]]*\)find_dependency(PNG\b/\1# not needed with the stb backend: find_dependency(PNG/' \
    -e 's/^\([[:space:]]*\)find_package(PNG\b/\1# not needed with the stb backend: find_package(PNG/' "$f"
done

printf '%s\n' "$key_text" >"$prefix/.versions"
if [ -d "$work" ]; then
  rm -rf "$work"
  echo "deps: prefix built in $(($(date +%s) - start)) s: $prefix" >&2
else
  echo "deps: cached prefix $prefix" >&2
fi
echo "$prefix"
