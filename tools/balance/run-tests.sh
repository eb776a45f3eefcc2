#!/bin/sh
# The lab's test under CTest: run-tests.sh HOLDVANE. Skipped (exit 77) when the lab's
# environment (tools/balance/setup.sh) has not been set up.
here=$(cd "$(dirname "$0")" && pwd)
venv="${HOLDVANE_BALANCE_VENV:-$here/../../build/balance-venv}"
if [ ! -x "$venv/bin/python" ]; then
  echo "balance lab: no environment at $venv (tools/balance/setup.sh): skipped"
  exit 77
fi
HOLDVANE_BINARY="$1" exec "$venv/bin/python" -m pytest -q -p no:cacheprovider "$here/test_lab.py"
