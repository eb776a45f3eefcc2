#!/bin/bash
# Tests the browser build: the engine and game tests built for WebAssembly run under node,
# the page's fonts are checked against the string tables (web/fonts.py), then the page runs in
# headless Chromium (web/smoke.mjs: phone and desktop viewports, the time to play on 4G, the
# download, the offline start, the console, the first frame, the battle).
# Builds first with web/build.sh (seconds when nothing changed). Screenshots: web/test-output/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
jobs="${JOBS:-$(nproc)}"
web/build.sh
export NODE_PATH=/usr/share/nodejs
# Every string the game holds has a glyph in the page's cut-down fonts.
/usr/bin/python3 web/fonts.py check build/web/app/fonts "$root"
cmake --build --preset web -j "$jobs" --target engine_tests game_tests
ctest --preset web
node web/smoke.mjs
