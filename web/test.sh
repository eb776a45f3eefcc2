#!/bin/bash
# Tests the browser build: the engine and game tests built for WebAssembly run under node,
# then the page runs in headless Chromium (web/smoke.mjs: phone and desktop viewports, the
# first frame, a tap into a demo, the portrait hint, a preference kept across a reload).
# Builds first with web/build.sh (seconds when nothing changed). Screenshots: web/test-output/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
jobs="${JOBS:-$(nproc)}"
web/build.sh
export NODE_PATH=/usr/share/nodejs
cmake --build --preset web -j "$jobs" --target engine_tests game_tests
ctest --preset web
node web/smoke.mjs
