#!/usr/bin/env bash
# Editing C at the keyboard and the mouse: automatic indentation and the "}" outdent, cut and
# paste, undo, a keyboard macro from the registry played with Ctrl and its letter (beside
# corrupt macro and key entries that are skipped), word selection by double click, a drag
# across lines, Previous function, a key rebound in the customization dialog (and a refused
# one) that survives restarts, a missing or incomplete resource editor library, and a user
# tool's arguments. Every check reads the saved file, the registry or the tool's output.
source "$(dirname "$0")/lib.sh"
start_x
reg_clear
key='HKCU\Software\ocm\Vexal'
A="$WORK/edit.c"
: > "$A"
text_of() { tr -d '\r' < "$1"; }

# A macro for Ctrl+P, and entries a damaged registry might hold: they are skipped.
macro='puts("hi");'
encoded=$(printf '%s' "$macro" | od -An -v -tu1 | tr -s ' \n' ' ' | sed 's/^ //; s/ $//' | xargs printf '%03d')
reg() { timeout -k 2 30 wine reg add "$key" /v "$1" /t REG_SZ /d "$2" /f >/dev/null 2>&1; }
reg Macros 3
reg Macro1Code p
reg Macro1Position 0
reg Macro1Length ${#macro}
reg Macro1TextLine0 "$encoded"
reg Macro2Code q
reg Macro2Length -7
reg Macro3Code r
reg Macro3Length 999999
reg Accelerators 3
reg Accel1 garbage
reg Accel2 "99999,120,1"
reg Accel3 "-4,120,1"

# 1. Automatic indentation after "{" and a control line, back after its statement, "}" outdent.
start_vexal "$(winpath "$A")"
focus_desktop
xdotool type --delay 40 'int f(int x) {'
xdotool key Return
xdotool type --delay 40 'if (x)'
xdotool key Return
xdotool type --delay 40 'x++;'
xdotool key Return
xdotool type --delay 40 'return x;'
xdotool key Return
xdotool type --delay 40 '}'
xdotool key ctrl+s
sleep 1
expect_eq "$(text_of "$A")" "$(printf 'int f(int x) {\n\tif (x)\n\t\tx++;\n\treturn x;\n}')" "indentation follows C and the brace goes back"
screenshot typed

# 2. Cut the fourth line's text, paste it at the top; undo takes the paste back. (The braces
# stay balanced, so saving asks nothing.)
xdotool key --delay 300 ctrl+End Up shift+End shift+Delete
xdotool key --delay 300 ctrl+Home shift+Insert ctrl+s
sleep 1
expect_eq "$(text_of "$A" | head -1)" "	return x;int f(int x) {" "cut and paste move the text"
expect_eq "$(text_of "$A" | sed -n 4p)" "" "the cut text is gone"
xdotool key alt+BackSpace
xdotool key ctrl+s
sleep 1
expect_eq "$(text_of "$A" | head -1)" "int f(int x) {" "undo takes the paste back"
expect_eq "$(text_of "$A" | sed -n 4p)" "" "and only the paste"

# 3. The macro from the registry, with the corrupt entries beside it.
xdotool key --delay 300 ctrl+End Return ctrl+p ctrl+s
sleep 1
expect_eq "$(text_of "$A" | tail -1)" "$macro" "Ctrl+P plays the stored macro"
xdotool key --delay 300 ctrl+q ctrl+r ctrl+s
sleep 1
expect_eq "$(text_of "$A" | tail -1)" "$macro" "corrupt macros were skipped"

# A double click selects the word under the pointer ("f"); typing replaces it. (The first
# click only moves the dot; the left 14 pixels would scroll sideways instead.)
xdotool mousemove 40 51 click 1
sleep 1.2
xdotool click --repeat 2 --delay 80 1
sleep 0.5
xdotool type --delay 40 'g'
xdotool key ctrl+s
sleep 1
expect_eq "$(text_of "$A" | head -1)" "int g(int x) {" "a double click selects a word"
# "Previous function" from the end of the file goes to the function's head.
xdotool key ctrl+End
vxsend command 1210 >/dev/null
focus_desktop
xdotool type --delay 40 'static '
xdotool key ctrl+s
sleep 1
expect_eq "$(text_of "$A" | head -1)" "static int g(int x) {" "the previous function is found"
# A drag from the second row to the third selects across the line end: cutting it joins them
# (no brace is cut, so saving asks nothing).
before=$(text_of "$A" | wc -l)
sleep 1
xdotool mousemove 60 66 mousedown 1
sleep 0.3
xdotool mousemove 70 73 sleep 0.2 mousemove 60 80 sleep 0.3 mouseup 1
sleep 0.5
xdotool key --delay 300 shift+Delete ctrl+s
sleep 1
expect_eq "$(text_of "$A" | wc -l)" "$((before - 1))" "a drag selects across lines"
stop_vexal
wineserver -k >/dev/null 2>&1; sleep 1

# 4. Rebind "&New" to Ctrl+F9 in the customization dialog; the next run still has it.
reg_clear
start_vexal
vxsend command 3501 "$(winpath "$A")" >/dev/null
vxsend post 1248 >/dev/null
sleep 2
win=$(xdotool search --name 'Customize the keyboard' 2>/dev/null | head -1)
focus_desktop
xdotool key alt+f
sleep 0.5
xdotool key n
sleep 0.5
xdotool type --delay 40 'Ctrl+F6'
xdotool key Return
texts=$(vxsend dialog "Error" "OK")
expect_contains "$texts" "Ctrl+F6 is already used by Windows!" "a key Windows holds is refused"
xdotool type --delay 40 'Ctrl+F9'
xdotool key Return
texts=$(vxsend dialog "Information" "&Yes")
expect_contains "$texts" "Modify New -> Ctrl+F9?" "the dialog asks before changing the key"
vxsend dialog "Customize the keyboard" "&Validate" >/dev/null || fail "no customization dialog"
screenshot rebound
stop_vexal
wineserver -k >/dev/null 2>&1; sleep 1
expect_eq "$(reg_query "$key" Accelerators)" "1" "one changed binding is stored"
start_vexal
vxsend command 3501 "$(winpath "$A")" >/dev/null
sleep 1
focus_desktop
xdotool key ctrl+F9
sleep 1
expect_contains "$(vxsend children)" "untitled" "Ctrl+F9 runs New after a restart"
stop_vexal
wineserver -k >/dev/null 2>&1; sleep 1
start_vexal
stop_vexal
wineserver -k >/dev/null 2>&1; sleep 1
expect_eq "$(reg_query "$key" Accelerators)" "1" "a run that touches no key keeps the binding"

# 5. A missing resource editor library, then one without all its entry points: a clear message
# each time, and typing goes on.
: > "$WORK/app.res"
open_resources() {
  vxsend post 1265 >/dev/null
  sleep 2
  xdotool type --delay 20 "$(winpath "$WORK/app.res")"
  xdotool key Return
  vxsend dialog "Error" "OK"
}
start_vexal "$(winpath "$A")"
expect_contains "$(open_resources)" "vresdll.dll could not be loaded" "a missing library is named"
broken="$VEXAL_BUILD/tests/resedit/win32/vresdll_broken.dll"
if [ -f "$broken" ] && [ ! -e "$VEXAL_BUILD/vresdll.dll" ]; then
  cp "$broken" "$VEXAL_BUILD/vresdll.dll"
  expect_contains "$(open_resources)" "lacks the entry points _InitMenu" "a library without _InitMenu is refused"
  rm -f "$VEXAL_BUILD/vresdll.dll"
fi
focus_desktop
xdotool mousemove 400 400 click 1 sleep 1.2 click 1
sleep 0.5
xdotool key ctrl+Home
xdotool type --delay 40 '/* ok */'
xdotool key ctrl+s
sleep 1
expect_eq "$(text_of "$A" | head -1)" "/* ok */static int g(int x) {" "the editor goes on working"
stop_vexal
wineserver -k >/dev/null 2>&1; sleep 1

# 6. A user tool on Shift+F1: the file's path (with a blank in it) reaches the program as one
# argument, the word at the dot as the next.
reg_clear
T="$WORK/tool me.c"
printf 'int main;\n' > "$T"
reg NumberOfUtilities 1
reg Util1Nickname echo
reg Util1Progname cmd.exe
reg Util1ProgArgs '/c echo $FILE$ $CURSOR$> tool.txt'
reg Util1StartDir "$(winpath "$WORK")"
reg Util1ID 1300
start_vexal "$(winpath "$T")"
focus_desktop
xdotool key shift+F1
for _ in $(seq 1 20); do [ -s "$WORK/tool.txt" ] && break; sleep 0.5; done
expect_eq "$(tr -d '\r' < "$WORK/tool.txt" 2>/dev/null)" "\"$(winpath "$T" | tr a-z A-Z)\" int " "a tool gets the file and the word as arguments"
stop_vexal
finish
