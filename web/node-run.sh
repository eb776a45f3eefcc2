#!/bin/sh
# Runs a program built for WebAssembly under node with as deep a stack as the system allows:
# some tests end thousands of nested routines at once, which unwinds recursively, and
# node's own default stack is far smaller than a native program's.
ulimit -s 262144 2>/dev/null || true
limit=$(ulimit -s)
if [ "$limit" = unlimited ]; then kb=65536; else kb=$((limit * 9 / 10)); fi
exec node --no-experimental-fetch --stack-size="$kb" "$@"
