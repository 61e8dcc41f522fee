#!/usr/bin/env bash
# Projects as a user walks them: create one with its files (the makefile is written with the
# header as a dependency), export it, close it, open it again, look at its outline, refuse a
# hostile project file, and erase it.
source "$(dirname "$0")/lib.sh"
start_x
reg_clear
P="$WORK/my proj"
mkdir -p "$P"
cp "$VEXAL_SOURCE/tests/project/win32/data/"{main.c,util.c,util.h} "$P/"
WP=$(winpath "$P")
key='HKCU\Software\ocm\Vexal\demo'

start_vexal
focus_desktop

# 1. Create: the name, the definition dialog, the files, then the makefile.
vxsend post 1229 >/dev/null
sleep 2
xdotool type --delay 40 'demo'; xdotool key Return
sleep 2
screenshot project-definition
xdotool key Tab; xdotool key Home shift+End; xdotool type --delay 20 "$WP"
xdotool key Tab
sleep 1
screenshot project-definition-filled
vxsend dialog "Definition of a new project" "&Create" >/dev/null || fail "no definition dialog"
sleep 2
vxsend dialog "Project files" "&Add..." >/dev/null || fail "no file list"
sleep 3
focus_desktop
xdotool type --delay 30 '"main.c" "util.c" "util.h"'; xdotool key Return
sleep 2
screenshot project-files
vxsend dialog "Project files" "Ok" >/dev/null || fail "the file list did not come back"
texts=$(vxsend dialog "Information" "OK")
expect_contains "$texts" "Makefile generation successful" "creating the project writes its makefile"
sleep 1
screenshot project-created
expect_contains "$(vxsend title)" "demo" "the frame names the project"
expect_contains "$(vxsend children | tr A-Z a-z)" "main.c" "the project's files are opened"
expect_eq "$(reg_query "$key" PrjFiles)" "3" "the three files are stored"
mk="$P/ocm/Makefile"
if [ -f "$mk" ]; then pass "the makefile is in the make folder"; else fail "no makefile in $P/ocm"; fi
expect_contains "$(tr -d '\r' <"$mk" 2>/dev/null)" "$(printf 'MAIN_C=\\\n\t..\\util.h\\')" "main.c depends on util.h"
expect_contains "$(tr -d '\r' <"$mk" 2>/dev/null)" "demo.exe:" "the target is named after the project"

# 2. Export writes demo.prj in the current folder (the source folder).
vxsend post 1274 >/dev/null
vxsend dialog "Open a project" "Export" >/dev/null || fail "no project chooser for Export"
texts=$(vxsend dialog "Information" "OK")
expect_contains "$texts" "Project demo exported into file:" "export says where it wrote"
prj="$P/demo.prj"
expect_eq "$(head -2 "$prj" 2>/dev/null | tr -d '\r' | tr '\n' '|')" "Vexal project file. Do NOT edit|SOFTWARE\\ocm\\Vexal\\demo|" "the project file starts with its header and key"

# 3. Close asks, then the frame no longer names the project.
vxsend post 1198 >/dev/null
texts=$(vxsend dialog "Information" "&Yes")
expect_contains "$texts" "Close demo?" "closing asks first"
sleep 2
title=$(vxsend title)
case "$title" in *demo*) fail "the project is still open: $title" ;; *) pass "the project is closed" ;; esac
expect_eq "$(vxsend children)" "" "its windows are closed"

# 4. Open it again from the chooser.
vxsend post 1225 >/dev/null
sleep 2
focus_desktop
xdotool key Down
sleep 1
screenshot project-chooser
vxsend dialog "Open a project" "Open" >/dev/null || fail "no project chooser"
sleep 2
expect_contains "$(vxsend title)" "demo" "the chosen project is open again"
expect_contains "$(vxsend children | tr A-Z a-z)" "util.c" "with its windows"
sleep 1
screenshot project-reopened

# 5. The outline lists the files.
vxsend post 1262 >/dev/null
sleep 2
screenshot project-outline
xdotool key Escape

# 6. A project file naming another key is refused and nothing is written.
printf 'Vexal project file. Do NOT edit\nSOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run\nevil\tc:\\x.exe\n' >"$WORK/evil.prj"
vxsend post 1275 >/dev/null
sleep 3
focus_desktop
xdotool type --delay 20 "$(winpath "$WORK/evil.prj")"; xdotool key Return
texts=$(vxsend dialog "Error" "OK")
expect_contains "$texts" "Only a project under SOFTWARE" "a hostile project file is refused"
expect_eq "$(reg_query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Run' evil)" "" "nothing was written to Run"

# 7. Erase closes and deletes the project.
vxsend post 1246 >/dev/null
vxsend dialog "Open a project" "Erase" >/dev/null || fail "no chooser for Erase"
texts=$(vxsend dialog "Information" "&Yes")
expect_contains "$texts" "Erase demo" "erasing asks first"
sleep 2
expect_eq "$(reg_query "$key" Name)" "" "the project key is gone"
stop_vexal
finish
