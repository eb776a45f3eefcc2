#!/bin/sh
# tools/install-deps.sh against locks held by another process, in a private apt set-up (its
# own status file, lists, cache and locks under a temporary folder, through APT_CONFIG), so
# the machine's apt is never locked or changed. A stand-in dpkg-query reports one package
# missing; the private status has it installed, so apt-get finds nothing to do but still
# takes every lock a real install takes. A helper holds one lock for a while, as an upgrade
# at boot would: the script must say so and wait, or fail when the wait runs out.
# Exits 77 (skipped) without root, apt-get or python3 (the helper).
set -u
script="$(cd "$(dirname "$0")/../.." && pwd)/tools/install-deps.sh"
if [ "$(id -u)" -ne 0 ] || ! command -v apt-get >/dev/null || ! command -v python3 >/dev/null; then
  echo "skipped: needs root, apt-get and python3"
  exit 77
fi
work=$(mktemp -d) || exit 2
helper_pid=""
trap '[ -z "$helper_pid" ] || kill "$helper_pid" 2>/dev/null; rm -rf "$work"' EXIT

# The private apt set-up.
apt_root="$work/apt"
mkdir -p "$apt_root/dpkg/updates" "$apt_root/lists/partial" "$apt_root/cache/archives/partial" \
  "$apt_root/etc/apt.conf.d" "$apt_root/etc/sources.list.d" "$apt_root/etc/preferences.d" "$apt_root/log"
: >"$apt_root/etc/sources.list"
cat >"$apt_root/dpkg/status" <<'EOF'
Package: fonts-dejavu-core
Status: install ok installed
Priority: optional
Section: fonts
Installed-Size: 1
Maintainer: Holdvane tests <tests@holdvane.invalid>
Architecture: all
Version: 1.0
Description: stand-in for the lock test

EOF
cat >"$apt_root/apt.conf" <<EOF
Dir::Etc "$apt_root/etc";
Dir::Etc::SourceList "$apt_root/etc/sources.list";
Dir::Etc::SourceParts "$apt_root/etc/sources.list.d";
Dir::Etc::Parts "$apt_root/etc/apt.conf.d";
Dir::Etc::PreferencesParts "$apt_root/etc/preferences.d";
Dir::State "$apt_root";
Dir::State::Lists "$apt_root/lists";
Dir::State::status "$apt_root/dpkg/status";
Dir::Cache "$apt_root/cache";
Dir::Log "$apt_root/log";
EOF
export APT_CONFIG="$apt_root/apt.conf"

# Every package but one is there.
mkdir -p "$work/bin"
cat >"$work/bin/dpkg-query" <<'EOF'
#!/bin/sh
case "$*" in *fonts-dejavu-core*) exit 1 ;; esac
printf 'install ok installed'
EOF
chmod +x "$work/bin/dpkg-query"
export PATH="$work/bin:$PATH"

# hold SECONDS FILE: takes FILE's lock as apt and dpkg do (fcntl) in a helper process and
# returns once it is held.
cat >"$work/hold.py" <<'EOF'
import fcntl, os, sys, time
fd = os.open(sys.argv[2], os.O_RDWR | os.O_CREAT, 0o640)
fcntl.lockf(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
open(sys.argv[3], "w").close()
time.sleep(float(sys.argv[1]))
EOF
hold() {
  rm -f "$work/held"
  python3 "$work/hold.py" "$1" "$2" "$work/held" &
  helper_pid=$!
  i=0
  while [ ! -f "$work/held" ] && [ $i -lt 100 ]; do
    sleep 0.1
    i=$((i + 1))
  done
}

failures=0
n=0
# lock file (or none)|seconds held|INSTALL_DEPS_LOCK_WAIT|expected exit|text the output must have
while IFS='|' read -r lock held wait expect text; do
  [ -n "$lock" ] || continue
  n=$((n + 1))
  if [ "$lock" != none ]; then hold "$held" "$apt_root/$lock"; fi
  start=$(date +%s)
  out=$(INSTALL_DEPS_LOCK_WAIT="$wait" sh "$script" 2>&1)
  rc=$?
  took=$(($(date +%s) - start))
  if [ -n "$helper_pid" ]; then
    kill "$helper_pid" 2>/dev/null
    wait "$helper_pid" 2>/dev/null
    helper_pid=""
  fi
  case_name="$lock held ${held}s, wait '$wait'"
  if [ $rc -ne "$expect" ]; then
    echo "$case_name: exit $rc, expected $expect:"
    echo "$out"
    failures=$((failures + 1))
  elif [ -n "$text" ] && ! printf '%s\n' "$out" | grep -qF "$text"; then
    echo "$case_name: the output does not say '$text':"
    echo "$out"
    failures=$((failures + 1))
  elif [ "$expect" -eq 0 ] && [ "$lock" != none ] && [ "$took" -lt $((held - 1)) ]; then
    echo "$case_name: finished after $took s, before the lock was free"
    failures=$((failures + 1))
  elif [ "$expect" -ne 0 ] && [ "$took" -gt $((wait + 10)) ]; then
    echo "$case_name: gave up after $took s, long past its wait of $wait s"
    failures=$((failures + 1))
  fi
done <<'CASES'
none|0|300|0|Installing: fonts-dejavu-core
dpkg/lock-frontend|3|60|0|(python3) holds apt's lock
dpkg/lock|3|60|0|waiting up to
lists/lock|3|60|0|holds apt's lock
dpkg/lock-frontend|60|2|1|still holds apt's lock after 2 s
lists/lock|60|2|1|still holds apt's lock after 2 s
none|0|soon|0|must be a number of seconds, got 'soon'
CASES
echo "install-deps lock cases: $((n - failures)) passed, $failures failed"
[ $failures -eq 0 ]
