#!/usr/bin/env bash
# Grep as a user walks it: "&Grep..." searches the folder, the hits appear in the output
# window under their title, and a double click on a hit opens its file at the line, where the
# typed text lands (checked on disk). Symbol usage fills the same list. A search that finds
# nothing says so in an error box.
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

# Symbol usage (Ctrl+F8) of the variable y under the cursor: one hit, and its line opens.
xdotool key ctrl+Home
sleep 0.5
xdotool key Down
sleep 0.3
xdotool key End
sleep 0.3
xdotool key Left Left
sleep 0.3
xdotool key ctrl+F8
sleep 1.5
screenshot usage
xdotool key ctrl+End
sleep 0.5
xdotool mousemove 80 609 click --repeat 2 --delay 80 1
sleep 1.5
xdotool type --delay 40 '/*u*/'
xdotool key ctrl+s
sleep 1
expect_eq "$(text_of "$B" | sed -n 2p)" "/*u*/int y;" "symbol usage lists the line that names the variable and opens it"

# Nothing found: the error box names the text.
vxsend post 1150 >/dev/null
sleep 1
xdotool key ctrl+a
xdotool type --delay 40 'absent_word'
xdotool key Return
vxsend dialog "Error" "OK" | grep -q "'absent_word': not found" && pass "a search without hits says so" || fail "no not-found box"
stop_vexal
finish
