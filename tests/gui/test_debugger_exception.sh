#!/usr/bin/env bash
# A program that writes through a null pointer: the run halts at the fault, the exception
# dialog tells the code, the address, the parameters and the registers and is closed with
# Continue; the debug log page lists the exception; the machine state shows the faulting eip.
source "$(dirname "$0")/lib.sh"
start_x
reg_clear
ROOT="${VEXAL_COMPILER_ROOT:-$VEXAL_BUILD/../compiler-root}"
cp "$VEXAL_SOURCE/tests/debugger/win32/programs/faults.c" "$WORK/"
(cd "$WORK" && wine "$ROOT/bin/ocm.exe" -c -g2 faults.c >/dev/null 2>&1 &&
  wine "$ROOT/bin/ocmlnk.exe" -subsystem console -o faults.exe faults.obj >/dev/null 2>&1)
[ -f "$WORK/faults.exe" ] && pass "the program is built" || fail "faults.exe was not built"
wine reg add 'HKCU\Software\ocm\Vexal' /v DebuggerExeName /t REG_SZ /d "$(winpath "$WORK/faults.exe")" /f >/dev/null 2>&1
wine reg add 'HKCU\Software\ocm\Vexal' /v DebuggerDir /t REG_SZ /d "$(winpath "$WORK")" /f >/dev/null 2>&1

start_vexal "$(winpath "$WORK/faults.c")"
focus_desktop
xdotool key F5
vxsend dialog "Debug" "Ok" >/dev/null || fail "no Debug dialog"
sleep 3
focus_desktop
xdotool key F5
out=$(vxsend dialog "Vexal debugger: Exception." "&Continue")
expect_contains "$out" "0xc0000005" "the exception dialog shows the code"
expect_contains "$out" "EIP=" "the exception dialog shows the registers"
expect_contains "$out" "Access Violation" "the exception dialog describes the exception"
grep -qx '0x1' <<<"$out" && pass "the parameters list the write" || fail "no write parameter in [$out]"
sleep 1
expect_eq "$(vxsend message 4044)" "10" "the fault's line is the current line"
screenshot debugger-exception
out=$(vxsend output)
grep -q '^p = ' <<<"$out" && pass "the automatic values show the null pointer" || fail "auto: [$out]"

# The debug log page, by its tab.
read -r l t r b <<<"$(vxsend outrect 10004)"
if [ -n "$l" ]; then
  xdotool mousemove $(((l + r) / 2)) $(((t + b) / 2)) click 1
  sleep 1
  out=$(vxsend output)
  grep -qx 'tab 10004' <<<"$out" && pass "the debug log page is current" || fail "tab: [$out]"
  grep -q '^Exception: Access Violation at address 0x[0-9a-f]*' <<<"$out" && pass "the log lists the exception" ||
    fail "log: [$out]"
else
  fail "no debug log tab"
fi
vxsend command 500 >/dev/null
out=$(vxsend texts MachineState)
grep -q '^eip  0x40[0-9a-f]*$' <<<"$out" && pass "the machine state shows the faulting eip" || fail "machine state: [$out]"
vxsend command 100 >/dev/null
sleep 2
stop_vexal
finish
