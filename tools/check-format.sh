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
trap 'rm -f "$list" "$differ"' EXIT
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -- '*.cpp' '*.h' >"$list"
else
  find app bench engine fuzz game tests -name '*.cpp' -o -name '*.h' | sort >"$list"
fi

status=0
while IFS= read -r file; do
  [ -f "$file" ] || continue
  if ! "$tool" --style=file "$file" | cmp -s - "$file"; then
    echo "$file" >>"$differ"
  fi
done <"$list"

count=$(wc -l <"$list" | tr -d ' ')
if [ -s "$differ" ]; then
  echo "check-format: these files differ from $tool's formatting:"
  sed 's/^/  /' "$differ"
  status=1
else
  echo "check-format: all $count files follow .clang-format"
fi
exit $status
