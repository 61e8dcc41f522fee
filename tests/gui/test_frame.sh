#!/usr/bin/env bash
# The frame: files from the command line, the second instance, the shared-block commands,
# typing and saving with CR LF, the "Modified files" question, and the settings of a run
# written to the registry and read back by the next one.
source "$(dirname "$0")/lib.sh"
start_x
reg_clear
mkdir -p "$WORK/src dir"
A="$WORK/src dir/first file.c"
B="$WORK/src dir/second.c"
printf 'int main(void)\n{\n\treturn 0;   \n}\n' > "$A"
printf 'static int x;\n' > "$B"

# 1. Files named on the command line are opened; nothing is remembered at the end.
start_vexal "$(winpath "$A")"
title=$(vxsend title)
expect_eq "${title%% - *}" "vexal" "the frame is titled vexal"
expect_contains "$(vxsend children)" "first file.c" "the file with blanks in its path is open"
screenshot frame-opened

# 2. A second instance says so in its title.
(cd "$WORK" && wine explorer /desktop=vexal,1280x1024 "$(winpath "$VEXAL_BUILD/vexal.exe")" /w >/dev/null 2>&1 &)
vxsend --second wait 30 >/dev/null || fail "no second frame"
expect_eq "$(vxsend --second title)" "vexal0" "a second instance is titled vexal0"
screenshot second-instance
vxsend --second close >/dev/null
vxsend --second gone 20 >/dev/null || fail "the second instance did not close"

# 3. Commands through the shared block.
size=$(vxsend command 3503)
if [ "${size:-0}" -gt 0 ]; then pass "3503 answers the client size ($size)"; else fail "3503 answered [$size]"; fi
vxsend command 3501 "$(winpath "$B")" >/dev/null
expect_contains "$(vxsend children)" "second.c" "3501 opens the file named in the shared block"
vxsend command 3502 "int Foo (char *s);" >/dev/null
vxsend command 1103 >/dev/null
expect_eq "$(od -An -c "$B" | tr -s ' ' | tr -d '\n')" " s t a t i c i n t x ; \r \n i n t F o o ( c h a r * s ) \r \n { \r \n } \r \n" "3502 appends the prototype, braces, and 1103 saves with CR LF"
vxsend command 3501 --unterminated >/dev/null
title=$(vxsend title)
expect_eq "${title%% - *}" "vexal" "an unterminated shared block is read safely"
stop_vexal
wineserver -k >/dev/null 2>&1; sleep 1
expect_eq "$(reg_query 'HKCU\Software\ocm\Vexal' OpenFiles)" "" "a run with files on the command line saves no settings"

# 4. A plain run remembers its windows; the next run reopens them.
start_vexal
vxsend command 3501 "$(winpath "$A")" >/dev/null
stop_vexal
wineserver -k >/dev/null 2>&1; sleep 1
expect_eq "$(reg_query 'HKCU\Software\ocm\Vexal' OpenFiles)" "1" "the open window is remembered"
expect_contains "$(reg_query 'HKCU\Software\ocm\Vexal' OpenFile1 | tr A-Z a-z)" "first file.c" "with its path"
start_vexal
expect_contains "$(vxsend children)" "first file.c" "the next run reopens it"

# 5. Typing changes the document; closing asks "Modified files"; Forget keeps the file as it was.
focus_desktop
xdotool type --delay 30 'x'
sleep 1
expect_contains "$(vxsend children)" "*" "typing marks the window modified"
screenshot modified
before=$(md5sum < "$A")
vxsend close >/dev/null
sleep 2; screenshot closing
vxsend dialog "Modified files" "&Forget" >/dev/null || fail "no Modified files dialog"
vxsend gone 20 >/dev/null || fail "the frame did not close after Forget"
expect_eq "$(md5sum < "$A")" "$before" "Forget leaves the file untouched"
finish
