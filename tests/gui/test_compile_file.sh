#!/usr/bin/env bash
# "&Compile" on a file the open project does not hold: the "Compile file" dialog. "Add" puts
# the file into the project, rewrites the makefile and compiles it; "New project" closes the
# project and makes a project of the file alone (a console program, it defines main), with its
# own make folder and makefile, and builds it.
source "$(dirname "$0")/lib.sh"
start_x
reg_clear
P="$WORK/cfg proj"
S="$WORK/solo"
mkdir -p "$P/ocm" "$S"
cp "$VEXAL_SOURCE/tests/gui/data/config/"{main.c,extra.c} "$P/"
cp "$VEXAL_SOURCE/tests/gui/data/config/solo.c" "$S/"
key='HKCU\Software\ocm\Vexal\cfg'
register_project cfg "$P" 136 MAIN.C

start_vexal
expect_contains "$(vxsend title)" "cfg" "the project is open at start-up"

# 1. extra.c is not in the project: "Add" takes it in and compiles it.
vxsend command 3501 "$(winpath "$P/extra.c")" >/dev/null
sleep 2
vxsend post 1290 >/dev/null
sleep 2
screenshot compile-file-dialog
texts=$(vxsend dialog "Compile file" "Add") || fail "no Compile file dialog"
expect_contains "$texts" "extra.c is not a file of the project cfg" "the dialog names the file and the project"
sleep 8
expect_eq "$(reg_query "$key" PrjFiles)" "2" "the project holds two files"
expect_eq "$(reg_query "$key" File2)" "EXTRA.C" "extra.c is the second file"
expect_contains "$(tr -d '\r' <"$P/ocm/Makefile" 2>/dev/null)" "extra.obj" "the new makefile builds extra.obj"
[ -f "$P/ocm/extra.obj" ] && pass "extra.c is compiled" || fail "no extra.obj: $(cat "$P/ocm/cfg.err" 2>/dev/null)"

# 2. solo.c elsewhere: "New project" makes the project SOLO of it and builds it.
vxsend command 3501 "$(winpath "$S/solo.c")" >/dev/null
sleep 2
vxsend post 1290 >/dev/null
sleep 2
vxsend dialog "Compile file" "New project" >/dev/null || fail "no Compile file dialog for solo.c"
sleep 12
screenshot compile-file-new-project
expect_contains "$(vxsend title | tr a-z A-Z)" "SOLO" "the frame names the new project"
expect_eq "$(reg_query 'HKCU\Software\ocm\Vexal\SOLO' File1)" "SOLO.C" "the new project holds solo.c"
[ -f "$S/ocm/Makefile" ] && pass "the new project has its makefile" || fail "no makefile in $S/ocm"
[ -f "$S/ocm/solo.obj" ] && pass "solo.c is compiled in the new project" || fail "no solo.obj: $(ls "$S" "$S/ocm" 2>&1 | tr '\n' ' ')"
expect_contains "$(vxsend output)" "built sucessfully" "the build of the new project succeeds"
stop_vexal
finish
