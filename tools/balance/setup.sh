#!/bin/sh
# Sets up the balance lab's virtual environment (build/balance-venv) with the pinned packages
# of tools/balance/requirements.txt. Debian's Python refuses system-wide pip, so they go into
# the environment. As root it first installs Debian's packages of the same versions (and the
# venv module); the environment sees them, and pip then only checks that each pin is met,
# fetching from the package index what is missing or of another version.
#   tools/balance/setup.sh            (prints the environment's python when done)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
venv="${HOLDVANE_BALANCE_VENV:-$root/build/balance-venv}"
if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
  need=""
  for p in python3-venv python3-numpy python3-pandas python3-matplotlib python3-dask python3-distributed \
    python3-tqdm python3-pytest; do
    dpkg -s "$p" >/dev/null 2>&1 || need="$need $p"
  done
  if [ -n "$need" ]; then
    echo "balance setup: installing$need" >&2
    apt-get update -q >/dev/null
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q $need >/dev/null
  fi
fi
python=/usr/bin/python3
[ -x "$python" ] || python=python3
if [ ! -x "$venv/bin/python" ]; then
  "$python" -m venv --system-site-packages "$venv" ||
    { echo "balance setup: python3 -m venv failed (apt-get install python3-venv)" >&2; exit 1; }
fi
"$venv/bin/python" -m pip install --disable-pip-version-check -q -r "$here/requirements.txt" ||
  { echo "balance setup: the pinned packages could not be installed" >&2; exit 1; }
echo "$venv/bin/python"
