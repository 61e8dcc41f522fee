#!/usr/bin/env bash
# The profiler as a user walks it: without a project it is refused; with a project built with
# debug information, "Profiler" asks for the program, runs it to its end, writes profile.info in
# the start directory and opens the report in the editor, the hot function first.
source "$(dirname "$0")/lib.sh"
start_x
reg_clear
ROOT="${VEXAL_COMPILER_ROOT:-$VEXAL_BUILD/../compiler-root}"
cp "$VEXAL_SOURCE/tests/debugger/win32/programs/hot.c" "$WORK/"
(cd "$WORK" && wine "$ROOT/bin/ocm.exe" -c -g2 hot.c >/dev/null 2>&1 &&
  wine "$ROOT/bin/ocmlnk.exe" -subsystem console -o hot.exe hot.obj >/dev/null 2>&1)
[ -f "$WORK/hot.exe" ] && pass "the program is built" || fail "hot.exe was not built"
W=$(winpath "$WORK")
top='HKCU\Software\ocm\Vexal'
put() { wine reg add "$1" /v "$2" /t REG_SZ /d "$3" /f >/dev/null 2>&1; }
project() {  # NAME COMPILER-FLAGS
  local k="$top\\$1"
  put "$k" ProjectPath "$W"
  put "$k" SourcesDir "$W"
  put "$k" MakeDir "$W"
  put "$k" Exe hot.exe
  put "$k" CompilerFlags "$2"
  put "$k" PrjFiles 1
  put "$k" File1 HOT.C
}
project hotproj 136   # console program with debug information
project plain 128     # the same without debug information
put "$top" CurrentProject plain
put "$top" DebuggerExeName "$W\\hot.exe"
put "$top" DebuggerDir "$W"
put "$top" DebuggerArguments 400

start_vexal
focus_desktop
# 1. A project built without debug information gives the profiler nothing to go by.
expect_contains "$(vxsend title)" "plain" "the project without debug information is open"
vxsend post 1276 >/dev/null   # open all the project's files
sleep 2
vxsend post 1250 >/dev/null
expect_contains "$(vxsend dialog "Error" "OK")" "No debug information in exe file" "the profiler needs a project with debug information"

# 2. With the project built with debug information: the Debug dialog, the run, the report
# opened in the editor.
vxsend post 1225 >/dev/null
sleep 2
focus_desktop
xdotool key Home   # the open project is chosen; hotproj comes first
sleep 1
screenshot profiler-chooser
vxsend dialog "Open a project" "Open" >/dev/null || fail "no project chooser"
sleep 2
expect_contains "$(vxsend title)" "hotproj" "the project is open"
vxsend post 1276 >/dev/null
sleep 2
vxsend post 1250 >/dev/null
vxsend dialog "Debug" "Ok" >/dev/null || fail "no Debug dialog for the profiler"
for _ in $(seq 1 60); do
  vxsend children | tr A-Z a-z | grep -q "profile.info" && break
  sleep 1
done
expect_contains "$(vxsend children | tr A-Z a-z)" "profile.info" "the report is opened in the editor"
sleep 1
screenshot profiler-report
report=$(tr -d '\r' <"$WORK/profile.info" 2>/dev/null)
expect_contains "$report" "Vexal profiler." "profile.info is written in the start directory"
expect_contains "$report" "Function name                 |Direct hits|Child Hits|   %" "with its heading"
first=$(sed -n '8p' <<<"$report" | cut -d'|' -f1 | tr -d ' ')
expect_eq "$first" "inner" "the hot function comes first"
grep -qE '^outer +\| *[0-9]+\| *[1-9][0-9]*\|' <<<"$report" && pass "its caller has hits in the call chain" ||
  fail "outer without child hits: $report"
stops=$(grep '^Total profiler stops:' <<<"$report" | awk '{print $4}')
[ "${stops:-0}" -gt 10 ] && pass "the run was sampled ($stops stops)" || fail "stops: ${stops:-none}"
stop_vexal
finish
