#!/usr/bin/env bash
# What a user looks at while the program is halted: a breakpoint three calls deep, the
# automatic values, the stack with the arguments, the locals, a watch typed into the watch
# window and marked when it changes, the machine instructions, the machine state, the memory
# dump, the evaluate dialog reading and changing a value; the windows go with the run.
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

line() { vxsend message 4044; }
pane() { vxsend output; }
has_line() {  # NAME TEXT OUTPUT: TEXT is one of the output's lines
  if grep -qxF -- "$2" <<<"$3"; then pass "$1"; else fail "$1: no line [$2] in [$3]"; fi
}
start_vexal "$(winpath "$WORK/recurse.c")"
focus_desktop
# The breakpoint on "return 1", reached when depth(1) runs: three calls deep.
xdotool key --delay 80 Down Down Down Down Down Down
expect_eq "$(line)" "7" "the caret is on line 7"
xdotool key F2
sleep 0.5
xdotool key F5
vxsend dialog "Debug" "Ok" >/dev/null || fail "no Debug dialog"
sleep 3
focus_desktop
xdotool key F5
sleep 3
expect_eq "$(line)" "7" "F5 runs to the breakpoint"

# 1. The first halt fills the automatic values of the lines around the current one.
out=$(pane)
has_line "the automatic values page is current" "tab 10008" "$out"
has_line "the automatic values show n" "n = 1" "$out"
screenshot debugger-views-auto

# The data tip: the mouse resting on n in "if (n <= 1)" shows its value below it.
xdotool key Up Home Home
for _ in 1 2 3 4 5 6 7 8; do xdotool key Right; done
read -r cx cy ch <<<"$(vxsend caret)"
if [ -n "$cx" ]; then
  xdotool mousemove $((cx + 3)) $((cy + ch / 2))
  sleep 3
  expect_eq "$(vxsend texts VexalDataTip | head -1)" "n = 1" "the data tip shows the value under the mouse"
  screenshot debugger-views-tip
  xdotool mousemove 5 5
  sleep 1
else
  fail "no caret position for the data tip"
fi
xdotool key Down

# 2. Stack: each frame with its source line and its arguments.
vxsend command 510 >/dev/null
out=$(pane)
has_line "the stack page is current" "tab 10002" "$out"
for l in "depth: recurse.c: 7" "           int n 1" "depth: recurse.c: 8" "           int n 2" "           int n 3" "main: recurse.c: 18"; do
  has_line "stack line [$l]" "$l" "$out"
done
screenshot debugger-views-stack

# 3. Locals of the current function.
vxsend command 520 >/dev/null
out=$(pane)
has_line "the locals page is current" "tab 10003" "$out"
has_line "the locals show n" "n = 1" "$out"
grep -q '^r = ' <<<"$out" && pass "the locals show r" || fail "no r in [$out]"
# A double click on a local opens its value.
read -r l t r b <<<"$(vxsend outrect 4801)"
if [ -n "$l" ]; then
  xdotool mousemove $((l + 30)) $((t + 7))
  sleep 0.3
  xdotool click --repeat 2 --delay 80 1
  sleep 1
  out=$(vxsend texts VexalValue)
  grep -q $'^0x[0-9a-f]*\t1$' <<<"$out" && head -1 <<<"$out" | grep -qx 'n' && pass "the value window shows n" ||
    fail "value window: [$out]"
  vxsend window VexalValue >/dev/null
else
  fail "no list rectangle"
fi

# 4. A watch typed into the watch window; after a step out it shows the caller's value.
vxsend command 3010 >/dev/null
sleep 1
xdotool type --delay 60 "n"
xdotool key Return
sleep 1
out=$(vxsend texts Watch)
has_line "the watch window shows the watch" $'n\t1' "$out"
focus_desktop
xdotool key F9
sleep 3
[ "$(line)" != "7" ] && pass "F9 steps out of depth(1)" || fail "F9 stayed on line 7"
now=$(pane | grep -o '^n = [0-9]*$' | head -1)
[ "$now" != "n = 1" ] && [ -n "$now" ] && pass "the caller's n is shown ($now)" || fail "locals after F9: [$(pane)]"
out=$(vxsend texts Watch)
has_line "the watch follows the new frame" "n"$'\t'"${now#n = }" "$out"
screenshot debugger-views-watch

