#!/usr/bin/env bash
# The editor as a new user meets it: Ctrl+Z, Ctrl+X, Ctrl+C, Ctrl+V beside the classic keys
# (a keyboard macro on Ctrl+V still wins), Redo with Ctrl+Y, Shift+Ctrl+F7 to the next bookmark
# and the "Book marks" list chosen with Enter and with a double click, typing that reaches the
# document right after a message box, typing far into a long line, undo of Insert a file, a
# new document offered for saving when its window closes, and Execute capturing standard error.
# Every check reads the saved file or the dialog the program shows.
source "$(dirname "$0")/lib.sh"
start_x
reg_clear
key='HKCU\Software\ocm\Vexal'
reg() { timeout -k 2 30 wine reg add "$key" /v "$1" /t REG_SZ /d "$2" /f >/dev/null 2>&1; }
A="$WORK/keys.c"
printf 'alpha\nbeta\ngamma\ndelta\nepsilon\n' > "$A"
text_of() { tr -d '\r' < "$1"; }
save() { xdotool key ctrl+s; sleep 1; }

start_vexal "$(winpath "$A")"
focus_desktop
# Ctrl+Z takes the typing back a character at a time, Ctrl+Y brings it again.
xdotool key --delay 200 ctrl+Home End
xdotool type --delay 60 'XYZ'
xdotool key --delay 200 ctrl+z ctrl+z
save
expect_eq "$(text_of "$A" | head -1)" "alphaX" "Ctrl+Z undoes the last two characters"
xdotool key --delay 200 ctrl+y
save
expect_eq "$(text_of "$A" | head -1)" "alphaXY" "Ctrl+Y redoes one"
xdotool key --delay 200 ctrl+y ctrl+y
save
expect_eq "$(text_of "$A" | head -1)" "alphaXYZ" "and the next; nothing more to redo"
# Ctrl+C and Ctrl+V copy a line's text; Ctrl+X cuts one.
xdotool key --delay 200 Down Home shift+End ctrl+c End ctrl+v
save
expect_eq "$(text_of "$A" | sed -n 2p)" "betabeta" "Ctrl+C and Ctrl+V"
xdotool key --delay 200 Down Home shift+End ctrl+x
save
expect_eq "$(text_of "$A" | sed -n 3p)" "" "Ctrl+X cuts"
xdotool key --delay 200 alt+BackSpace
save
expect_eq "$(text_of "$A" | sed -n 3p)" "gamma" "Alt+BkSp still undoes"
xdotool key alt+e
sleep 0.7
screenshot edit-menu
xdotool key Escape Escape

# Bookmarks on "delta" and "epsilon"; Shift+Ctrl+F7 goes to the next one, not to the list.
xdotool key --delay 200 ctrl+Home Down Down Down F7 Down F7 ctrl+Home
xdotool key --delay 300 shift+ctrl+F7
xdotool type --delay 60 '1'
save
expect_eq "$(text_of "$A" | grep -c '^1')" "1" "Shift+Ctrl+F7 goes to a bookmark"
first=$(text_of "$A" | grep -n '^1' | cut -d: -f1)
xdotool key --delay 300 ctrl+Home ctrl+F7
title=$(vxsend window '#32770')
expect_eq "$title" "Book marks" "Ctrl+F7 shows the titled bookmark list"
screenshot bookmarks
# The list starts with the newest bookmark ("epsilon", line 5), selected.
xdotool key Return
sleep 0.7
xdotool type --delay 60 '2'
save
expect_eq "$(text_of "$A" | grep -n '^2' | cut -d: -f1)" "5" "Enter in the list jumps to the selected bookmark"
xdotool key --delay 300 ctrl+Home ctrl+F7
vxsend window '#32770' >/dev/null
read -r l t r b <<< "$(vxsend list 6201)"
if [ -n "$l" ]; then
  xdotool mousemove $((l + 20)) $((t + 6)) click --repeat 2 --delay 80 1
  sleep 0.7
  xdotool type --delay 60 '3'
  save
  expect_eq "$(text_of "$A" | grep -c '^3')" "1" "a double click in the list jumps"
else
  fail "no bookmark list box"
fi

# After a message box the keys reach the document at once, without a click.
xdotool key --delay 300 ctrl+End alt+F3
vxsend window '#32770' >/dev/null
xdotool type --delay 40 'nowhere_to_be_found'
xdotool key Return
texts=$(vxsend dialog "Information" "OK")
expect_contains "$texts" "String not found" "a search that fails says so"
sleep 0.7
xdotool type --delay 60 'typed'
save
expect_contains "$(text_of "$A" | tail -1)" "epsilontyped" "typing goes on after the box"
# Make without a project says so in a box of its own.
xdotool key F9
boxTitle=$(vxsend window '#32770')
vxsend dialog "$boxTitle" "OK" >/dev/null || fail "no box after F9 [$boxTitle]"
sleep 0.7
xdotool type --delay 60 'more'
save
expect_contains "$(text_of "$A" | tail -1)" "epsilontypedmore" "and after the box of another part"

