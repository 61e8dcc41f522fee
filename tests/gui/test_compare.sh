#!/usr/bin/env bash
# The file comparison windows: two files side by side with the "%s vs %s" window, its "<<"
# and ">>" and the captions of each side; identical files; the "Diff/Merge" dialog starting an
# interactive merge whose "<< Left" and "Right >>" decide each change and write the output.
source "$(dirname "$0")/lib.sh"
start_x
reg_clear
A="$WORK/a.c"
B="$WORK/b.c"
for n in 1 2 3 4 5 6 7 8 9 10; do printf 'line %d\r\n' $n; done > "$A"
printf 'line 1\r\nline 2\r\nLINE 3\r\nline 4\r\nline 5\r\nline 6\r\nline 7\r\nline 10\r\nline 11\r\n' > "$B"
cp "$A" "$WORK/same.c"
lower() { printf '%s' "$1" | tr 'A-Z' 'a-z'; }

start_vexal || finish
# "Differences..." opens the "Diff/Merge" dialog; without it the frame does not route the
# comparison commands yet and there is nothing to test.
vxsend post 1161 >/dev/null
if ! vxsend dialog "Diff/Merge" "Cancel" >/dev/null 2>&1; then
  echo "skipped: the frame does not route 1161 and 3510 to the comparison windows"
  stop_vexal
  finish
fi
pass "1161 opens the Diff/Merge dialog"

# 1. Two differing files: both open side by side, the window steps through three changes.
TITLE="$(lower "$(winpath "$A")") vs $(lower "$(winpath "$B")")"
vxsend post 3510 "$(winpath "$A")|$(winpath "$B")" >/dev/null
sleep 2
kids=$(vxsend children)
expect_contains "$kids" "a.c" "file 1 is open"
expect_contains "$kids" "b.c" "file 2 is open"
screenshot compare-first-change
texts=$(vxsend dialog "$TITLE" ">>")
expect_contains "$texts" "Erase 1 lines beginning with line 3" "change 1, file 1 side"
expect_contains "$texts" "Add 1 lines beginning with line 3" "change 1, file 2 side"
sleep 1
texts=$(vxsend dialog "$TITLE" ">>")
expect_contains "$texts" "Erase 2 lines beginning with line 8" "change 2, file 1 side"
expect_contains "$texts" "No text" "change 2, nothing on the file 2 side"
sleep 1
screenshot compare-last-change
texts=$(vxsend dialog "$TITLE" ">>")
expect_contains "$texts" "Add 1 lines beginning with line 9" "change 3, file 2 side"
sleep 1
texts=$(vxsend dialog "$TITLE" "<<")
expect_contains "$texts" "Add 1 lines beginning with line 9" ">> at the last change stays there"
sleep 1
texts=$(vxsend dialog "$TITLE" "<<")
expect_contains "$texts" "Erase 2 lines beginning with line 8" "<< goes back one change"

# 2. Identical files say so.
vxsend post 3510 "$(winpath "$A")|$(winpath "$WORK/same.c")" >/dev/null
texts=$(vxsend dialog "Information" "OK")
expect_contains "$texts" "Files identical" "identical files are reported"

