#!/usr/bin/env bash
# Runs every fuzz target of build/fuzz for the given seconds, from its seed corpus, with a new
# random seed each time: the long search for developers (the test run uses fuzz-check.sh).
# An input it finds joins tests/fuzz-seeds/<target>/ together with the mend that makes it pass.
# A target's seeds are in tests/fuzz-seeds/<target>/ (committed) and build/fuzz/seeds/<target>/
# (written by the tests that make fixtures); new finds stay in build/fuzz/corpus/<target>/.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
seconds=${1:-15}
status=0
shopt -s nullglob
for f in build/fuzz/fuzz_*; do
  [ -x "$f" ] && [ -f "$f" ] || continue
  name=$(basename "$f")
  corpus=build/fuzz/corpus/$name
  mkdir -p "$corpus"
  dirs=("$corpus")
  for s in tests/fuzz-seeds/$name build/fuzz/seeds/$name build/native/fuzz-seeds/$name; do [ -d "$s" ] && dirs+=("$s"); done
  echo "fuzz: $name for ${seconds}s"
  if ! "$f" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 "${dirs[@]}" >"build/fuzz/$name.log" 2>&1; then
    echo "fuzz: $name FAILED"; tail -40 "build/fuzz/$name.log"; status=1
  fi
done
exit $status
