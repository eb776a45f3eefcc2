#!/bin/sh
# Fails when a C++ source differs from what clang-format 14 makes of it with the repository's
# .clang-format, and names every such file. Fix one with: clang-format-14 -i FILE
# Checks the files git tracks (or, outside a git checkout, every .cpp and .h of the tree).
set -u
cd "$(dirname "$0")/.."

tool=""
for candidate in clang-format-14 clang-format; do
  if command -v "$candidate" >/dev/null 2>&1 && "$candidate" --version | grep -q 'version 14\.'; then
    tool=$candidate
    break
  fi
done
if [ -z "$tool" ]; then
  echo "check-format: clang-format 14 is needed (Debian package clang-format-14); other versions format differently"
  exit 2
fi

list=$(mktemp)
differ=$(mktemp)
found=$(mktemp)
trap 'rm -f "$list" "$differ" "$found"' EXIT
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -- '*.cpp' '*.h' >"$list"
else
  find app bench engine fuzz game tests -name '*.cpp' -o -name '*.h' | sort >"$list"
fi

# The files are checked in parallel, a batch per call, two jobs per core (CHECK_FORMAT_JOBS
# sets another count): much of a clang-format call is spent loading it, not computing, and
# one job per core leaves the cores half idle. The report keeps the list's order whatever
# order the files finish in.
cores=$(nproc 2>/dev/null || echo 1)
jobs="${CHECK_FORMAT_JOBS:-$((2 * cores))}"
case "$jobs" in '' | *[!0-9]* | 0) jobs=2 ;; esac
status=0
tr '\n' '\0' <"$list" | xargs -0 -r -n 8 -P "$jobs" sh -c '
  tool=$1
  shift
  for file; do
    [ -f "$file" ] || continue
    "$tool" --style=file "$file" | cmp -s - "$file" || printf "%s\n" "$file"
  done' check-format "$tool" >"$found"
grep -Fx -f "$found" "$list" >"$differ" || true

count=$(wc -l <"$list" | tr -d ' ')
if [ -s "$differ" ]; then
  echo "check-format: these files differ from $tool's formatting:"
  sed 's/^/  /' "$differ"
  status=1
else
  echo "check-format: all $count files follow .clang-format"
fi
exit $status
