#!/bin/bash
# Builds the browser version of the game into web/dist/ (index.html, holdvane.js, .wasm,
# .data), each with its precompressed copies beside it (.gz, .br) for web/serve.mjs or any
# server that sends them. Installs what it needs from Debian's packages (emscripten, chromium) and npm
# (playwright-core, for web/test.sh), builds the libraries for WebAssembly from Debian's
# source packages into a cached prefix (web/deps.sh), then the game with the `web` preset.
#
# Environment: HOLDVANE_WEB_CACHE (where the library prefix is kept, default
# ~/.cache/holdvane-web), JOBS (parallel jobs, default: all cores).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
jobs="${JOBS:-$(nproc)}"

packages=(emscripten chromium dpkg-dev cmake ninja-build fonts-dejavu-core googletest ca-certificates
  python3-fonttools brotli librsvg2-bin)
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
# The page's loader counts the code's download against its size.
sed -i "s/{{{ HOLDVANE_WASM_SIZE }}}/$(stat -c %s web/dist/holdvane.wasm)/" web/dist/index.html
# The web app's manifest and icons, and the service worker with this build's files and version.
cp web/manifest.webmanifest web/dist/
/usr/bin/python3 web/icons.py web/dist "$root"
rm web/dist/icon.svg
kept=(index.html holdvane.js holdvane.wasm holdvane.data manifest.webmanifest icon-192.png icon-512.png)
version="$(cd web/dist && cat "${kept[@]}" | sha256sum | cut -c1-16)"
list="$(printf "'%s', " "${kept[@]}")"
sed -e "s/{{{ HOLDVANE_VERSION }}}/$version/" -e "s/{{{ HOLDVANE_FILES }}}/[${list%, }]/" web/sw.js >web/dist/sw.js
# Precompressed copies, written beside each file with the same time stamp.
for f in web/dist/*; do
  case "$f" in *.png) continue ;; esac
  gzip -9 -n -c "$f" >"$f.gz"
  brotli -q 11 -f -o "$f.br" "$f"
  touch -r "$f" "$f.gz" "$f.br"
  printf 'build: %-22s %9d bytes, %9d gzipped, %9d brotli\n' "$(basename "$f")" "$(stat -c %s "$f")" \
    "$(stat -c %s "$f.gz")" "$(stat -c %s "$f.br")"
done
