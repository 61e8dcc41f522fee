#!/usr/bin/env bash
# The sampling profiler under Wine on programs built by the compiler family: a hot function
# with its callers, work done in a second thread, time spent in a system DLL, and a program
# without debug information.
#   profile_command_test.sh COMPILER_ROOT PROGRAMS_DIR WORK_DIR VEXAL_CLI
set -u
root=$1 programs=$2 work=$3 cli=$4
here=$(cd "$(dirname "$0")/../../.." && pwd)
wine_run() { bash "$here/scripts/wine-run.sh" "$@"; }
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

rm -rf "$work"; mkdir -p "$work"
cp "$programs"/hot.c "$programs"/hotthread.c "$work/"
cd "$work"
for p in hot hotthread; do
  wine_run "$root/bin/ocm.exe" -c -g2 "$p.c" && wine_run "$root/bin/ocmlnk.exe" -subsystem console -o "$p.exe" "$p.obj" \
    || fail "building $p"
done
wine_run "$root/bin/ocmlnk.exe" -s -subsystem console -o stripped.exe hot.obj || fail "building stripped.exe"

# profile PROGRAM [ARGS...]: output in out.txt, exit code in $rc, the report in report.txt.
profile() {
  rm -f profile.info
  wine_run "$cli" profile "$@" 2>&1 | tr -d '\r' | grep -v '^wine: ' >out.txt
  rc=${PIPESTATUS[0]}
  tr -d '\r' <profile.info >report.txt 2>/dev/null || : >report.txt
}
row() { grep -E "^$1 +\|" report.txt | head -1; }          # the function's line of the report
hits() { row "$1" | cut -d'|' -f2 | tr -d ' '; }              # its direct hits
chain() { row "$1" | cut -d'|' -f3 | tr -d ' '; }             # its hits in the call chain

profile hot.exe 600
[ "$rc" = 3 ] && pass "the profiled program's exit code is its own" || fail "exit code $rc: $(cat out.txt)"
grep -qx "Finished. Return code 3" out.txt && pass "the end is told" || fail "no end: $(cat out.txt)"
grep -qx "sum [0-9]*" out.txt && pass "the program's own output comes through" || fail "no program output"
head -3 report.txt | sed -n 1p | grep -qx "Vexal profiler." && pass "profile.info is written" || fail "no report: $(cat out.txt)"
grep -qx 'Command: ""hot.exe" 600"' report.txt && pass "the report names the command" || fail "command line: $(sed -n 2p report.txt)"
first=$(sed -n 8p report.txt | cut -d'|' -f1 | tr -d ' ')
[ "$first" = inner ] && pass "the hot function comes first" || fail "first function: $first"
[ "$(chain outer)" -gt 0 ] 2>/dev/null && pass "its caller counts in the call chain" || fail "outer: $(row outer)"
[ "$(chain main)" -gt 0 ] 2>/dev/null && pass "and so does main" || fail "main: $(row main)"
inner=$(hits inner); total=$(grep '^Total direct module hits:' report.txt | awk '{print $5}')
[ "${inner:-0}" -gt 0 ] && [ $((inner * 2)) -gt "${total:-0}" ] && pass "most direct hits are in inner ($inner of $total)" \
  || fail "inner $inner of $total"
stops=$(grep '^Total profiler stops:' report.txt | awk '{print $4}')
[ "${stops:-0}" -ge "${total:-1}" ] && pass "every direct hit comes from a stop ($stops stops)" || fail "stops $stops, hits $total"
grep -q '^Dlls  ' report.txt && grep -qiE '^(kernel32|ntdll|kernelbase)[a-z]*\.dll +[0-9]+\|' report.txt \
  && pass "the time in Sleep counts for a system DLL" || fail "no DLL lines: $(cat report.txt)"
pct=$(row inner | cut -d'|' -f4 | awk '{print $1}')
awk -v p="$pct" 'BEGIN { exit !(p > 50 && p <= 100) }' && pass "inner's share is a percentage ($pct)" || fail "share $pct"
grep -q 'hot\.c$' <<<"$(row inner)" && pass "each function names its source file" || fail "no source: $(row inner)"

profile hotthread.exe
[ "$rc" = 4 ] && pass "the threaded program ends with its code" || fail "threaded exit $rc"
# The main thread waits in the system the whole time (its wait counts for main, the first
# function on its chain); the second thread's work is sampled beside it.
busy=$(hits busy); total=$(grep '^Total direct module hits:' report.txt | awk '{print $5}')
[ "${busy:-0}" -gt 0 ] && [ $((busy * 3)) -gt "${total:-0}" ] && pass "work in the second thread is sampled ($busy of $total)" \
  || fail "busy $busy of $total: $(cat report.txt)"
[ "$(chain worker)" -gt 0 ] 2>/dev/null && pass "the thread's function counts in the chain" || fail "worker: $(row worker)"

profile stripped.exe 5
[ "$rc" = 2 ] && pass "no debug information: exit 2" || fail "stripped exit $rc"
grep -qx "No debug information in exe file" out.txt && pass "and the reason is told" || fail "$(cat out.txt)"
[ ! -s report.txt ] && pass "and no report is written" || fail "a report for a stripped program"

echo "$failures failure(s)"
[ $failures -eq 0 ]
