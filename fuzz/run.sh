#!/bin/sh
# Builds the save-reader fuzz target with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build/fuzz and runs it for the given number of seconds
# (default 600). Usage: fuzz/run.sh [seconds] [jobs]
set -eu
seconds=${1:-600}
jobs=${2:-1}
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DHOLDVANE_FUZZ=ON -DHOLDVANE_SANITIZE=ON -DHOLDVANE_TESTS=OFF -DHOLDVANE_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link -fsanitize-coverage-allowlist=$root/fuzz/coverage.allow" >/dev/null
cmake --build "$build" --target save_reader_fuzz
# The checked-in seeds stay untouched; new inputs go to a working corpus beside the build.
work="$build/corpus"
mkdir -p "$work" "$build/crashes"
cd "$build"
parallel=""
if [ "$jobs" -gt 1 ]; then parallel="-jobs=$jobs -workers=$jobs"; fi
# shellcheck disable=SC2086
./fuzz/save_reader_fuzz "$work" "$root/fuzz/corpus" -dict="$root/fuzz/save.dict" \
  -max_total_time="$seconds" -max_len=16384 -timeout=10 -rss_limit_mb=2048 \
  $parallel -artifact_prefix="$build/crashes/" -print_final_stats=1
