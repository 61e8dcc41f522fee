#!/usr/bin/env bash
# The function list as a user walks it: F12 lists the functions of the C file, Down picks the
# second and Enter jumps to its head, where the typed text lands; F11 on a brace goes to its
# partner. Every check reads the saved file.
source "$(dirname "$0")/lib.sh"
start_x
reg_clear
A="$WORK/list.c"
printf 'int first(int a)\r\n{\r\n  return a;\r\n}\r\n\r\nint second(void)\r\n{\r\n  return 2;\r\n}\r\n' > "$A"
text_of() { tr -d '\r' < "$1"; }

start_vexal "$(winpath "$A")"
focus_desktop
xdotool key F12
sleep 1
screenshot function-list
xdotool key Down
sleep 0.7
xdotool key Return
sleep 1
xdotool type --delay 40 'static '
xdotool key ctrl+s
sleep 1
expect_eq "$(text_of "$A" | sed -n 6p)" "static int second(void)" "F12 and Enter go to the chosen function's head"

# F11 on the opening brace of the first function goes to its closing brace.
xdotool key ctrl+Home
sleep 0.5
xdotool key Down
sleep 0.5
xdotool key F11
sleep 0.7
xdotool type --delay 40 '/*end*/'
xdotool key ctrl+s
sleep 1
expect_eq "$(text_of "$A" | sed -n 4p)" "/*end*/}" "F11 goes from a brace to its partner"
stop_vexal
finish
