#!/usr/bin/env bash
# "Reformat..." as a user walks it: the dialog "Vexal C formatter" over the current document,
# OK re-lays the text out in the editor (saved and read back from the disk), one undo brings the
# old text back; RTF output without a file name is refused with its message and the dialog
# stays, and with a name the RTF file is written while the document is left alone.
source "$(dirname "$0")/lib.sh"
start_x
reg_clear
A="$WORK/messy.c"
RTF="$WORK/messy.rtf"
printf 'int add(int a,int b)\r\n{\r\nif (a>b)\r\n{\r\nreturn a-b;\r\n}\r\nreturn a+b; /* sum */\r\n}\r\n' > "$A"
ORIGINAL=$(tr -d '\r' < "$A")
text_of() { tr -d '\r' < "$1"; }

start_vexal "$(winpath "$A")"
focus_desktop

# Reformat into the editor with the dialog's own options.
vxsend post 1178 >/dev/null
sleep 1
screenshot reformat-dialog
texts=$(vxsend dialog "Vexal C formatter" "OK")
expect_contains "$texts" "messy.c" "the dialog names the current document as its input"
expect_contains "$texts" "Break at commas" "the dialog offers the layout options"
sleep 1
screenshot reformat-done
xdotool key ctrl+s
sleep 1
expect_eq "$(text_of "$A")" "$(printf 'int            add(int a, int b)\n{\n    if (a > b) {\n        return a - b;\n    }\n    return a + b;               /* sum */\n}')" \
  "OK re-lays the document out in the editor"

# One undo brings the whole old text back.
xdotool key alt+BackSpace
sleep 1
xdotool key ctrl+s
sleep 1
expect_eq "$(text_of "$A")" "$ORIGINAL" "one undo takes the reformatting back"

# RTF chosen with the keyboard (Tab to the output choices, Up to RTF), no output name: refused.
vxsend post 1178 >/dev/null
sleep 1
xdotool key Tab Tab Up Up Up
sleep 0.5
screenshot reformat-rtf-chosen
xdotool key Return
sleep 1
texts=$(vxsend dialog "Error" "OK")
expect_contains "$texts" "Indicate the output file name if file output is requested" "RTF without an output name is refused"
sleep 1
# The dialog stays with the focus on the output field: a name there and OK writes the file.
xdotool type --delay 30 "$(winpath "$RTF")"
xdotool key Return
sleep 2
if [ -f "$RTF" ]; then
  expect_contains "$(head -c 40 "$RTF")" "{\\rtf1\\ansi" "the RTF file starts with its prologue"
  expect_contains "$(cat "$RTF")" "if (a > b) \\{\\line" "the RTF file holds the formatted text with its braces escaped"
else
  fail "no RTF file was written"
fi
xdotool key ctrl+s
sleep 1
expect_eq "$(text_of "$A")" "$ORIGINAL" "RTF output leaves the document as it was"
stop_vexal
finish
