#!/usr/bin/env bash
# Drives the compiler family under Wine the way Vexal's build does.
#   family_test.sh COMPILER_ROOT DATA_DIR WORK_DIR [READBACK_PROGRAM]
set -u
root=$1 data=$2 work=$3 readback=${4:-}
here=$(cd "$(dirname "$0")/../../.." && pwd)
wine_run() { bash "$here/scripts/wine-run.sh" "$@"; }
winpath() { echo "Z:$(echo "$1" | tr / '\\')"; }
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

rm -rf "$work"; mkdir -p "$work/src" "$work/make"
cp "$data"/*.c "$data"/*.h "$data"/*.rc "$data"/*.ico "$data"/*.cur "$data"/*.bmp "$work/src/"
R=$(winpath "$root")
S=$(winpath "$work/src")

[ -f "$root/lib/kernel32.lib" ] && [ -f "$root/include/windows.h" ] && [ -f "$root/bin/ocm.exe" ] \
  && pass "compiler root layout" || fail "compiler root layout"

# 1. A program with an error gives the diagnostic line, a failure code and no object.
cd "$work/make"
wine_run "$root/bin/ocm.exe" -c -g2 "$S\\undeclared.c" 2>err.txt; rc=$?
line=$(tr -d '\r' <err.txt | grep -v '^wine: ' | head -1)
[ "$line" = "Error $S\\undeclared.c: 4 'y' undeclared" ] && pass "diagnostic line" || fail "diagnostic line: '$line'"
[ $rc -ne 0 ] && pass "error exit code $rc" || fail "compiler error exited 0"
[ ! -e undeclared.obj ] && pass "no object after an error" || fail "object left after an error"

# A warning is reported in the same grammar and does not fail the compilation.
wine_run "$root/bin/ocm.exe" -c "$S\\warning.c" 2>warn.txt; rc=$?
line=$(tr -d '\r' <warn.txt | grep -v '^wine: ' | head -1)
[ $rc -eq 0 ] && [ -f warning.obj ] && [ "$line" = "Warning $S\\warning.c: 4 assignment makes pointer from integer without a cast" ] \
  && pass "warning line" || fail "warning rc=$rc: '$line'"

# -x writes the browse file the definition finder reads.
wine_run "$root/bin/ocm.exe" -c -x "$S\\util.c"; rc=$?
[ $rc -eq 0 ] && [ "$(tr -d '\r' <util.xrf)" = "$(printf '1 %s\\util.c\nscale 1 4' "$S")" ] && pass "browse file" \
  || fail "browse file rc=$rc: $(cat util.xrf 2>&1)"
rm -f util.obj util.xrf

# 2. The dependency run lists the header.
wine_run "$root/bin/ocm.exe" -M "-Fo\$x8856455.723" "-I$R\\include" "$S\\main.c"; rc=$?
deps=$(tr -d '\r' <'$x8856455.723')
[ $rc -eq 0 ] && [ "$deps" = "$S\\util.h" ] && pass "dependency list" || fail "dependency list rc=$rc: '$deps'"

# System headers, even when named with -I, are not dependencies.
wine_run "$root/bin/ocm.exe" -M "-Fosys.dep" "-I$R\\include" "-I$S" "$S\\res_check.c"; rc=$?
deps2=$(tr -d '\r' <sys.dep)
[ $rc -eq 0 ] && [ "$deps2" = "$S\\res_ids.h" ] && pass "dependency list without system headers" || fail "system headers listed rc=$rc: '$deps2'"

# 3. A two-file program built by make from a makefile of the writer's shape runs and returns its code.
{
  printf '# Vexal Makefile for project two\n'
  printf 'CFLAGS=-I%s\\include  -g2 \n' "$R"
  printf 'CC=%s\\bin\\ocm.exe\n' "$R"
  printf 'OBJS=\\\n\tmain.obj \\\n\tutil.obj\n'
  printf '\nLIBS=\n'
  printf '\ntwo.exe:\t$(OBJS) Makefile\n'
  printf '\t%s\\bin\\ocmlnk  -subsystem console -o two.exe $(OBJS) $(LIBS)\n' "$R"
  for f in main util; do
    F=$(echo $f | tr a-z A-Z)_C
    printf '\n# Build %s.c\n%s=\\\n' "$f" "$F"
    printf '\t%s\\\n' "$deps"
    printf '\n%s.obj: $(%s) %s\\%s.c\n' "$f" "$F" "$S" "$f"
    printf '\t$(CC) -c $(CFLAGS) %s\\%s.c\n' "$S" "$f"
  done
  printf '\n'
} >Makefile
wine_run "$root/bin/make.exe" >make.out 2>make.err; rc=$?
[ $rc -eq 0 ] && [ -f two.exe ] && pass "make builds two.exe" || { fail "make rc=$rc"; cat make.out make.err; }
wine_run ./two.exe a b; rc=$?
[ $rc -eq 9 ] && pass "two.exe returns 9" || fail "two.exe returned $rc"
# Wine itself may remark on the Z: drive on standard error; only the family's lines count.
grep -v '^wine: ' make.err >make.diag || true
[ ! -s make.diag ] && pass "no diagnostics from a clean build" || { fail "diagnostics from a clean build"; cat make.err; }

# The debugger's reader finds the program's functions, lines and locals as the source has them.
if [ -n "$readback" ]; then
  wine_run "$readback" two.exe 2>/dev/null | tr -d '\r' >readback.txt
  expect() {  # LINE...
    local l
    for l in "$@"; do grep -qxF "$l" readback.txt || { fail "debug information lacks '$l'"; cat readback.txt; return; }; done
    pass "debug information has ${1%% *} ... ${!#}"
  }
  expect "codeview 1" "module $S\main.c" "module $S\util.c" "function _main 6 7 9 10 11" "function _scale 4 5 6"
  expect "local _main argc 8" "local _main argv 12" "local _main total -4" "local _main i -8" \
         "local _scale value 8" "local _scale factor 12" "local _scale product -4"
  expect "entry $S\main.c 6"
  grep -q '^message' readback.txt && fail "the reader had remarks: $(grep '^message' readback.txt)"
  order=$(grep '^local _main' readback.txt | cut -d' ' -f3 | tr '\n' ' ')
  [ "$order" = "argc argv total i " ] && pass "locals in declaration order" || fail "locals order: $order"
  # Types: structures defined after the pointer to them, enums, arrays, globals; a source named
  # relatively is recorded with its absolute path.
  cp "$work/src/types.c" .
  wine_run "$root/bin/ocm.exe" -c -g2 types.c && wine_run "$root/bin/ocmlnk.exe" -subsystem console -o types.exe types.obj
  wine_run "$readback" types.exe limit 2>/dev/null | tr -d '\r' >readback.txt
  M=$(winpath "$work/make")
  expect "module $M\types.c" "type _walk list struct node *" "type _walk c enum colour" "type _walk local struct node" \
         "type _walk buffer char[8]" "type _walk ratio double" "type _walk count unsigned short" "global limit int"
  # A Windows program: WinMain is stdcall, and the debugger finds the entry by that name.
  wine_run "$root/bin/ocm.exe" -c -g2 "$S\\winprog.c" && \
    wine_run "$root/bin/ocmlnk.exe" -subsystem windows -o winprog.exe winprog.obj user32.lib gdi32.lib
  wine_run ./winprog.exe ab; rc=$?
  [ $rc -eq 42 ] && pass "Windows program runs" || fail "winprog.exe returned $rc"
  wine_run "$readback" winprog.exe 2>/dev/null | tr -d '\r' >readback.txt
  expect "function _WinMain@16 4 5" "entry $S\winprog.c 4"
else
  echo "skipped: no debug information reader in this build"
fi

# 4. make -q: 0 when up to date, 199 after a header changed.
wine_run "$root/bin/make.exe" -q; rc=$?
[ $rc -eq 0 ] && pass "make -q up to date" || fail "make -q up to date gave $rc"
sleep 1; touch "$work/src/util.h"
wine_run "$root/bin/make.exe" -q; rc=$?
[ $rc -eq 199 ] && pass "make -q not up to date gives 199" || fail "make -q not up to date gave $rc"

# 5. Bad input: a diagnostic line, a failure code, nothing half-written.
printf 'this is not an object' >junk.obj
printf 'nor a library' >junk.lib
check_bad() {  # NAME OUTPUT-FILE COMMAND...
  local name=$1 out=$2; shift 2
  rm -f "$out"
  wine_run "$@" 2>bad.err; local rc=$?
  local first; first=$(tr -d '\r' <bad.err | grep -v '^wine: ' | head -1)
  if [ $rc -ne 0 ] && [[ "$first" == Error\ * ]] && [ ! -e "$out" ]; then pass "$name"; else fail "$name rc=$rc '$first'"; fi
}
check_bad "missing source" missing.obj "$root/bin/ocm.exe" -c missing.c
cp "$work/src/undeclared.c" stale.c; printf 'stale' >stale.obj
check_bad "an error removes the object of an earlier compilation" stale.obj "$root/bin/ocm.exe" -c stale.c
check_bad "unreadable object" bad.exe "$root/bin/ocmlnk.exe" -o bad.exe junk.obj
check_bad "library that is not a library" bad.exe "$root/bin/ocmlnk.exe" -o bad.exe main.obj junk.lib
check_bad "missing object" bad.exe "$root/bin/ocmlnk.exe" -o bad.exe nothere.obj
check_bad "undefined symbol" bad.exe "$root/bin/ocmlnk.exe" -o bad.exe main.obj
check_bad "librarian with a bad object" bad.lib "$root/bin/ocmlib.exe" /OUT:bad.lib util.obj junk.obj
check_bad "unknown option" x.obj "$root/bin/ocm.exe" -Q "$S\\util.c"

# 6. A library built by the librarian links.
wine_run "$root/bin/ocmlib.exe" /OUT:util.lib util.obj; rc=$?
wine_run "$root/bin/ocmlnk.exe" -s -subsystem console -o withlib.exe main.obj util.lib; rc2=$?
wine_run ./withlib.exe; rc3=$?
[ $rc -eq 0 ] && [ $rc2 -eq 0 ] && [ $rc3 -eq 7 ] && pass "library links" || fail "library: $rc $rc2 $rc3"

# 7. A DLL with the default entry name, its import definitions, -Zp1, -s and a map file.
cd "$work/make"
wine_run "$root/bin/ocm.exe" -c -g2 "$S\\triple.c" && wine_run "$root/bin/ocmlnk.exe" -dll -o triple.dll triple.obj; rc=$?
[ $rc -eq 0 ] && [ -f triple.dll ] && [ -f triple.def ] && [ ! -e triple.dll.~lnk ] && pass "DLL and its import definitions" || fail "DLL rc=$rc: $(ls)"
grep -qx 'LIBRARY triple.dll' triple.def && pass "import definitions name the DLL" || fail "triple.def: $(cat triple.def)"
wine_run "$root/bin/ocm.exe" -c -Zp1 "$S\\use_triple.c" && \
  wine_run "$root/bin/ocmlnk.exe" -s -subsystem console -map use_triple.map -o use_triple.exe use_triple.obj triple.def
wine_run ./use_triple.exe; rc=$?
[ $rc -eq 113 ] && pass "program calls the DLL, whose entry ran, with packed structures" || fail "use_triple.exe returned $rc"
grep -q 'function  main' use_triple.map && pass "map file" || fail "map file: $(head -5 use_triple.map)"
if [ -n "$readback" ]; then
  wine_run "$readback" use_triple.exe 2>/dev/null | tr -d '\r' >stripped.txt
  grep -q '^failed No debugging information' stripped.txt && pass "-s leaves no debug information" || fail "-s: $(cat stripped.txt)"
fi

# -g3 and -g4: the program prints a stack trace with source lines when it fails.
wine_run "$root/bin/ocm.exe" -c -g4 "$S\\crash.c" && wine_run "$root/bin/ocmlnk.exe" -subsystem console -o crash.exe crash.obj
wine_run ./crash.exe 2>trace.txt; rc=$?
trace=$(tr -d '\r' <trace.txt | grep -v '^wine')
if [ $rc -ne 0 ] && echo "$trace" | grep -q 'crash.c:4: at crash: RUNTIME ERROR' && echo "$trace" | grep -q 'crash.c:9: by main'; then
  pass "run-time stack trace"
else
  fail "run-time stack trace rc=$rc: $trace"
fi

# 8. A resource script with every statement compiles, links and loads through the system.
cd "$work/make"
wine_run "$root/bin/ocmrc.exe" "-I$S" "$S\\resources.rc" 2>rc.err; rc=$?
[ $rc -eq 0 ] && [ -f resources.res ] && pass "resource script compiles" || { fail "ocmrc rc=$rc"; cat rc.err; }
wine_run "$root/bin/ocm.exe" -c "$S\\res_check.c" && \
  wine_run "$root/bin/ocmlnk.exe" -s -subsystem console -o res_check.exe res_check.obj resources.res user32.lib
wine_run ./res_check.exe; rc=$?
[ $rc -eq 0 ] && pass "resources load" || fail "res_check.exe returned $rc"
printf 'M MENU\nBEGIN\n  MENUITEM "a" 1\n  ITEM "b", 2\nEND\n' >"$work/src/broken.rc"
check_bad "resource script with a syntax error" broken.res "$root/bin/ocmrc.exe" "$S\\broken.rc"
wine_run "$root/bin/ocmrc.exe" "$S\\broken.rc" 2>bad.err
line=$(tr -d '\r' <bad.err | grep -v '^wine: ' | head -1)
[ "$line" = "Error $S\\broken.rc: 4 MENUITEM or POPUP expected near 'ITEM'" ] && pass "resource error line" || fail "resource error line: '$line'"

# Vexal's own resource script, when this tree has one, compiles and links.
own=$here/resources/vexal.rc
if [ -f "$own" ]; then
  O=$(winpath "$(dirname "$own")")
  # The script takes its ids from src/base.
  wine_run "$root/bin/ocmrc.exe" "-I$O" "-I$(winpath "$here/src")" -o vexal.res "$O\\vexal.rc" 2>own.err; rc=$?
  wine_run "$root/bin/ocmlnk.exe" -s -subsystem console -o own.exe res_check.obj vexal.res user32.lib 2>>own.err; rc2=$?
  [ $rc -eq 0 ] && [ $rc2 -eq 0 ] && pass "Vexal's resource script" || { fail "Vexal's resource script: $rc $rc2"; grep -v '^wine: ' own.err; }
fi

echo "$failures failure(s)"
[ $failures -eq 0 ]
