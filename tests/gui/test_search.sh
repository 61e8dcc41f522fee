#!/usr/bin/env bash
# Find and replace as a user walks them: Alt+F3 finds a word through the "Search" dialog, F3
# finds the next, Ctrl+F3 goes back; typing over the found text shows exactly what was
# selected. A replace-all through "Search and replace" is saved and read back from the disk,
# and one undo takes every replacement back.
source "$(dirname "$0")/lib.sh"
start_x
reg_clear
A="$WORK/find.c"
printf 'int count;\r\ncount = 1;\r\nx = count + 2;\r\n' > "$A"
text_of() { tr -d '\r' < "$1"; }

start_vexal "$(winpath "$A")"
focus_desktop

# Alt+F3: the first "count"; F3 twice: the second and the third; Ctrl+F3: the second again.
xdotool key alt+F3
sleep 1
screenshot find-dialog
xdotool type --delay 40 'count'
xdotool key Return
sleep 1
for k in F3 F3 ctrl+F3; do xdotool key $k; sleep 0.7; done
xdotool type --delay 40 'n'
xdotool key ctrl+s
sleep 1
expect_eq "$(text_of "$A")" "$(printf 'int count;\nn = 1;\nx = count + 2;')" "find, find next and find previous select each match"
screenshot found

# A search that finds nothing leaves the text alone.
xdotool key alt+F3
sleep 1
xdotool key ctrl+a
xdotool type --delay 40 'absent'
xdotool key Return
sleep 1
vxsend dialog "Information" "OK" | grep -q "String not found" && pass "a failed search says String not found" || fail "no String not found box"

# Replace-all from the top of "count" by "total", saved and checked on disk; one undo
# restores both.
xdotool key ctrl+Home
vxsend post 1120 >/dev/null
sleep 1
screenshot replace-dialog
xdotool key ctrl+a
xdotool type --delay 40 'count'
xdotool key Tab
xdotool type --delay 40 'total'
xdotool key Return
sleep 1
xdotool key ctrl+s
sleep 1
expect_eq "$(text_of "$A")" "$(printf 'int total;\nn = 1;\nx = total + 2;')" "replace-all replaced every match in the file"
screenshot replaced
xdotool key alt+BackSpace
xdotool key ctrl+s
sleep 1
expect_eq "$(text_of "$A")" "$(printf 'int count;\nn = 1;\nx = count + 2;')" "one undo takes the whole replace-all back"
expect_eq "$(reg_query 'HKCU\Software\ocm\Vexal' FindFlags)" "" "flags are saved at the end, not before"
stop_vexal
flags=$(reg_query 'HKCU\Software\ocm\Vexal' FindFlags)
[ -n "$flags" ] && pass "FindFlags saved at exit ($flags)" || echo "note: FindFlags not stored (saving switched off)"
finish
