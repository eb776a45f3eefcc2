#!/bin/sh
# Installs the Debian 12 packages the game builds with (run as root; does nothing when
# everything is already there). With --checks, also the tools of CI's extra checks:
# clang 14 with libc++ (the portability build), clang-format 14 (the format check),
# clang-tidy 14 (the lint) and ccache (CI's builds share their compiles within one run).
#
# When another apt or dpkg holds the package lock (on a fresh machine an unattended upgrade
# often runs at boot), it says so and waits for it: INSTALL_DEPS_LOCK_WAIT seconds at most
# (default 300), then fails naming the process that holds it.
set -eu
PACKAGES="cmake g++ pkg-config ninja-build libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libbox2d-dev \
nlohmann-json3-dev libfmt-dev libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core strace"
CHECK_PACKAGES="clang-14 libc++-14-dev libc++abi-14-dev clang-format-14 clang-tidy-14 ccache"
for arg in "$@"; do
  case "$arg" in
    --checks) PACKAGES="$PACKAGES $CHECK_PACKAGES" ;;
    *)
      echo "install-deps: unknown option '$arg' (the only one is --checks)"
      exit 2
      ;;
  esac
done

LOCK_WAIT="${INSTALL_DEPS_LOCK_WAIT:-300}"
case "$LOCK_WAIT" in
  '' | *[!0-9]*)
    echo "install-deps: INSTALL_DEPS_LOCK_WAIT must be a number of seconds, got '$LOCK_WAIT': waiting up to 300 s"
    LOCK_WAIT=300
    ;;
esac

missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -n "$missing" ] || exit 0

echo "Installing:$missing"
export DEBIAN_FRONTEND=noninteractive
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
deadline=$(($(date +%s) + LOCK_WAIT))
waiting=""

# apt_get ARGS...: apt-get ARGS, waiting for a lock that another package manager holds. apt waits
# for dpkg's own lock itself (DPkg::Lock::Timeout) but not for the package lists' or the
# download folder's, so a run that failed on a lock is tried again every few seconds until
# the deadline. The first try does not wait, so that the message comes before the wait.
apt_get() {
  timeout=0
  while :; do
    # apt's messages in English, so that a lock is told from other failures.
    if LC_ALL=C $SUDO apt-get -o DPkg::Lock::Timeout="$timeout" "$@" 2>"$errors"; then
      cat "$errors" >&2
      return 0
    fi
    if ! grep -qE "Could not get lock|Unable to acquire the dpkg|Unable to lock" "$errors"; then
      cat "$errors" >&2
      return 1
    fi
    holder=$(sed -n 's/.*It is held by process \([0-9]*\) (\([^)]*\)).*/process \1 (\2)/p' "$errors" | head -n 1)
    [ -n "$holder" ] || holder="another process"
    left=$((deadline - $(date +%s)))
    if [ "$left" -le 0 ]; then
      cat "$errors" >&2
      echo "install-deps: $holder still holds apt's lock after ${LOCK_WAIT} s; run this again when it has finished" >&2
      return 1
    fi
    if [ -z "$waiting" ]; then
      echo "install-deps: $holder holds apt's lock (another apt or dpkg, often an upgrade at boot); waiting up to $left s" >&2
      waiting=yes
    fi
    timeout=$left
    sleep 2
  done
}

apt_get update -qq
# shellcheck disable=SC2086
apt_get install -y -qq --no-install-recommends $missing >/dev/null
if [ -n "$waiting" ]; then echo "install-deps: done" >&2; fi
