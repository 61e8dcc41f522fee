#!/usr/bin/env bash
# The output window and the open-files bar as a user meets them: the strip with its toggle and
# tabs, lines in the list kept in view, a tab click, detaching the list into its floating window
# and docking it again, the list saved to a file; the files bar following an open and a close.
source "$(dirname "$0")/lib.sh"
start_x
reg_clear
A="$WORK/alpha.c"
B="$WORK/beta.c"
printf 'int alpha;\r\n' > "$A"
printf 'int beta;\r\n' > "$B"
field() { printf '%s\n' "$1" | awk -v k="$2" '$1 == k { print $2; exit }'; }
desktop_click() {  # desktop_click X Y [repeat]: a click at Windows screen coordinates
  local win
  win=$(xdotool search --name 'vexal' 2>/dev/null | head -1)
  xdotool mousemove --window "$win" "$1" "$2" sleep 0.2 click --repeat "${3:-1}" --delay 120 1
}
centre_of() { awk '{ printf "%d %d", ($1 + $3) / 2, ($2 + $4) / 2 }'; }

start_vexal
focus_desktop
state=$(vxsend output)
expect_eq "$(field "$state" shown)" 0 "the list starts hidden"
strip=$(field "$state" height)
[ "$strip" -gt 10 ] && [ "$strip" -lt 40 ] && pass "the pane is only the strip ($strip pixels)" || fail "strip height $strip"

# 1. The toggle button shows the list; lines written to it stay in view.
read -r x y <<<"$(vxsend outrect 5000 | centre_of)"
desktop_click "$x" "$y"
sleep 0.5
state=$(vxsend output)
expect_eq "$(field "$state" shown)" 1 "the toggle button shows the list"
[ "$(field "$state" height)" -gt 100 ] && pass "the pane grew to the list height" || fail "pane height $(field "$state" height)"
for i in $(seq 1 40); do vxsend outline "alpha.c($i): warning: line $i of the output" >/dev/null; done
state=$(vxsend output)
expect_eq "$(field "$state" lines)" 40 "forty lines in the list"
expect_contains "$state" "alpha.c(40): warning: line 40 of the output" "the last line is in the list"
screenshot output-shown

# 2. Tabs: clicking "search" makes it current; clicking it again only shows the list.
read -r x y <<<"$(vxsend outrect 1150 | centre_of)"
desktop_click "$x" "$y"
sleep 0.5
expect_eq "$(field "$(vxsend output)" tab)" 1150 "the search tab is current"
read -r x y <<<"$(vxsend outrect 1156 | centre_of)"
desktop_click "$x" "$y"
sleep 0.5
expect_eq "$(field "$(vxsend output)" tab)" 1156 "the build tab is current"

# 3. Save to file through the list's context menu.
read -r x y <<<"$(vxsend outrect 4801 | centre_of)"
desktop_click "$x" "$y" 1
xdotool click 3
sleep 0.5
xdotool key Down Return
sleep 1
out="$WORK/saved list.txt"
sleep 1
xdotool type --delay 30 "$(winpath "$out")"
xdotool key Return
sleep 1.5
if [ -f "$out" ]; then
  expect_eq "$(head -1 "$out" | cut -c1-26)" "Vexal output window build:" "the saved file starts with its header"
  expect_eq "$(tr -d '\r' < "$out" | sed -n 41p)" "alpha.c(40): warning: line 40 of the output" "every line is saved"
  expect_eq "$(grep -c $'\r$' "$out")" 41 "lines end in CR LF"
else
  fail "the list was not saved to $out"
fi
screenshot output-saved

# 4. Detach: a double click on the strip puts the list in a floating window; closing it docks.
read -r l t r b <<<"$(vxsend outrect 0)"
desktop_click $((r - 40)) $((b - 6)) 2
sleep 1
state=$(vxsend output)
expect_eq "$(field "$state" detached)" 1 "a double click on the strip detaches the list"
expect_eq "$(field "$state" floating)" "Output" "the floating window is titled Output"
expect_eq "$(field "$state" lines)" 40 "the lines went along"
screenshot output-detached
vxsend outmsg 8035 1 >/dev/null   # as a double click on the floating window's caption
sleep 0.5
state=$(vxsend output)
expect_eq "$(field "$state" detached)" 0 "the list is docked again"
expect_eq "$(field "$state" shown)" 1 "and shown at its height"

# 5. The open-files bar follows an open and a close.
vxsend command 1118 >/dev/null
sleep 0.5
expect_eq "$(vxsend filesbar | tr '\n' ' ')" "untitled " "the bar shows the scratch document"
vxsend command 3501 "$(winpath "$B")" >/dev/null
vxsend command 3501 "$(winpath "$A")" >/dev/null
sleep 1
expect_eq "$(vxsend filesbar | tr '\n' ' ')" "alpha.c beta.c untitled " "a button for each opened file, by name"
screenshot filesbar-open
focus_desktop
xdotool key ctrl+F4
sleep 1
expect_eq "$(vxsend filesbar | tr '\n' ' ')" "beta.c untitled " "closing a window removes its button"
screenshot filesbar-closed

stop_vexal
finish
