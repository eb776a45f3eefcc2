#!/bin/sh
# tools/check-format.sh on a small tree of its own (a copy of the script and .clang-format),
# as a plain folder and as a git checkout, with one job and with many: the verdict, the exit
# code and the list of files that differ (in the tree's order) are the same every time.
# Exits 77 (skipped) without clang-format 14.
set -u
root="$(cd "$(dirname "$0")/../.." && pwd)"
if ! command -v clang-format-14 >/dev/null 2>&1; then
  echo "skipped: needs clang-format-14"
  exit 77
fi
work=$(mktemp -d) || exit 2
trap 'rm -rf "$work"' EXIT
failures=0
checks=0
# expect NAME EXIT OUTPUT_FILE TREE [JOBS]: runs the check in TREE and compares.
expect() {
  checks=$((checks + 1))
  out=$(cd "$4" && CHECK_FORMAT_JOBS="${5:-}" sh tools/check-format.sh 2>&1)
  rc=$?
  if [ $rc -ne "$2" ] || [ "$out" != "$(cat "$3")" ]; then
    echo "$1: exit $rc (expected $2), output:"
    echo "$out"
    echo "expected:"
    cat "$3"
    failures=$((failures + 1))
  fi
}

# A tree of 45 sources in five folders, every seventh one badly formatted.
tree="$work/tree"
mkdir -p "$tree/tools"
cp "$root/tools/check-format.sh" "$tree/tools/"
cp "$root/.clang-format" "$tree/"
: >"$work/bad"
i=0
for dir in app engine game tests bench; do
  mkdir -p "$tree/$dir/sub" "$tree/fuzz"
  for name in a b c d e f g h i; do
    i=$((i + 1))
    case $name in a | b | c) file="$dir/sub/$name$i.cpp" ;; *) file="$dir/$name$i.h" ;; esac
    if [ $((i % 7)) -eq 3 ]; then
      printf 'int  f%d( ){return %d ;}\n' "$i" "$i" >"$tree/$file"
      echo "$file" >>"$work/bad"
    else
      printf 'int f%d() { return %d; }\n' "$i" "$i" >"$tree/$file"
      clang-format-14 -i --style=file "$tree/$file"
    fi
  done
done
for f in $(cat "$work/bad"); do
  if clang-format-14 --style=file "$tree/$f" | cmp -s - "$tree/$f"; then
    echo "fixture: $f is meant to differ from the formatting but does not"
    exit 2
  fi
done
LC_ALL=C sort "$work/bad" -o "$work/bad"

{
  echo "check-format: these files differ from clang-format-14's formatting:"
  sed 's/^/  /' "$work/bad"
} >"$work/differ.txt"
echo "check-format: all 45 files follow .clang-format" >"$work/clean.txt"

for jobs in 1 16; do
  expect "plain folder, jobs '$jobs', bad files" 1 "$work/differ.txt" "$tree" "$jobs"
done

# A git checkout checks what git tracks: an untracked bad file is not looked at, and a
# tracked file deleted from the disk is counted but skipped.
git -C "$tree" init -q
git -C "$tree" add .
git -C "$tree" -c user.name=t -c user.email=t@t.invalid commit -qm fixture
printf 'int  untracked( ){}\n' >"$tree/game/untracked.cpp"
rm "$tree/app/d4.h"
for jobs in 1 4 ""; do
  expect "git checkout, jobs '$jobs', bad files" 1 "$work/differ.txt" "$tree" "$jobs"
done

for f in $(cat "$work/bad"); do clang-format-14 -i --style=file "$tree/$f"; done
for jobs in 5 ""; do
  expect "git checkout, jobs '$jobs', all formatted" 0 "$work/clean.txt" "$tree" "$jobs"
done
expect "git checkout, a bad job count falls back" 0 "$work/clean.txt" "$tree" "lots"

echo "check-format cases: $((checks - failures)) passed, $failures failed"
[ $failures -eq 0 ]
