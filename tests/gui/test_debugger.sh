#!/usr/bin/env bash
# A debugging run as a user walks it: F2 on a line, F5 and the Debug dialog, the halt at the
# entry, F5 to the breakpoint with the execution line in the margin, the debugger's F-keys
# stepping, the breakpoint taken away again, the end of the program and the menus back.
source "$(dirname "$0")/lib.sh"
start_x
reg_clear
ROOT="${VEXAL_COMPILER_ROOT:-$VEXAL_BUILD/../compiler-root}"
cp "$VEXAL_SOURCE/tests/debugger/win32/programs/recurse.c" "$WORK/"
(cd "$WORK" && wine "$ROOT/bin/ocm.exe" -c -g2 recurse.c >/dev/null 2>&1 &&
  wine "$ROOT/bin/ocmlnk.exe" -subsystem console -o recurse.exe recurse.obj >/dev/null 2>&1)
[ -f "$WORK/recurse.exe" ] && pass "the program is built" || fail "recurse.exe was not built"
wine reg add 'HKCU\Software\ocm\Vexal' /v DebuggerExeName /t REG_SZ /d "$(winpath "$WORK/recurse.exe")" /f >/dev/null 2>&1
wine reg add 'HKCU\Software\ocm\Vexal' /v DebuggerDir /t REG_SZ /d "$(winpath "$WORK")" /f >/dev/null 2>&1

line() { vxsend message 4044; }  # the caret line of the active document
# The menu bar's row of the screen, to tell the debug menus from the usual ones.
menu_row() { screenshot "$1" >/dev/null; convert "$ARTIFACTS/$1.png" -crop 960x16+0+24 "$WORK/$1-menu.png"; }
menu_diff() { compare -metric AE "$WORK/$1-menu.png" "$WORK/$2-menu.png" null: 2>&1; }
start_vexal "$(winpath "$WORK/recurse.c")"
focus_desktop
menu_row before
# 1. F2 on line 18 marks it before the run.
xdotool key --delay 80 Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down
expect_eq "$(line)" "18" "the caret is on line 18"
xdotool key F2
sleep 0.5
# 2. F5 asks for the program; Ok starts it and it halts at main's first line.
xdotool key F5
vxsend dialog "Debug" "Ok" >/dev/null || fail "no Debug dialog"
sleep 3
expect_eq "$(line)" "13" "the run halts at the entry function's first line"
menu_row during
[ "$(menu_diff before during)" != 0 ] && pass "the debug menus are in the menu bar" || fail "the menu bar did not change"
# 3. F5 runs to the breakpoint; the execution line is marked in the margin.
focus_desktop
xdotool key F5
sleep 2
expect_eq "$(line)" "18" "F5 runs to the breakpoint on line 18"
screenshot debugger-breakpoint
# 4. F8 steps into depth, F9 steps out again, F4 goes over the next line.
xdotool key F8
sleep 2
[[ "$(line)" =~ ^[34]$ ]] && pass "F8 steps into depth" || fail "F8 stopped on line $(line)"
screenshot debugger-step-in
xdotool key F9
sleep 2
expect_eq "$(line)" "18" "F9 steps out to the caller's line"
xdotool key F4
sleep 2
expect_eq "$(line)" "19" "F4 steps over the line"
# 5. Back on line 18 the breakpoint goes with F2; F5 runs the program to its end.
xdotool key Up
expect_eq "$(line)" "18" "the caret is back on line 18"
xdotool key F2
sleep 0.5
xdotool key F5
expect_contains "$(vxsend dialog "Information" "OK")" "Finished. Return code 9" "the end of the program is told"
sleep 2
menu_row after
expect_eq "$(menu_diff before after)" "0" "the usual menus are back"
screenshot debugger-ended
stop_vexal
finish