# 5. The machine instructions of the current function.
vxsend command 550 >/dev/null
out=$(vxsend texts Disassem)
grep -q '^Break at [0-9a-f]* (depth) .*recurse.c$' <<<"$out" && pass "the instruction window's caption" || fail "caption: [$out]"
grep -q 'call .*(depth)$' <<<"$out" && pass "the recursive call names depth" || fail "no call in [$out]"
grep -q '(%ebp).*(n)$' <<<"$out" && pass "an EBP operand names n" || fail "no (n) in [$out]"
grep -q 'int3' <<<"$out" && fail "the breakpoint shows as int3" || pass "the breakpoint shows the program's own byte"
screenshot debugger-views-instructions
# With the instruction window focused, Step in goes one instruction.
title=$(head -1 <<<"$out")
read -r l t r b <<<"$(vxsend rect "$title")"
if [ -n "$l" ]; then
  xdotool mousemove $(((l + r) / 2)) $(((t + b) / 2)) click 1
  sleep 0.5
  xdotool key F8
  sleep 2
  after=$(vxsend texts Disassem | head -1)
  before_at=$((16#$(sed 's/^Break at \([0-9a-f]*\).*/\1/' <<<"$title")))
  after_at=$((16#$(sed 's/^Break at \([0-9a-f]*\).*/\1/' <<<"$after")))
  [ $after_at -gt $before_at ] && [ $((after_at - before_at)) -le 15 ] && pass "Step in went one instruction ($title -> $after)" ||
    fail "instruction step: [$title] -> [$after]"
  xdotool key F8
  sleep 2
  again=$(vxsend texts Disassem | head -1)
  [ "$again" != "$after" ] && pass "the focus stays in the instruction window" || fail "second step: [$again]"
else
  fail "no rectangle of the instruction window"
fi

# 6. Machine state and memory.
vxsend command 500 >/dev/null
out=$(vxsend texts MachineState)
grep -q '^eip  0x[0-9a-f]*$' <<<"$out" && pass "the machine state shows eip" || fail "no eip in [$out]"
grep -q '^\[[ x]\] Zero$' <<<"$out" && pass "the machine state shows the flags" || fail "no flags in [$out]"
grep -q '^\[7\] ' <<<"$out" && grep -q '^mm0 0x[0-9a-f]\{16\}$' <<<"$out" && pass "the machine state shows the FPU and MMX registers" ||
  fail "no FPU or MMX in [$out]"
vxsend command 540 >/dev/null
out=$(vxsend texts wMemory)
grep -q '^ *[0-9A-F]\{5,6\} \([0-9a-f][0-9a-f] \)\{5,\}' <<<"$out" && pass "the memory window dumps the stack" || fail "dump: [$out]"
screenshot debugger-views-tools

# 7. The evaluate dialog reads a value and changes one.
vxsend post 3009 >/dev/null
sleep 1
xdotool type --delay 60 "n"
xdotool key Return
sleep 0.5
xdotool type --delay 60 "n = 40"
xdotool key Return
sleep 0.5
out=$(vxsend dialog "Evaluate expression" "&Close")
has_line "evaluate shows the value" "n = n = ${now#n = }" "$out"
has_line "evaluate changes the value" "n = 40" "$out"
sleep 0.5
vxsend command 520 >/dev/null
has_line "the locals show the changed value" "n = 40" "$(pane)"

# 8. The breakpoint dialog: main chosen in the function list and added; the list shows both.
vxsend post 370 >/dev/null
sleep 1
xdotool key Tab
xdotool type --delay 80 "m"
sleep 0.3
xdotool key Return
sleep 1
out=$(vxsend dialog "Edit breakpoints" "&Close")
grep -q '^0x[0-9a-f]* {recurse.c:7}$' <<<"$out" && pass "the breakpoint dialog lists the breakpoint" || fail "bp dialog: [$out]"
grep -q '^0x[0-9a-f]* {recurse.c:1[34]}$' <<<"$out" && pass "a breakpoint was added at main" || fail "no main breakpoint: [$out]"
grep -q '^Address: [0-9a-f]* recurse.c: 1[234]$' <<<"$out" && pass "the chosen function's address is shown" || fail "no address: [$out]"

# 9. Stop debugging: the tool windows go with the run.
vxsend command 100 >/dev/null
sleep 2
if vxsend texts Watch >/dev/null 2>&1; then fail "the watch window outlived the run"; else pass "the tool windows are gone"; fi
stop_vexal
finish
