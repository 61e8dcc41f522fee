#!/usr/bin/env bash
# Syntax colours on the screen: a C file opened in vexal.exe shows its keywords and comments in
# the colours set in the registry, strings and plain text in the text colour; changing the
# keyword colour changes what is painted.
source "$(dirname "$0")/lib.sh"
start_x
reg_clear
KEY='HKCU\Software\ocm\Vexal'
SRC="$WORK/colours.c"
cat > "$SRC" <<'C'
#include <stdio.h>
/* a comment that runs
   over two lines */
int main(void)
{
    char *s = "int while return";
    while (1) return 0; // the end
}
C
STRINGS="$WORK/strings.c"
printf 'x = "int while return for";\ny = "static struct union";\n' > "$STRINGS"

set_colours() {  # set_colours KEYWORD COMMENT (decimal COLORREF values)
  timeout -k 2 30 wine reg add "$KEY" /v KeywordColor /t REG_SZ /d "$1" /f >/dev/null 2>&1
  timeout -k 2 30 wine reg add "$KEY" /v CommentColor /t REG_SZ /d "$2" /f >/dev/null 2>&1
  timeout -k 2 30 wine reg add "$KEY" /v TextColor /t REG_SZ /d 0 /f >/dev/null 2>&1
  timeout -k 2 30 wine reg add "$KEY" /v BackgroundColor /t REG_SZ /d 16777215 /f >/dev/null 2>&1
  timeout -k 2 30 wine reg add "$KEY" /v FontHeight /t REG_SZ /d -20 /f >/dev/null 2>&1
}
# pixels NAME RRGGBB: how many pixels of the screenshot have exactly that colour.
pixels() {
  local n
  n=$(convert "$ARTIFACTS/$1.png" -format %c histogram:info:- 2>/dev/null | grep -i "#$2\b" | awk -F: '{s+=$1} END {print s+0}')
  echo "${n:-0}"
}

# Keywords 0x0010E0 (red E0, green 10, blue 00), comments 0x20C010.
set_colours 4320 2146320
start_vexal /w "$(winpath "$SRC")"
sleep 2
screenshot colours-c
kw=$(pixels colours-c E01000)
cm=$(pixels colours-c 10C020)
tx=$(pixels colours-c 000000)
if [ "$kw" -gt 40 ]; then pass "keywords are painted in the keyword colour ($kw pixels)"; else fail "keyword colour: $kw pixels"; fi
if [ "$cm" -gt 80 ]; then pass "comments are painted in the comment colour ($cm pixels)"; else fail "comment colour: $cm pixels"; fi
if [ "$tx" -gt 40 ]; then pass "plain text and strings in the text colour ($tx pixels)"; else fail "text colour: $tx pixels"; fi
stop_vexal
wineserver -k >/dev/null 2>&1; sleep 1

# A file of strings holding keywords: nothing in the keyword colour.
set_colours 4320 2146320
start_vexal /w "$(winpath "$STRINGS")"
sleep 2
screenshot colours-strings
kw=$(pixels colours-strings E01000)
tx=$(pixels colours-strings 000000)
expect_eq "$kw" "0" "keywords inside strings keep the text colour"
if [ "$tx" -gt 40 ]; then pass "the strings are painted ($tx pixels)"; else fail "text colour: $tx pixels"; fi
stop_vexal
wineserver -k >/dev/null 2>&1; sleep 1

# Another keyword colour: the painting follows the registry.
set_colours 14684176 2146320   # 0xE01010: blue E0
start_vexal /w "$(winpath "$SRC")"
sleep 2
screenshot colours-blue
old=$(pixels colours-blue E01000)
new=$(pixels colours-blue 1010E0)
expect_eq "$old" "0" "the former keyword colour is gone"
if [ "$new" -gt 40 ]; then pass "keywords take the new colour ($new pixels)"; else fail "new keyword colour: $new pixels"; fi
stop_vexal
wineserver -k >/dev/null 2>&1; sleep 1

# Tab widths of 0 and 99 in the registry, tabs and a line far wider than a row: still usable.
WIDE="$WORK/wide.c"
{ printf '\tint\ta;\t/* tabs */\n'; head -c 3000 /dev/zero | tr '\0' 'x'; printf '\nint b;\n'; } > "$WIDE"
for tab in 0 99; do
  timeout -k 2 30 wine reg add "$KEY" /v Tabsize /t REG_SZ /d $tab /f >/dev/null 2>&1
  start_vexal /w "$(winpath "$WIDE")" || continue
  focus_desktop
  xdotool key --delay 40 Down End Right Right Down Home >/dev/null 2>&1
  xdotool type --delay 40 'q' >/dev/null 2>&1
  sleep 1
  screenshot "colours-tab$tab"
  expect_contains "$(vxsend children)" "wide.c" "a tab width of $tab leaves the window working"
  kw=$(pixels "colours-tab$tab" 1010E0)
  if [ "$kw" -gt 10 ]; then pass "keywords still coloured with a tab width of $tab"; else fail "tab width $tab: $kw keyword pixels"; fi
  vxsend close >/dev/null
  sleep 2
  vxsend dialog "Modified files" "&Forget" >/dev/null 2>&1
  vxsend gone 20 >/dev/null || fail "the frame did not close"
  wineserver -k >/dev/null 2>&1; sleep 1
done
finish
