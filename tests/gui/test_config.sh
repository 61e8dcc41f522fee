#!/usr/bin/env bash
# The configuration sheet as a user walks it: a project built once (its program returns 1);
# "&Configuration" opens the sheet on that project; a refused tab size keeps the sheet open
# with its message; a definition typed on the Compiler page is kept in the project, the sheet
# offers a new makefile, and the rebuilt program returns the defined value. The map-file bit
# set before (a linker bit the Compiler page does not show) survives the Compiler page.
source "$(dirname "$0")/lib.sh"
start_x
reg_clear
P="$WORK/cfg proj"
mkdir -p "$P/ocm"
cp "$VEXAL_SOURCE/tests/gui/data/config/main.c" "$P/"
key='HKCU\Software\ocm\Vexal\cfg'
register_project cfg "$P" 8328 MAIN.C
SHEET="Configuration of Vexal"

# Types TEXT into the sheet's field ID, as a user does: click it, select what it holds, type.
type_into() {
  local rect
  rect=$(vxsend ctlrect "$SHEET" "$1") || { fail "no field $1 on the sheet"; return 1; }
  set -- $rect "$2"
  xdotool mousemove $(( ($1 + $3) / 2 )) $(( ($2 + $4) / 2 )) click 1
  xdotool key End shift+Home
  xdotool type --delay 40 "${!#}"
}

start_vexal
expect_contains "$(vxsend title)" "cfg" "the project is open at start-up"
vxsend command 3501 "$(winpath "$P/main.c")" >/dev/null
sleep 1
focus_desktop

# 1. Built once without the definition: the program returns 1.
xdotool key F9
vxsend dialog "Information" "&Yes" >/dev/null || fail "no question about the missing makefile"
sleep 6
[ -f "$P/ocm/cfg.exe" ] && pass "cfg.exe is built" || fail "cfg.exe is not built: $(cat "$P/ocm/cfg.err" 2>/dev/null)"
[ -f "$P/ocm/cfg.map" ] && pass "the map file of CompilerFlags 8192 is written" || fail "no cfg.map"
vxsend post 1295 >/dev/null
sleep 5
expect_contains "$(vxsend output)" "cfg.exe returned 1" "the first program returns 1"

# 2. The sheet opens on the open project.
vxsend post 1119 >/dev/null
sleep 2
vxsend sheetpage "$SHEET" 1 >/dev/null
sleep 1
screenshot config-project-page
shown=$(vxsend ctlrect "$SHEET" 15001)
expect_contains "$shown" "cfg" "the Project page names the open project"
expect_contains "$(vxsend ctlrect "$SHEET" 15004 | tr a-z A-Z)" "CFG PROJ\\OCM" "the Project page shows the make folder"

# 3. A tab size that is no number is refused with its message; the sheet stays open.
vxsend sheetpage "$SHEET" 0 >/dev/null
sleep 1
type_into 141 "abc"
xdotool key Return
msg=$(vxsend dialog "Error" "OK") || fail "no message for the bad tab size"
expect_contains "$msg" "Incorrect number 'abc'" "the bad tab size is named"
sleep 1
vxsend ctlrect "$SHEET" 141 >/dev/null && pass "the sheet stays open" || fail "the sheet closed"
type_into 141 "9"

# 4. A definition on the Compiler page.
vxsend sheetpage "$SHEET" 3 >/dev/null
sleep 1
type_into 16403 "GREETING=7"
screenshot config-compiler-page
xdotool key Return
q=$(vxsend dialog "Information" "&Yes") || fail "no offer of a new makefile"
expect_contains "$q" "Project has changed. Rebuild the makefile?" "the changed project offers a new makefile"
sleep 4
expect_eq "$(reg_query "$key" Defines)" "GREETING=7" "the definition is kept in the project"
flags=$(reg_query "$key" CompilerFlags)
[ $(( ${flags:-0} & 8192 )) -ne 0 ] && pass "the map-file bit survives the Compiler page ($flags)" || fail "CompilerFlags lost 8192: $flags"
expect_contains "$(tr -d '\r' <"$P/ocm/Makefile")" "-DGREETING=7" "the new makefile defines GREETING"
expect_eq "$(reg_query 'HKCU\Software\ocm\Vexal' Tabsize)" "4" "a tab size of 9 is stored as 4"

# 5. Rebuild all uses the definition: the program returns 7.
rm -f "$P/ocm/cfg.map"
vxsend post 1270 >/dev/null
sleep 8
screenshot config-rebuilt
[ -f "$P/ocm/cfg.map" ] && pass "the rebuilt program still gets its map file" || fail "no cfg.map after the rebuild"
vxsend post 1295 >/dev/null
sleep 5
expect_contains "$(vxsend output)" "cfg.exe returned 7" "the rebuilt program returns the defined 7"
screenshot config-executed

# 6. A tool on the Utilities page: the first one gets command 1300 and is kept in the settings.
vxsend post 1119 >/dev/null
sleep 2
vxsend sheetpage "$SHEET" 9 >/dev/null
sleep 1
type_into 2502 "notes"
type_into 2503 "notepad.exe"
rect=$(vxsend ctlrect "$SHEET" 2506) || fail "no Change/Add button"
set -- $rect
xdotool mousemove $(( ($1 + $3) / 2 )) $(( ($2 + $4) / 2 )) click 1
sleep 1
screenshot config-utilities
xdotool key Return
sleep 3
expect_eq "$(reg_query 'HKCU\Software\ocm\Vexal' Util1Nickname)" "notes" "the new tool is kept"
expect_eq "$(reg_query 'HKCU\Software\ocm\Vexal' Util1ID)" "1300" "the first tool has command 1300"
stop_vexal
finish
