#!/usr/bin/env bash
# Breakpoints kept in the project as a user meets them: F2 on a line of a project's file, the
# project closed (the breakpoint is stored with it) and opened again from the chooser (the line
# is marked again), F5 stops there; Vexal ended and started again (the project opens with it),
# and the run still stops at that line.
source "$(dirname "$0")/lib.sh"
start_x
reg_clear
ROOT="${VEXAL_COMPILER_ROOT:-$VEXAL_BUILD/../compiler-root}"
cp "$VEXAL_SOURCE/tests/debugger/win32/programs/recurse.c" "$WORK/"
(cd "$WORK" && wine "$ROOT/bin/ocm.exe" -c -g2 recurse.c >/dev/null 2>&1 &&
  wine "$ROOT/bin/ocmlnk.exe" -subsystem console -o recurse.exe recurse.obj >/dev/null 2>&1)
[ -f "$WORK/recurse.exe" ] && pass "the program is built" || fail "recurse.exe was not built"
W=$(winpath "$WORK")
top='HKCU\Software\ocm\Vexal'
key="$top\\bpdemo"
put() { wine reg add "$1" /v "$2" /t REG_SZ /d "$3" /f >/dev/null 2>&1; }
put "$key" ProjectPath "$W"
put "$key" SourcesDir "$W"
put "$key" MakeDir "$W"
put "$key" Exe recurse.exe
put "$key" CompilerFlags 136
put "$key" PrjFiles 1
put "$key" File1 RECURSE.C
put "$top" CurrentProject bpdemo
put "$top" DebuggerExeName "$W\\recurse.exe"
put "$top" DebuggerDir "$W"

line() { vxsend message 4044; }  # the caret line of the active document
# Rows of the document window drawn in the breakpoint line's ink (0x0000C0, outside a debug
# session) without any black: keywords share the ink, but only a breakpoint line has no black.
breakpoint_rows() {
  screenshot "$1" >/dev/null
  local t=$WORK/rows
  convert "$ARTIFACTS/$1.png" -crop 680x450+18+70 +repage -fill black -fuzz 8% +opaque 'rgb(192,0,0)' -fill white \
    -opaque 'rgb(192,0,0)' -colorspace gray -scale 1x450! -depth 16 txt:- | tail -n +2 | sed 's/.*: (\([0-9]*\),.*/\1/' >$t.r
  convert "$ARTIFACTS/$1.png" -crop 680x450+18+70 +repage -fill white -fuzz 8% +opaque 'rgb(0,0,0)' -negate \
    -colorspace gray -scale 1x450! -depth 16 txt:- | tail -n +2 | sed 's/.*: (\([0-9]*\),.*/\1/' >$t.b
  paste $t.r $t.b | awk '{ r = $1/65535*680; b = $2/65535*680; if (r > 6 && b < 1) n++ } END { print n+0 }'
}
# F5 and the Debug dialog, F5 again to the breakpoint; then F5 to the end of the program.
run_to_breakpoint() {
  focus_desktop
  xdotool key F5
  vxsend dialog "Debug" "Ok" >/dev/null || fail "no Debug dialog ($1)"
  sleep 3
  expect_eq "$(line)" "13" "the run halts at the entry function's first line ($1)"
  focus_desktop
  xdotool key F5
  sleep 2
  expect_eq "$(line)" "18" "F5 stops at the kept breakpoint on line 18 ($1)"
  screenshot "kept-breakpoint-$1"
  xdotool key F5
  expect_contains "$(vxsend dialog "Information" "OK")" "Finished. Return code 9" "the program runs to its end ($1)"
  sleep 2
}

start_vexal
focus_desktop
expect_contains "$(vxsend title)" "bpdemo" "the project opens with Vexal"
vxsend post 1276 >/dev/null   # open all the project's files
sleep 2
expect_contains "$(vxsend children | tr A-Z a-z)" "recurse.c" "the project's file is open"
focus_desktop
# 1. F2 on line 18.
xdotool key --delay 60 ctrl+Home
for _ in $(seq 1 17); do xdotool key Down; done
expect_eq "$(line)" "18" "the caret is on line 18"
xdotool key F2
sleep 0.5
rows=$(breakpoint_rows kept-set)
[ "$rows" -ge 5 ] && pass "the breakpoint line is drawn in its colour" || fail "no breakpoint line drawn ($rows rows)"

# 2. Closing the project stores the breakpoint with it.
vxsend post 1198 >/dev/null
expect_contains "$(vxsend dialog "Information" "&Yes")" "Close bpdemo?" "closing asks first"
sleep 2
expect_eq "$(reg_query "$key" NumberOfBreakpoints)" "1" "the project stores one breakpoint"
expect_contains "$(reg_query "$key" BreakPoint1 | tr a-z A-Z)" "RECURSE.C@18" "as its file and line"
expect_eq "$(vxsend children)" "" "the project's windows are closed"
rows=$(breakpoint_rows kept-closed)
[ "$rows" -lt 5 ] && pass "no breakpoint line is shown without the project" || fail "a breakpoint line stays ($rows rows)"

# 3. Opened again, the line is marked again and the run stops there.
vxsend post 1225 >/dev/null
sleep 2
focus_desktop
xdotool key Down
sleep 1
vxsend dialog "Open a project" "Open" >/dev/null || fail "no project chooser"
sleep 2
expect_contains "$(vxsend children | tr A-Z a-z)" "recurse.c" "the file comes back with the project"
rows=$(breakpoint_rows kept-reopened)
[ "$rows" -ge 5 ] && pass "the reopened file shows the breakpoint line" || fail "no breakpoint line after reopening ($rows rows)"
run_to_breakpoint reopened

# 4. Vexal ended and started again: the project and its breakpoint come back.
stop_vexal
expect_contains "$(reg_query "$key" BreakPoint1 | tr a-z A-Z)" "RECURSE.C@18" "the breakpoint is still stored after the end"
start_vexal
focus_desktop
expect_contains "$(vxsend title)" "bpdemo" "the project opens again with Vexal"
expect_contains "$(vxsend children | tr A-Z a-z)" "recurse.c" "with its window"
run_to_breakpoint restarted
stop_vexal
finish
