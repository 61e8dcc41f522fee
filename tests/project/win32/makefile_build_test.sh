#!/usr/bin/env bash
# A project file turned into a makefile by vexal-cli, built by the family's make under Wine, in a
# folder whose name holds a blank and an ampersand: the program runs and returns its code, and a
# touched header makes make -q report the work left (199).
#   makefile_build_test.sh VEXAL_CLI COMPILER_ROOT DATA_DIR WORK_DIR
set -u
cli=$1 root=$2 data=$3 work=$4
here=$(cd "$(dirname "$0")/../../.." && pwd)
wine_run() { bash "$here/scripts/wine-run.sh" "$@"; }
winpath() { echo "Z:$(echo "$1" | tr / '\\')"; }
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

rm -rf "$work"
proj="$work/my proj & co"
mkdir -p "$proj/ocm"
cp "$data"/main.c "$data"/util.c "$data"/util.h "$data"/app.rc "$proj/"
R=$(winpath "$root")
P=$(winpath "$proj")
{
  printf 'Vexal project file. Do NOT edit\n'
  printf 'SOFTWARE\\ocm\\Vexal\\two\n'
  printf 'Name\ttwo\n'
  printf 'ProjectPath\t%s\n' "$P"
  printf 'SourcesDir\t%s\n' "$P"
  printf 'MakeName\t%s\\bin\\make.exe\n' "$R"
  printf 'MakeArgs\t\n'
  printf 'MakeDir\t%s\\ocm\n' "$P"
  printf 'Exe\ttwo.exe\n'
  printf 'Includes\t%s\\include\n' "$R"
  printf 'CompilerFlags\t136\n'
  printf 'ErrorFile\t%s\\ocm\\two.err\n' "$P"
  printf 'PrjFiles\t4\n'
  # The resource script before a source: its dependency run must not turn the later ones off.
  printf 'File1\tMAIN.C\nFile2\tAPP.RC\nFile3\tUTIL.C\nFile4\tUTIL.H\n'
} >"$work/two.prj"

wine_run "$cli" makefile "$(winpath "$work/two.prj")" >cli.out 2>"$work/cli.err"; rc=$?
mk="$proj/ocm/Makefile"
[ $rc -eq 0 ] && [ -f "$mk" ] && pass "vexal-cli writes the makefile" || { fail "vexal-cli rc=$rc"; cat "$work/cli.err"; }
grep -qxF "$(printf '\t..\\util.h\\')" "$mk" 2>/dev/null && pass "the header is a dependency, below the make folder" \
  || { fail "no dependency line for util.h"; cat "$mk"; }
grep -q '^APP_RC=' "$mk" 2>/dev/null && pass "the resource script has its rule" || fail "no resource rule"
tr -d '\r' <"$mk" | grep -A1 '^APP_RC=' | grep -qxF "$(printf '\t..\\util.h\\')" && pass "the resource script's header is its dependency" \
  || fail "no dependency line for the resource script"
tr -d '\r' <"$mk" | grep -A1 '^UTIL_C=' | grep -qxF "$(printf '\t..\\util.h\\')" && pass "a source after the resource script keeps its dependencies" \
  || { fail "util.c lost its dependencies after the resource script"; cat "$work/cli.err"; }

cd "$proj/ocm"
# The resource compiler is named without its folder: make finds it on the path.
export WINEPATH="$R\\bin"
wine_run "$root/bin/make.exe" >"$work/make.out" 2>"$work/make.err"; rc=$?
[ $rc -eq 0 ] && [ -f two.exe ] && [ -f app.res ] && pass "make builds two.exe with its resources" \
  || { fail "make rc=$rc"; cat "$work/make.out" "$work/make.err"; }
wine_run ./two.exe a b; rc=$?
[ $rc -eq 10 ] && pass "two.exe returns 10" || fail "two.exe returned $rc"

wine_run "$root/bin/make.exe" -q; rc=$?
[ $rc -eq 0 ] && pass "make -q: up to date" || fail "make -q up to date gave $rc"
sleep 1; touch "$proj/util.h"
wine_run "$root/bin/make.exe" -q; rc=$?
[ $rc -eq 199 ] && pass "make -q after touching the header gives 199" || fail "make -q after the header gave $rc"
wine_run "$root/bin/make.exe" >"$work/make2.out" 2>&1; rc=$?
tr -d '\r' <"$work/make2.out" | grep -c 'ocm.exe' >"$work/count"
[ $rc -eq 0 ] && [ "$(cat "$work/count")" = 2 ] && pass "both sources that include the header are compiled again" \
  || { fail "rebuild rc=$rc compiled $(cat "$work/count")"; cat "$work/make2.out"; }
wine_run "$root/bin/make.exe" -q; rc=$?
[ $rc -eq 0 ] && pass "up to date again" || fail "make -q after the rebuild gave $rc"

[ $failures -eq 0 ] && echo "all passed" || echo "$failures failed"
exit $((failures > 0))
