#!/usr/bin/env bash
# The headless debugger under Wine on small programs built by the compiler family: breakpoints,
# the step commands, exceptions, threads, a DLL, output strings, kill, a program without debug
# information and one in a folder with blanks.
#   debug_command_test.sh COMPILER_ROOT PROGRAMS_DIR WORK_DIR VEXAL_CLI
set -u
root=$1 programs=$2 work=$3 cli=$4
here=$(cd "$(dirname "$0")/../../.." && pwd)
wine_run() { bash "$here/scripts/wine-run.sh" "$@"; }
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

rm -rf "$work"; mkdir -p "$work/with blanks"
cp "$programs"/*.c "$work/"
cd "$work"
build() {  # NAME [LINK ARGS...]
  local name=$1; shift
  wine_run "$root/bin/ocm.exe" -c -g2 "$name.c" && wine_run "$root/bin/ocmlnk.exe" -subsystem console -o "$name.exe" "$name.obj" "$@" \
    || fail "building $name"
}
build recurse
build spin
build faults
build output
build twothreads
wine_run "$root/bin/ocm.exe" -c -g2 square.c && wine_run "$root/bin/ocmlnk.exe" -dll -o square.dll square.obj || fail "building square.dll"
build usesquare square.def
wine_run "$root/bin/ocmlnk.exe" -s -subsystem console -o stripped.exe recurse.obj || fail "building stripped.exe"
cp recurse.exe "with blanks/recurse.exe"

# debug SCRIPT-TEXT PROGRAM [ARGS...]: runs the headless debugger; output in out.txt, code in $rc.
debug() {
  local script=$1; shift
  printf '%s\n' "$script" >script.txt
  wine_run "$cli" debug "$@" -x script.txt 2>&1 | tr -d '\r' | grep -v '^wine: ' >out.txt
  rc=${PIPESTATUS[0]}
}
has() {  # NAME LINE...: every line occurs in out.txt, in this order
  local name=$1; shift
  local rest
  rest=$(cat out.txt)
  for l in "$@"; do
    if ! grep -qxF -- "$l" <<<"$rest"; then fail "$name: no line '$l'"; cat out.txt; return 1; fi
    rest=$(sed -n "$(grep -nxF -- "$l" <<<"$rest" | head -1 | cut -d: -f1),\$p" <<<"$rest" | tail -n +2)
  done
  pass "$name"
}

debug $'break recurse.c:8\nrun\ncontinue\ncontinue' recurse.exe
has "breakpoint in a recursive function, hit at each level" "Breakpoint 1 at $(grep -o '0x[0-9a-f]* {recurse.c:8}' out.txt | head -1)" \
  "stopped at recurse.c:8 in depth (breakpoint 1)" "stopped at recurse.c:8 in depth (breakpoint 1)" "total 9" "Finished. Return code 9"
[ "$rc" = 9 ] && pass "exit code is the program's" || fail "exit code $rc"

debug $'break recurse.c:18\nrun\nstep\nfinish\nnext\ncontinue' recurse.exe
first=$(grep -o 'recurse.c:[0-9]* in depth (step)' out.txt | head -1)
has "step into the callee and out again" "stopped at recurse.c:18 in main (breakpoint 1)" "stopped at $first" \
  "stopped at recurse.c:18 in main (step)" "stopped at recurse.c:19 in main (step)" "Finished. Return code 9"
[[ "$first" =~ ^recurse.c:[34]\  ]] || fail "step in stopped at $first"

# An early return jumps past the last line straight to the epilogue: each step out still ends one
# level up, in the caller's frame.
debug $'break recurse.c:7\nrun\nfinish\nprint n\nfinish\nprint n\nfinish\ncontinue' recurse.exe
has "step out of an early return, level by level" "stopped at recurse.c:7 in depth (breakpoint 1)" \
  "stopped at recurse.c:9 in depth (step)" "n = 2" "stopped at recurse.c:9 in depth (step)" "n = 3" \
  "stopped at recurse.c:18 in main (step)" "Finished. Return code 9"

debug $'break recurse.c:18\nrun\nnext\nnext' recurse.exe
has "next over a call" "stopped at recurse.c:18 in main (breakpoint 1)" "stopped at recurse.c:19 in main (step)" \
  "stopped at recurse.c:20 in main (step)"

debug $'break recurse.c:14\nrun\nuntil recurse.c:19\ncontinue' recurse.exe
has "until" "stopped at recurse.c:14 in main (breakpoint 1)" "stopped at recurse.c:19 in main (until)" "Finished. Return code 9"

debug $'break recurse.c:16\nrun\njump recurse.c:22\njump recurse.c:8\njump recurse.c:18\ncontinue' recurse.exe
has "jump and its refusal" "stopped at recurse.c:16 in main (breakpoint 1)" "Impossible to jump outside the current function" \
  "Impossible to jump outside the current function" "stopped at recurse.c:18 in main (jump)" "total 6" "Finished. Return code 6"

debug $'break recurse.c:17\nrun\ncontinue\ncontinue\ndelete 1\ncontinue' recurse.exe
has "a breakpoint in a loop, then deleted" "stopped at recurse.c:17 in main (breakpoint 1)" "stopped at recurse.c:17 in main (breakpoint 1)" \
  "stopped at recurse.c:17 in main (breakpoint 1)" "Deleted breakpoint 1" "Finished. Return code 9"
[ "$(grep -c '^stopped' out.txt)" = 3 ] || fail "loop stops: $(grep -c '^stopped' out.txt)"

debug $'break twothreads.c:8\nrun\ncontinue' twothreads.exe
has "a breakpoint in the second thread" "stopped at twothreads.c:8 in worker (breakpoint 1)" "Finished. Return code 21"

debug $'run\ncontinue' faults.exe
has "access violation: passed to the program first, halted at the second chance" \
  "$(grep -o '^Exception: Access Violation at address 0x[0-9a-f]* - First Chance' out.txt | head -1)" \
  "$(grep -o '^Exception: Access Violation at address 0x[0-9a-f]* - Second Chance' out.txt | head -1)" \
  "stopped at faults.c:10 in poke (exception)"
grep -q '^Finished. Return code ' out.txt && pass "the faulting program ends cleanly" || { fail "no end after the fault"; cat out.txt; }
grep -q '^Exception: Access Violation at address 0x.* - First Chance' out.txt || fail "no first chance line"

debug $'run\ncontinue\ncontinue' faults.exe d
has "divide by zero halts at the first chance" "$(grep -o '^Exception: Divide By Zero at address 0x[0-9a-f]* - First Chance' out.txt | head -1)" \
  "stopped at faults.c:5 in divide (exception)"
grep -q '^Exception: Divide By Zero at address 0x[0-9a-f]* - First Chance$' out.txt || fail "no divide line: $(cat out.txt)"
grep -q '^Finished. Return code ' out.txt && pass "the divide ends cleanly" || fail "no end after divide"

start=$(date +%s)
debug $'break spin.c:7\nrun\ncontinue\nkill' spin.exe
has "kill in the middle of a loop" "stopped at spin.c:7 in main (breakpoint 1)" "stopped at spin.c:7 in main (breakpoint 1)" "Finished. Return code 0"
[ $(( $(date +%s) - start )) -lt 20 ] || fail "kill took too long"

debug $'run' output.exe
has "output strings" 'Output Debug String: ' ' + "short message"' "Finished. Return code 4"
long=$(grep '^ + "abcdefghij' out.txt | head -1)
[ ${#long} -eq $((2048 + 5)) ] && pass "a long output string is cut to 2048 characters" || fail "long output string of ${#long}"

debug $'break square.c:5\nrun\ncontinue' usesquare.exe
has "a breakpoint in a DLL" "stopped at square.c:5 in square (breakpoint 1)" "Finished. Return code 36"
debug $'break usesquare.c:7\nrun\nstep\nfinish' usesquare.exe
has "step into a DLL's function" "stopped at usesquare.c:7 in main (breakpoint 1)" \
  "$(grep -o '^stopped at square.c:[0-9]* in square (step)' out.txt | head -1)" "stopped at usesquare.c:7 in main (step)"
grep -q '^stopped at square.c:[34] in square (step)$' out.txt || fail "step into the DLL: $(cat out.txt)"

debug $'run' stripped.exe
has "a program without debug information runs" "$(grep -o '^No debugging information in .*' out.txt | head -1)" "total 9" "Finished. Return code 9"
grep -q '^No debugging information in stripped.exe$' out.txt || fail "no notice: $(cat out.txt)"

debug $'break recurse.c:18\nrun\ncontinue' "with blanks/recurse.exe"
has "a program in a folder with blanks" "stopped at recurse.c:18 in main (breakpoint 1)" "Finished. Return code 9"

debug $'break recurse.c:7\nrun\nbacktrace\nprint n\nprint depth\nprint n+\nregisters' recurse.exe
has "backtrace three deep with the arguments" "stopped at recurse.c:7 in depth (breakpoint 1)" \
  "depth: recurse.c: 7" "           int n 1" "depth: recurse.c: 8" "           int n 2" \
  "depth: recurse.c: 8" "           int n 3" "main: recurse.c: 18" "           int argc 1" \
  "n = 1" "$(grep -o '^depth = function at 0x[0-9a-f]*' out.txt)" "Incorrect expression"
grep -q '^EAX=[0-9A-F]\{8\} EBX=' out.txt && grep -q '^EIP=[0-9A-F]\{8\} EFLAGS=' out.txt && pass "registers" || fail "registers: $(cat out.txt)"

debug $'break recurse.c:16\nrun\nlocals\nnext\nnext\nlocals\nx 0x401000 4' recurse.exe
has "locals change after a step" "total = 0" "i = 0" "stopped at recurse.c:17 in main (step)" \
  "stopped at recurse.c:17 in main (step)" "total = 0" "i = 1"
grep -q '^0x00401000: [0-9a-f][0-9a-f] [0-9a-f][0-9a-f] [0-9a-f][0-9a-f] [0-9a-f][0-9a-f]$' out.txt && pass "memory dump" || fail "x: $(cat out.txt)"

debug $'break recurse.c:17\nrun\nwatch total\nwatch i\ncontinue\ncontinue' recurse.exe
has "a watch marked changed" "watch total = 0" "watch i = 0" "stopped at recurse.c:17 in main (breakpoint 1)" \
  "watch total = 0" "watch i = 1 (changed)" "stopped at recurse.c:17 in main (breakpoint 1)" "watch total = 1 (changed)" \
  "watch i = 2 (changed)"

debug $'break recurse.c:18\nrun\nset total = 100\nset i = 3.5\nset nothere = 1\nprint total\ncontinue' recurse.exe
has "set changes a local the program then uses" "stopped at recurse.c:18 in main (breakpoint 1)" "total = 100" \
  "Value 3.5 is not a whole number" 'No symbol "nothere" in the current context' "total = 100" "total 106" \
  "Finished. Return code 106"

debug $'break recurse.c:8\nrun\ndisassemble\ndisassemble 0x1' recurse.exe
has "disassembly of the current function" "stopped at recurse.c:8 in depth (breakpoint 1)" \
  "$(grep -o '^Break at [0-9a-f]* (depth) .*recurse.c$' out.txt | head -1)" "Cannot read the code at 0x1"
grep -q '^=> [0-9a-f]* *[a-z]' out.txt && pass "the current instruction is marked" || fail "no current line: $(cat out.txt)"
grep -q 'call .*(depth)$' out.txt && pass "a call names the function it reaches" || fail "no call to depth: $(cat out.txt)"
grep -q '(%ebp).*(n)$' out.txt && pass "an EBP operand names its argument" || fail "no (n): $(cat out.txt)"
grep -q 'int3' out.txt && fail "a breakpoint shows as int3" || pass "breakpoints show the program's own instruction"

wine_run "$cli" debug nothere.exe -x script.txt >/dev/null 2>&1; rc=$?
[ $rc -eq 2 ] && pass "a program that cannot start gives 2" || fail "missing program gave $rc"

echo "$failures failure(s)"
[ $failures -eq 0 ]
