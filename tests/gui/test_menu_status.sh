#!/usr/bin/env bash
# The line status comes back after a menu was opened and closed: the output window's strip
# shows the same pixels before the menu and after it.
source "$(dirname "$0")/lib.sh"
start_x
reg_clear
A="$WORK/status.c"
printf 'int first;\r\nint second;\r\nint third;\r\n' > "$A"

start_vexal "$(winpath "$A")"
focus_desktop
xdotool key --delay 200 ctrl+End Up
sleep 1
read -r l t r b <<<"$(vxsend outrect 0)"
strip() { import -window root -crop "$((r - l))x$((b - t))+$l+$t" +repage "$ARTIFACTS/$1.png" >/dev/null 2>&1; }
strip status-before
xdotool key alt+f
sleep 1
xdotool key Down
sleep 1
strip status-menu
xdotool key Escape
sleep 0.3
xdotool key Escape
sleep 1
strip status-after
differ() { compare -metric AE "$ARTIFACTS/$1.png" "$ARTIFACTS/$2.png" null: 2>&1 | cut -d' ' -f1; }
[ "$(differ status-before status-menu)" != "0" ] && pass "a menu item shows its help in the strip" ||
  fail "the strip did not change while the menu was open"
expect_eq "$(differ status-before status-after)" "0" "the line status is back after the menu closed"
stop_vexal
finish
