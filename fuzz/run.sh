#!/bin/sh
# Builds a fuzz target with clang (libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer)
# in build/fuzz and runs it for the given number of seconds (default 600): the save-file
# readers (save, the default) or the replay reader (replay).
# Usage: fuzz/run.sh [seconds] [jobs] [save|replay]
set -eu
seconds=${1:-600}
jobs=${2:-1}
which=${3:-save}
case $which in
  save) target=save_reader_fuzz corpus=corpus dict="-dict=$(cd "$(dirname "$0")" && pwd)/save.dict" ;;
  replay) target=replay_reader_fuzz corpus=replay-corpus dict="" ;;
  *) echo "fuzz/run.sh: no fuzz target '$which' (save or replay)" >&2; exit 2 ;;
esac
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DHOLDVANE_FUZZ=ON -DHOLDVANE_SANITIZE=ON -DHOLDVANE_TESTS=OFF -DHOLDVANE_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link -fsanitize-coverage-allowlist=$root/fuzz/coverage.allow" >/dev/null
cmake --build "$build" --target "$target"
# The checked-in seeds stay untouched; new inputs go to a working corpus beside the build.
work="$build/$corpus"
mkdir -p "$work" "$build/crashes"
cd "$build"
parallel=""
if [ "$jobs" -gt 1 ]; then parallel="-jobs=$jobs -workers=$jobs"; fi
# shellcheck disable=SC2086
./fuzz/$target "$work" "$root/fuzz/$corpus" $dict \
  -max_total_time="$seconds" -max_len=16384 -timeout=10 -rss_limit_mb=2048 \
  $parallel -artifact_prefix="$build/crashes/" -print_final_stats=1
