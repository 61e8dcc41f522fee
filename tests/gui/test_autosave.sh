#!/usr/bin/env bash
# Autosave and restore after a run that was killed: a modified document is copied on the
# (shortened) timer; kill -9; the next start offers the copy, restores it into the editor
# marked modified, the file on disk is untouched until the user saves, and the saved text is
# exactly what was typed, without the copy's header line. A normal end leaves no copy behind.
source "$(dirname "$0")/lib.sh"
start_x
reg_clear
key='HKCU\Software\ocm\Vexal'
root="${VEXAL_COMPILER_ROOT:-$VEXAL_BUILD/../compiler-root}"
folder="$root/vexalautosave"
rm -rf "$folder"
mkdir -p "$WORK/my project"
A="$WORK/my project/keep me.c"
printf 'int original;\r\n' > "$A"
timeout -k 2 30 wine reg add "$key" /v EditorFlags /t REG_SZ /d 111 /f >/dev/null 2>&1  # 47 + autosave
export VEXAL_AUTOSAVE_MS=1000
text_of() { tr -d '\r' < "$1"; }
# The Unix process of our vexal.exe (the one in this test's Wine prefix).
vexal_unix_pid() {
  local p
  for p in $(pgrep -f 'vexal\.exe'); do
    tr '\0' '\n' < "/proc/$p/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && { echo "$p"; return; }
  done
}

# 1. The first start creates the folder; type into the document and wait for a tick.
start_vexal
[ -d "$folder" ] && pass "the autosave folder is created" || fail "no autosave folder $folder"
vxsend command 3501 "$(winpath "$A")" >/dev/null
sleep 1
focus_desktop
xdotool key ctrl+End Return
xdotool type --delay 40 'int typed = 42;'
xdotool key Return
xdotool type --delay 40 '/* with  two blanks */'
sleep 3
copies=$(ls "$folder" 2>/dev/null | grep -v '^~vx' || true)
expect_eq "$(printf '%s\n' "$copies" | grep -c .)" 1 "one copy after a timer tick"
copy="$folder/$(printf '%s\n' "$copies" | head -1)"
expect_contains "$(head -1 "$copy" | tr -d '\r' | tr '[:lower:]' '[:upper:]')" "AUTOSAVED $(winpath "$A" | tr '[:lower:]' '[:upper:]') " "the copy's header names the document"
expect_eq "$(tail -n +2 "$copy" | tr -d '\r')" "$(printf 'int original;\nint typed = 42;\n/* with  two blanks */')" "the copy holds the typed text"
screenshot autosave-typed

# 2. kill -9: nothing ends normally.
pid=$(vexal_unix_pid)
if [ -n "$pid" ]; then kill -9 "$pid"; pass "vexal.exe killed ($pid)"; else fail "vexal.exe not found"; fi
sleep 2
wineserver -k >/dev/null 2>&1
timeout 20 wineserver -w >/dev/null 2>&1
expect_eq "$(text_of "$A")" "int original;" "the user's file is untouched by the autosave"

# 3. The next start offers the copy; Restore puts it into the editor.
(cd "$WORK" && exec wine explorer /desktop=vexal,1280x1024 "$(winpath "$VEXAL_BUILD/vexal.exe")" >/dev/null 2>&1) &
VEXAL_PID=$!
vxsend dialog "Restore auto saved files" "Restore" >/dev/null || fail "no restore offered"
info=$(vxsend dialog "Information" "OK")
expect_contains "$info" "Autosaved files restored in the editor" "the restore is confirmed"
vxsend wait 30 >/dev/null
sleep 1
expect_contains "$(vxsend children)" "keep me.c" "the document is open again"
expect_eq "$(text_of "$A")" "int original;" "the file on disk is still untouched"
expect_contains "$(vxsend children)" "keep me.c*" "the restored document is marked modified"
screenshot autosave-restored

# 4. The user saves: exactly what was typed, no header line.
focus_desktop
xdotool key ctrl+s
sleep 1.5
expect_eq "$(text_of "$A")" "$(printf 'int original;\nint typed = 42;\n/* with  two blanks */')" "the saved text is what was typed"

# 5. Modify again, let a copy be written, end normally: the copy goes.
xdotool type --delay 40 ' '
sleep 3
[ -n "$(ls "$folder" | grep -v '^~vx')" ] && pass "a new change is copied again" || fail "no copy after the change"
vxsend close >/dev/null
vxsend dialog "Modified files" "&Forget" >/dev/null
vxsend gone 20 >/dev/null || fail "the frame did not close"
[ -z "$(ls "$folder" | grep -v '^~vx')" ] && pass "a normal end leaves no copy" || fail "copies left: $(ls "$folder")"
rm -rf "$folder"
finish
