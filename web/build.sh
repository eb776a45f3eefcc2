#!/bin/bash
# Builds the browser version of the game into web/dist/ (index.html, holdvane.js, .wasm,
# .data). Installs what it needs from Debian's packages (emscripten, chromium) and npm
# (playwright-core, for web/test.sh), builds the libraries for WebAssembly from Debian's
# source packages into a cached prefix (web/deps.sh), then the game with the `web` preset.
#
# Environment: HOLDVANE_WEB_CACHE (where the library prefix is kept, default
# ~/.cache/holdvane-web), JOBS (parallel jobs, default: all cores).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
jobs="${JOBS:-$(nproc)}"

packages=(emscripten chromium dpkg-dev cmake ninja-build fonts-dejavu-core googletest ca-certificates)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# npm comes with some node packages and separately with Debian's.
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  echo "build: installing ${missing[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Installed again only when the lock file's content changes.
lock_sum="$(sha256sum web/package-lock.json | cut -d' ' -f1)"
if [ ! -f web/node_modules/playwright-core/package.json ] ||
  [ "$(cat web/node_modules/.holdvane-lock 2>/dev/null)" != "$lock_sum" ]; then
  echo "build: installing the test driver from npm"
  (cd web && npm ci --no-audit --no-fund --loglevel=error)
  echo "$lock_sum" >web/node_modules/.holdvane-lock
fi

prefix="$(JOBS="$jobs" web/deps.sh | tail -n 1)"
export HOLDVANE_WEB_PREFIX="$prefix"
export NODE_PATH=/usr/share/nodejs

t0=$(date +%s)
cmake --preset web >build-web-configure.log 2>&1 || { cat build-web-configure.log; exit 1; }
rm -f build-web-configure.log
cmake --build --preset web -j "$jobs" --target holdvane
echo "build: the game built in $(($(date +%s) - t0)) s"

rm -rf web/dist
mkdir -p web/dist
cp build/web/holdvane.html web/dist/index.html
cp build/web/holdvane.js build/web/holdvane.wasm build/web/holdvane.data web/dist/
for f in web/dist/*; do
  printf 'build: %-22s %9d bytes, %9d gzipped\n' "$(basename "$f")" "$(stat -c %s "$f")" "$(gzip -9 -c "$f" | wc -c)"
done