# 3. The dialog starts a merge: names relative to the current folder, the merge option and the
#    output file typed in; Right, Left, Right give file 1 with changes 1 and 3. The output is
#    open in a window beforehand, which then shows the merge.
printf 'old text\r\n' > "$WORK/merged.c"
vxsend command 3501 "$(winpath "$WORK/merged.c")" >/dev/null
vxsend post 1161 >/dev/null
sleep 2
focus_desktop
xdotool type --delay 40 'a.c'
xdotool key Tab
xdotool type --delay 40 'b.c'
xdotool key Tab Tab Tab Tab Tab Tab space Tab
xdotool type --delay 40 'merged.c'
sleep 0.5
screenshot merge-dialog
vxsend dialog "Diff/Merge" "Ok" >/dev/null || fail "no Diff/Merge dialog"
sleep 2
screenshot merge-window
texts=$(vxsend dialog "Merge of a.c and b.c" "Right >>")
expect_contains "$texts" "Erase 1 lines beginning with line 3" "the merge shows change 1"
sleep 1
vxsend dialog "Merge of a.c and b.c" "<< Left" >/dev/null || fail "no merge window for change 2"
sleep 1
texts=$(vxsend dialog "Merge of a.c and b.c" "Right >>")
expect_contains "$texts" "Add 1 lines beginning with line 9" "the merge shows change 3"
texts=$(vxsend dialog "Information" "OK")
expect_contains "$texts" "Merge finished" "the merge is finished"
sleep 1
expect_eq "$(od -An -c "$WORK/merged.c" | tr -s ' ' | tr -d '\n')" \
  "$(printf 'line 1\r\nline 2\r\nLINE 3\r\nline 4\r\nline 5\r\nline 6\r\nline 7\r\nline 8\r\nline 9\r\nline 10\r\nline 11\r\n' | od -An -c | tr -s ' ' | tr -d '\n')" \
  "the output holds file 1 with the changes taken from the right"
expect_contains "$(vxsend children)" "merged.c" "the output is opened"
# An open window is compared as it stands: the output's window holds the merge.
printf 'line 1\nline 2\nLINE 3\nline 4\nline 5\nline 6\nline 7\nline 8\nline 9\nline 10\nline 11\n' > "$WORK/expected.c"
vxsend post 3510 "$(winpath "$WORK/merged.c")|$(winpath "$WORK/expected.c")" >/dev/null
texts=$(vxsend dialog "Information" "OK")
expect_contains "$texts" "Files identical" "the output's window shows the merge"

# 4. An output that is one of the inputs is refused (the names are remembered).
vxsend post 1161 >/dev/null
sleep 2
focus_desktop
xdotool key Tab Tab Tab Tab Tab Tab Tab space Tab
xdotool type --delay 40 'b.c'
vxsend dialog "Diff/Merge" "Ok" >/dev/null || fail "no Diff/Merge dialog the second time"
texts=$(vxsend dialog "Error" "OK")
expect_contains "$texts" "different from both input files" "an output named like an input is refused"

# 5. The frame closes with a comparison window open.
vxsend post 3510 "$(winpath "$A")|$(winpath "$B")" >/dev/null
texts=$(vxsend dialog "$TITLE" ">>")
expect_contains "$texts" "Erase 1 lines beginning with line 3" "a new comparison starts at its first change"
stop_vexal

# 6. Two directories: "Details" shows the pair that differs in the "Diff" dialog.
mkdir -p "$WORK/d1" "$WORK/d2"
printf 'same\r\n' > "$WORK/d1/x.c"; cp "$WORK/d1/x.c" "$WORK/d2/x.c"
printf 'one\r\ntwo\r\nthree\r\n' > "$WORK/d1/y.c"; printf 'one\r\nthree\r\n' > "$WORK/d2/y.c"
printf 'a\r\n' > "$WORK/d1/only1.c"; printf 'b\r\n' > "$WORK/d2/only2.c"
start_vexal || finish
vxsend post 1161 >/dev/null
sleep 2
focus_desktop
xdotool type --delay 40 'd1'
xdotool key Tab
xdotool type --delay 40 'd2'
vxsend dialog "Diff/Merge" "Ok" >/dev/null || fail "no Diff/Merge dialog for the directories"
sleep 1
screenshot directories
vxsend dialog "Differences between two directories" "&Details" >/dev/null || fail "no directory comparison"
sleep 1
screenshot diff-dialog
texts=$(vxsend dialog "Diff" "&Next >>")
expect_contains "$texts" "d1\\Y.C: Erase 1 lines beginning with line 2" "the differing pair is shown"
expect_contains "$texts" "d2\\Y.C: No text" "with nothing added"
expect_contains "$texts" "Diff. 1 de 1" "the counter"
sleep 1
texts=$(vxsend dialog "Diff" "Close")
expect_contains "$texts" "No next diff" "Next at the last change says so"
vxsend dialog "Differences between two directories" "Close" >/dev/null || fail "the directory dialog stayed away"
stop_vexal
finish
