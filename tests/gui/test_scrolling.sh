#!/usr/bin/env bash
# What the document window shows after it scrolls and after it changes size, compared pixel by
# pixel with a fresh paint of the same text: one-line scrolls by the arrow keys past the last
# and first rows, Ctrl+Down and the wheel, in the maximised window files from the command line
# get; then cascading and tiling with lines that reach past the right edge (each marked at the
# edge). Also the caret keeps the width of the typing mode after the focus went elsewhere.
source "$(dirname "$0")/lib.sh"
start_x
reg_clear
F="$WORK/scroll.c"
for i in $(seq 1 400); do
  if [ $((i % 7)) -eq 0 ]; then
    printf 'int long_%03d = %s; /* gjpqy */\n' "$i" "$(printf 'x%.0s' $(seq 1 260))"
  else
    printf 'int gjpqy_%03d = %d; /* descenders: gjpqy, and a comment */\n' "$i" "$((i * 37))"
  fi
done > "$F"

rect=
# shot NAME: the active document window's client area as a PNG.
shot() {
  read -r l t r b <<< "$rect"
  import -window root -crop "$((r - l))x$((b - t))+$l+$t" +repage "$ARTIFACTS/$1.png" >/dev/null 2>&1
}
# same_as_fresh NAME WHAT: the window as it is, against the same text painted afresh. The caret
# may blink in one of the two: a few dozen pixels are allowed, a garbled row is thousands.
same_as_fresh() {
  sleep 1
  rect=$(vxsend docrect)
  shot "$1"
  vxsend repaint >/dev/null
  sleep 0.5
  shot "$1-fresh"
  local diff
  diff=$(compare -metric AE "$ARTIFACTS/$1.png" "$ARTIFACTS/$1-fresh.png" null: 2>&1 | cut -d' ' -f1)
  if [ -n "$diff" ] && [ "${diff%.*}" -lt 120 ] 2>/dev/null; then pass "$2 ($diff pixels differ)"
  else fail "$2: $diff pixels differ from a fresh paint (see $ARTIFACTS/$1.png)"; fi
}

start_vexal "$(winpath "$F")"
focus_desktop
rect=$(vxsend docrect)
[ -n "$rect" ] || fail "no document window"
same_as_fresh scroll-start "the first screen"
xdotool key --delay 25 --repeat 90 Down
same_as_fresh scroll-down "the arrow keys scroll one line at a time past the last row"
xdotool key --delay 25 --repeat 130 Up
same_as_fresh scroll-up "and back past the first row"
xdotool key --delay 40 --repeat 12 ctrl+Down
same_as_fresh scroll-ctrl-down "Ctrl+Down scrolls line by line"
read -r l t r b <<< "$rect"
xdotool mousemove $(((l + r) / 2)) $(((t + b) / 2))
xdotool click --delay 150 --repeat 6 5
same_as_fresh scroll-wheel "the wheel scrolls line by line"
xdotool click --delay 150 --repeat 4 4
same_as_fresh scroll-wheel-up "and back"

# The window restored, then cascaded and tiled: nothing drawn at the old edge stays.
vxsend command 1131 >/dev/null
same_as_fresh cascaded "after cascading"
vxsend command 1132 >/dev/null
same_as_fresh tiled "after tiling"
screenshot scrolling

# The caret: overwrite mode (Insert) makes it a character wide; it stays so after a dialog.
focus_desktop
xdotool key Insert
sleep 0.5
wide=$(vxsend caretsize | cut -d' ' -f1)
vxsend post 1123 >/dev/null
vxsend dialog "Goto a line number" "Cancel" >/dev/null || fail "no Goto dialog"
sleep 0.5
read -r after _ owner <<< "$(vxsend caretsize)"
expect_eq "$owner" "clMDIDocument" "the document window has the caret again"
if [ -n "$wide" ] && [ "$wide" -gt 2 ]; then pass "the overwrite caret is $wide pixels wide"; else fail "overwrite caret width [$wide]"; fi
expect_eq "$after" "$wide" "it keeps its width after the focus went to a dialog"
xdotool key Insert
sleep 0.3
narrow=$(vxsend caretsize | cut -d' ' -f1)
if [ -n "$narrow" ] && [ "$narrow" -lt "$wide" ]; then pass "the insert caret is narrower ($narrow)"; else fail "insert caret [$narrow]"; fi
stop_vexal
finish
