#!/usr/bin/env bash
# Put all of a project of 60 new files stopped half-way from its progress window: the files put
# so far are checked in, the others are left alone, and the window says so.
source "$(dirname "$0")/lib.sh"
start_x
reg_clear
P="$WORK/proj"
mkdir -p "$P/CMS"
WP=$(winpath "$P")
reg() { timeout -k 2 30 wine reg add "$1" /v "$2" /t REG_SZ /d "$3" /f >/dev/null 2>&1; }
reg 'HKCU\Software\ocm\Vexal' Projects 1
reg 'HKCU\Software\ocm\Vexal' Project1 demo
reg 'HKCU\Software\ocm\Vexal' CurrentProject demo
K='HKCU\Software\ocm\Vexal\demo'
COUNT=60
reg "$K" ProjectPath "$WP"
reg "$K" PrjFiles "$COUNT"
for i in $(seq 1 $COUNT); do
  for l in $(seq 1 200); do printf 'int f%d_%d(void) { return %d; }\r\n' "$i" "$l" "$l"; done > "$P/m$i.c"
  reg "$K" "File$i" "$WP\\M$i.C"
done
reg "$K" ProjectFlags 9
reg "$K" CmsDirectory "$WP\\CMS"
reg "$K" PutOptions 4
reg "$K" LockOptions 1

start_vexal "$(winpath "$P/m1.c")" || finish
vxsend post 1238 >/dev/null
texts=$(vxsend dialog "Put all modified files" "OK")
expect_contains "$texts" "M60.C" "all files need a check-in"
texts=$(vxsend dialog "Put all" "Stop")
expect_contains "$texts" "Putting" "the progress window names the file being put"
sleep 2
texts=$(vxsend dialog "Put all" "Close")
expect_contains "$texts" "Stopped: " "the window says the run was stopped"
put=$(find "$P/CMS" -maxdepth 1 -iname 'm*.c' | wc -l)
[ "$put" -lt "$COUNT" ] && pass "stopped after $put of $COUNT files" || fail "all $COUNT files were put"
expect_contains "$texts" "$put of $COUNT files put" "the count matches the CMS files made"
sleep 1
expect_contains "$(vxsend output)" "Put all: Stopped: $put of $COUNT files put" "the output window has the count"
stop_vexal
finish
