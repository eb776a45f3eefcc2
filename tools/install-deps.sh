#!/bin/sh
# Installs the Debian 12 packages the game builds with (run as root; does nothing when
# everything is already there). With --checks, also the tools of CI's extra checks:
# clang 14 with libc++ (the portability build) and clang-format 14 (the format check).
set -eu
PACKAGES="cmake g++ pkg-config ninja-build libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libbox2d-dev \
nlohmann-json3-dev libfmt-dev libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core"
CHECK_PACKAGES="clang-14 libc++-14-dev libc++abi-14-dev clang-format-14"
for arg in "$@"; do
  case "$arg" in
    --checks) PACKAGES="$PACKAGES $CHECK_PACKAGES" ;;
    *)
      echo "install-deps: unknown option '$arg' (the only one is --checks)"
      exit 2
      ;;
  esac
done
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  echo "Installing:$missing"
  export DEBIAN_FRONTEND=noninteractive
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  # shellcheck disable=SC2086
  $SUDO apt-get install -y -qq --no-install-recommends $missing >/dev/null
fi
