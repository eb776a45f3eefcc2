#!/bin/sh
# Runs clang-tidy 14 with the root .clang-tidy over C++ sources and fails on any warning,
# naming each. Needs the dev build's compile_commands.json (cmake --preset dev writes it).
#   tools/check-tidy.sh              the .cpp files changed since the base (below), and the
#                                    .cpp beside each changed .h
#   tools/check-tidy.sh --all        every source of the build (6 to 8 minutes on two cores)
#   tools/check-tidy.sh FILE...      the files named
# The base is TIDY_BASE when set; else where HEAD left main (git merge-base), or, on main
# itself, the last commit: so CI on a clone of main checks what its newest commit touched.
# TIDY_BUILD names another build folder (default build/dev); TIDY_JOBS the parallel jobs
# (default one per core).
set -eu
cd "$(dirname "$0")/.."

tool=""
for candidate in clang-tidy-14 clang-tidy; do
  if command -v "$candidate" >/dev/null 2>&1 && "$candidate" --version | grep -q 'version 14\.'; then
    tool=$candidate
    break
  fi
done
if [ -z "$tool" ]; then
  echo "check-tidy: clang-tidy 14 is needed (Debian package clang-tidy-14)"
  exit 2
fi
build="${TIDY_BUILD:-build/dev}"
if [ ! -f "$build/compile_commands.json" ]; then
  echo "check-tidy: no $build/compile_commands.json: configure the build first (cmake --preset dev)"
  exit 2
fi
jobs="${TIDY_JOBS:-$(nproc 2>/dev/null || echo 1)}"
case "$jobs" in '' | *[!0-9]* | 0) jobs=1 ;; esac

list=$(mktemp)
log=$(mktemp)
trap 'rm -f "$list" "$log"' EXIT
# The sources the build compiles, relative to the repository.
compiled() {
  sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$build/compile_commands.json" | sed "s|^$(pwd)/||" | sort -u
}
if [ "${1:-}" = "--all" ]; then
  compiled >"$list"
elif [ $# -gt 0 ]; then
  printf '%s\n' "$@" >"$list"
else
  if [ -n "${TIDY_BASE:-}" ]; then
    base=$TIDY_BASE
  else
    base=$(git merge-base HEAD main 2>/dev/null || true)
    if [ -z "$base" ] || [ "$base" = "$(git rev-parse HEAD)" ]; then
      base=$(git rev-parse HEAD~1 2>/dev/null || git rev-parse HEAD)
    fi
  fi
  compiled >"$log"
  git diff --name-only "$base" -- '*.cpp' '*.h' | sed 's/\.h$/.cpp/' | sort -u | grep -Fx -f "$log" >"$list" || true
fi
if [ ! -s "$list" ]; then
  echo "check-tidy: no changed source to check"
  exit 0
fi

count=$(wc -l <"$list" | tr -d ' ')
# One clang-tidy per file, in parallel; its own chatter ("N warnings generated") is dropped.
# -Wno-unknown-warning-option: the build's flags are GCC's, and clang does not know them all.
tr '\n' '\0' <"$list" | xargs -0 -r -n 1 -P "$jobs" "$tool" -p "$build" --quiet \
  --extra-arg=-Wno-unknown-warning-option >"$log" 2>&1 || true
if grep -qE '(warning|error): ' "$log"; then
  echo "check-tidy: clang-tidy finds these in $count file(s):"
  grep -E '(warning|error): ' "$log" | sort -u | sed 's/^/  /'
  exit 1
fi
echo "check-tidy: $count file(s) clean"
