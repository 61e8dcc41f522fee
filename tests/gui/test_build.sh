#!/usr/bin/env bash
# The road of a build: a project with two C files, one with an error; F9 writes the makefile and
# runs make; the results list shows the diagnostic; a double click puts the caret on that line
# of that file; the fix is typed and saved; F9 builds; Execute runs the program and its exit
# code is shown.
source "$(dirname "$0")/lib.sh"
start_x
reg_clear
P="$WORK/two proj"
mkdir -p "$P/ocm"
cp "$VEXAL_SOURCE/tests/gui/data/build/"{main.c,util.c,util.h} "$P/"
WP=$(winpath "$P")
R=$(winpath "${VEXAL_COMPILER_ROOT:-$VEXAL_BUILD/../compiler-root}")
key='HKCU\Software\ocm\Vexal\two'
put() { timeout -k 2 30 wine reg add "$key" /v "$1" /t REG_SZ /d "$2" /f >/dev/null 2>&1; }
put Name two; put ProjectPath "$WP"; put SourcesDir "$WP"; put MakeName "$R\\bin\\make.exe"; put MakeArgs ""
put MakeDir "$WP\\ocm"; put Exe two.exe; put DbgExeName two.exe; put CompilerFlags 136; put Includes "$R\\include"
put ErrorFile "$WP\\ocm\\two.err"; put PrjFiles 2; put File1 MAIN.C; put File2 UTIL.C
put OpenFiles 1; put OpenFile1 "$(echo "$WP\\UTIL.C" | tr a-z A-Z) 1 20 20 600 400"
timeout -k 2 30 wine reg add 'HKCU\Software\ocm\Vexal' /v CurrentProject /t REG_SZ /d two /f >/dev/null 2>&1

start_vexal
expect_contains "$(vxsend title)" "two" "the last project is open at start-up"
focus_desktop

# 1. F9: the makefile is missing, written on request, and make runs.
xdotool key F9
vxsend dialog "Information" "&Yes" >/dev/null || fail "no question about the missing makefile"
sleep 6
rect=$(vxsend list 4801) || fail "no result list"
screenshot build-error
err=$(tr -d '\r' <"$P/ocm/two.err" 2>/dev/null)
expect_contains "$err" "util.c: 5 'missing' undeclared" "the diagnostics file names util.c line 5"

set -- $rect
[ "${5:-0}" -ge 2 ] && pass "the list shows the diagnostic and the result line" || fail "the list holds ${5:-no} lines"

# 2. A double click on the diagnostic (the list's first line) opens util.c at line 5.
desk=$(xdotool search --name 'vexal' 2>/dev/null | head -1)
xdotool mousemove --window "$desk" $(( $1 + 40 )) $(( $2 + 8 )) click --repeat 2 --delay 120 1
sleep 2
screenshot build-diagnostic
focus_desktop
# The caret is at the end of the selected line: take the error out and save.
xdotool key End
for _ in $(seq 1 11); do xdotool key BackSpace; done
xdotool type --delay 30 ';'
vxsend command 1103 >/dev/null
sleep 1
expect_eq "$(sed -n 5p "$P/util.c" | tr -d '\r')" "    return 3 * value;" "the caret was on the diagnostic's line and the fix is saved"

# 3. F9 again builds; the program runs and returns 3 * 1 + 1.
focus_desktop
xdotool key F9
sleep 8
screenshot build-success
[ -f "$P/ocm/two.exe" ] && pass "two.exe is built" || fail "two.exe is not built: $(cat "$P/ocm/two.err" 2>/dev/null)"
expect_eq "$(tr -d '\r' <"$P/ocm/two.err" 2>/dev/null | grep -v '^wine: ')" "" "the build wrote no diagnostics"
vxsend post 1295 >/dev/null
sleep 6
screenshot build-executed
stop_vexal
finish
