#!/usr/bin/env bash
# Builds the optimised tree and runs every benchmark program; each prints its own figures.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
bash scripts/build.sh bench
for b in build/bench/benchbin/*; do
  [ -x "$b" ] && [ -f "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" "$@"
done