# The error box of a malformed expression (a task-modal box without an owner): the keys typed
# after it reach the document.
xdotool key alt+F3
vxsend window '#32770' >/dev/null
vxsend click Search "Regular expression" >/dev/null || fail "no regular expression option"
xdotool key alt+t
xdotool type --delay 40 'a(b'
xdotool key Return
vxsend dialog "Error" "OK" >/dev/null || fail "no error for the malformed expression"
sleep 0.7
xdotool type --delay 60 'after'
save
expect_contains "$(text_of "$A" | tail -1)" "moreafter" "typing goes on after an error box"
# A line of 600 characters: typing at its end and in the middle keeps it one line.
xdotool key Return
xdotool type --delay 5 "$(printf 'w%.0s' $(seq 1 600))"
xdotool key --delay 100 End
xdotool type --delay 60 'END'
save
expect_eq "$(text_of "$A" | tail -1 | wc -c)" "604" "typing at column 601 keeps the line whole"
screenshot long-line
stop_vexal
wineserver -k >/dev/null 2>&1; sleep 1

# A keyboard macro on Ctrl+V wins over the Paste key.
macro='pasted by macro'
encoded=$(printf '%s' "$macro" | od -An -v -tu1 | tr -s ' \n' ' ' | sed 's/^ //; s/ $//' | xargs printf '%03d')
reg Macros 1
reg Macro1Code v
reg Macro1Position 0
reg Macro1Length ${#macro}
reg Macro1TextLine0 "$encoded"
B="$WORK/insert.c"
printf 'one\ntwo\n' > "$B"
printf 'inserted 1\ninserted 2\n' > "$WORK/part.h"
start_vexal "$(winpath "$B")"
focus_desktop
xdotool key --delay 200 ctrl+End ctrl+v
save
expect_eq "$(text_of "$B" | tail -1)" "two$macro" "the user's macro on Ctrl+V plays"
# Insert a file, then undo takes it back.
before=$(text_of "$B")
xdotool key --delay 200 ctrl+Home
vxsend post 1139 >/dev/null
sleep 2
xdotool type --delay 20 "$(winpath "$WORK/part.h")"
xdotool key Return
sleep 1
save
expect_eq "$(text_of "$B" | head -1)" "inserted 1" "the file is inserted before the line"
xdotool key ctrl+z
save
expect_eq "$(text_of "$B")" "$before" "undo takes the inserted file back"

# A new document: its text is offered for saving when its window closes.
vxsend command 1101 >/dev/null
sleep 1
focus_desktop
xdotool type --delay 40 'int fresh;'
vxsend post 1109 >/dev/null
texts=$(vxsend dialog "Information" "&Yes")
expect_contains "$texts" "untitled" "closing a new document asks about its text"
sleep 2
N="$WORK/fresh.c"
xdotool type --delay 20 "$(winpath "$N")"
xdotool key Return
sleep 1.5
expect_eq "$(text_of "$N" 2>/dev/null)" "int fresh;" "and saves it under the name given"
vxsend command 1101 >/dev/null
sleep 1
focus_desktop
xdotool type --delay 40 'dropped'
vxsend post 1109 >/dev/null
vxsend dialog "Information" "&No" >/dev/null || fail "no question for the second new document"
sleep 1
vxsend command 1101 >/dev/null
sleep 1
vxsend post 1109 >/dev/null
sleep 1
expect_eq "$(vxsend children | grep -c untitled)" "0" "an empty new document closes without a question"

# Execute with capture: what the program writes on standard error is in the output.
vxsend post 1124 >/dev/null
vxsend window '#32770' >/dev/null
xdotool key alt+p
xdotool type --delay 20 'cmd.exe'
xdotool key alt+a
xdotool type --delay 20 '/c echo on_standard_error 1>&2'
xdotool key alt+c Return
sleep 4
expect_contains "$(vxsend children)" ".tmp" "the captured output opens"
screenshot execute-capture
cap=$(ls -t "$WINEPREFIX"/drive_c/users/*/Temp/t*.tmp "$WINEPREFIX"/drive_c/users/*/AppData/Local/Temp/t*.tmp 2>/dev/null | head -1)
expect_contains "$(tr -d '\r' < "${cap:-/dev/null}" 2>/dev/null)" "on_standard_error" "standard error is captured"

# Leaving with a new document's text unsaved: the list of modified files names it.
vxsend command 1101 >/dev/null
sleep 1
focus_desktop
xdotool type --delay 40 'unsaved'
vxsend close >/dev/null
expect_contains "$(vxsend texts '#32770')" "untitled" "leaving offers the new document's text"
vxsend dialog "Modified files" "&Forget" >/dev/null || fail "no list of modified files"
vxsend gone 20 >/dev/null || fail "the frame did not close"
finish
