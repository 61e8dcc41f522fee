#!/usr/bin/env bash
# The fuzz step of the test run: the same work every time, so a pass or a failure repeats.
# For each target of build/fuzz it replays every kept seed once, then explores from the
# committed seeds with a fixed random seed and a fixed number of runs. New inputs go to a
# scratch folder that is thrown away; the longer random search is scripts/fuzz.sh.
# Kept seeds: tests/fuzz-seeds/<target>/ (committed) and the fixtures the native tests write
# (build/native/fuzz-seeds/<target>/, build/fuzz/seeds/<target>/).
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

readonly kRandomSeed=${VEXAL_FUZZ_SEED:-1}
readonly kDefaultRuns=20000
# Runs per target, chosen so each explores for a few seconds.
declare -A runsOf=(
  [fuzz_cms_reader]=20000
  [fuzz_dbginfo_reader]=5000
  [fuzz_regex]=40000
  [fuzz_scanner]=5000
)

# The run repeats only with the same addresses (the stack depth is a feature), without the
# timed reload of the corpus and without the comparison tables, which vary from run to run.
fixed=(setarch "$(uname -m)" -R)
"${fixed[@]}" true 2>/dev/null || { echo "fuzz: cannot turn address randomisation off; the runs may vary"; fixed=(); }
readonly kFixedOptions=(-reload=0 -use_cmp=0)

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
shopt -s nullglob
for f in build/fuzz/fuzz_*; do
  [ -x "$f" ] && [ -f "$f" ] || continue
  name=$(basename "$f")
  log=build/fuzz/$name.log
  committed=tests/fuzz-seeds/$name
  seeds=()
  for s in "$committed" build/fuzz/seeds/$name build/native/fuzz-seeds/$name; do
    [ -d "$s" ] && seeds+=("$s"/*)
  done
  runs=${runsOf[$name]:-$kDefaultRuns}
  echo "fuzz: $name: ${#seeds[@]} seeds, then $runs runs from seed $kRandomSeed"
  if [ ${#seeds[@]} -gt 0 ] && ! "$f" -timeout=10 -rss_limit_mb=2048 "${seeds[@]}" >"$log" 2>&1; then
    echo "fuzz: $name FAILED on a kept seed"; tail -40 "$log"; status=1; continue
  fi
  corpus=$scratch/$name
  mkdir -p "$corpus"
  from=("$corpus")
  [ -d "$committed" ] && from+=("$committed")
  if ! "${fixed[@]}" "$f" -seed="$kRandomSeed" -runs="$runs" "${kFixedOptions[@]}" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="build/fuzz/$name-" "${from[@]}" >>"$log" 2>&1; then
    echo "fuzz: $name FAILED (the input is build/fuzz/$name-*)"; tail -40 "$log"; status=1
  fi
done
exit $status
