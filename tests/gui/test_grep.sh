#!/usr/bin/env bash
# Grep as a user walks it: "&Grep..." searches the folder, the hits appear in the output
# window under their title, and a double click on a hit opens its file at the line, where the
# typed text lands (checked on disk). A search that finds nothing says so in an error box.
source "$(dirname "$0")/lib.sh"
start_x
reg_clear
A="$WORK/main.c"
B="$WORK/other.c"
printf 'int main(void)\r\n{\r\n  return 0;\r\n}\r\n' > "$A"
printf 'int x;\r\nint y;\r\nint target = 1;\r\n' > "$B"
text_of() { tr -d '\r' < "$1"; }

start_vexal "$(winpath "$A")"
focus_desktop
vxsend post 1150 >/dev/null
sleep 1
screenshot grep-dialog
xdotool key ctrl+a
xdotool type --delay 40 'target'
xdotool key Return
sleep 2
screenshot grep-result
# The hit is the list's second line (the title is the first), at the bottom of the frame.
xdotool mousemove 80 609 click --repeat 2 --delay 80 1
sleep 1.5
screenshot grep-opened
xdotool type --delay 40 'static '
xdotool key ctrl+s
sleep 1
expect_eq "$(text_of "$B" | sed -n 3p)" "static int target = 1;" "a double click on the hit opens its file at the line"
expect_eq "$(text_of "$A" | head -1)" "int main(void)" "the first file is untouched"

# Nothing found: the error box names the text.
vxsend post 1150 >/dev/null
sleep 1
xdotool key ctrl+a
xdotool type --delay 40 'absent_word'
xdotool key Return
vxsend dialog "Error" "OK" | grep -q "'absent_word': not found" && pass "a search without hits says so" || fail "no not-found box"
stop_vexal
finish
