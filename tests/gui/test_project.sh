#!/usr/bin/env bash
# Projects as a user walks them: create one with its files (the makefile is written with the
# header as a dependency), export it, close it, open it again, look at its outline, refuse a
# hostile project file, and erase it.
source "$(dirname "$0")/lib.sh"
# The compiler system wizard of a new project: Next, Next, Finish (its window carries the
# title of the page it shows).
walk_compiler_wizard() {
  local step rect
  if [ -n "${1:-}" ]; then  # definitions typed on the compiler page
    rect=$(vxsend ctlrect "Compiler settings" 16403) || fail "no definitions field in the wizard"
    set -- $rect "$1"
    xdotool mousemove $(( ($1 + $3) / 2 )) $(( ($2 + $4) / 2 )) click 1
    xdotool type --delay 40 "$5"
  fi
  for step in "Compiler settings|&Next >" "Linker settings|&Next >" "Debugger settings|Finish"; do
    vxsend dialog "${step%|*}" "${step#*|}" >/dev/null || fail "no wizard page '${step%|*}' with '${step#*|}'"
    sleep 1
  done
}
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
texts=$(vxsend dialog "Information" "&No")
expect_contains "$texts" "Do you want to use the wizard" "a console program may start from the wizard"
sleep 2
vxsend dialog "Project files" "&Add..." >/dev/null || fail "no file list"
sleep 3
focus_desktop
xdotool type --delay 30 '"main.c" "util.c" "util.h"'; xdotool key Return
sleep 2
screenshot project-files
vxsend dialog "Project files" "Ok" >/dev/null || fail "the file list did not come back"
# The compiler system wizard: the compiler, linker and debugger pages, then Finish.
sleep 2
screenshot project-wizard
walk_compiler_wizard "WIZDEF=1"
texts=$(vxsend dialog "Information" "OK")
expect_contains "$texts" "Makefile generation successful" "creating the project writes its makefile"
sleep 1
screenshot project-created
expect_contains "$(vxsend title)" "demo" "the frame names the project"
expect_contains "$(vxsend children | tr A-Z a-z)" "main.c" "the project's files are opened"
expect_eq "$(reg_query "$key" PrjFiles)" "3" "the three files are stored"
expect_eq "$(reg_query "$key" Defines)" "WIZDEF=1" "the wizard's compiler page is kept"
mk="$P/ocm/Makefile"
if [ -f "$mk" ]; then pass "the makefile is in the make folder"; else fail "no makefile in $P/ocm"; fi
expect_contains "$(tr -d '\r' <"$mk" 2>/dev/null)" "$(printf 'MAIN_C=\\\n\t..\\util.h\\')" "main.c depends on util.h"
expect_contains "$(tr -d '\r' <"$mk" 2>/dev/null)" "demo.exe:" "the target is named after the project"

# 1b. The properties of main.c (from its context menu) show the makefile's tool; another
#     command needs an output file; an empty command deletes the processor again.
vxsend command 3501 "$WP\\main.c" >/dev/null
sleep 1
focus_desktop
xdotool mousemove 500 300 click 3
sleep 1
xdotool key Up Return
sleep 2
screenshot project-file-properties
texts=$(vxsend dialog "Information about 'main.c'" "(look only)" 2>/dev/null)
expect_contains "$texts" "ocm.exe" "the properties show the default tool"
expect_contains "$texts" "main.obj" "and the object it makes"
expect_contains "$texts" "column" "and the cursor"
focus_desktop
xdotool key Tab; xdotool type --delay 20 'tool main.c'
xdotool key Tab BackSpace Return
texts=$(vxsend dialog "Error" "OK")
expect_contains "$texts" "You must enter the name of the output file that this processor will produce" "another tool needs an output file"
sleep 1
focus_desktop
xdotool type --delay 20 'main.out'; xdotool key Return
sleep 2
expect_eq "$(reg_query "$key" NrOfFileProcessors)" "1" "the processor is stored"
expect_contains "$(reg_query "$key" FileProcessor1)" "main.c#tool main.c#main.out" "with its input, command and output"
focus_desktop
xdotool mousemove 500 300 click 3
sleep 1
xdotool key Up Return
sleep 2
texts=$(vxsend dialog "Information about 'main.c'" "(look only)" 2>/dev/null)
expect_contains "$texts" "tool main.c" "the properties show the processor now"
focus_desktop
xdotool key Tab BackSpace Return
texts=$(vxsend dialog "Information" "&Yes")
expect_contains "$texts" "Delete this file processor?" "an empty command asks before deleting"
sleep 2
expect_eq "$(reg_query "$key" NrOfFileProcessors)" "0" "the processor is gone"

# 1c. A file the makefile cannot handle: the file processor dialog needs both fields.
cp "$VEXAL_SOURCE/tests/project/win32/data/util.h" "$P/grammar.y"
vxsend post 1231 >/dev/null
vxsend dialog "Project files" "&Add..." >/dev/null || fail "no file list for Add/Delete"
sleep 3
focus_desktop
xdotool type --delay 30 'grammar.y'; xdotool key Return
sleep 2
vxsend dialog "Project files" "Ok" >/dev/null || fail "the file list did not come back"
texts=$(vxsend dialog "Information" "OK")
expect_contains "$texts" "I do not know how to handle GRAMMAR.Y" "an unknown type is said"
sleep 1
screenshot project-file-processor
texts=$(vxsend dialog "File processor" "OK")
expect_contains "$texts" "grammar.y" "the file processor shows its input file"
texts=$(vxsend dialog "Error" "OK")
expect_contains "$texts" "You must fill both fields" "both fields are needed"
sleep 1
focus_desktop
xdotool type --delay 20 'yacc grammar.y'; xdotool key Tab; xdotool type --delay 20 'y_tab.c'; xdotool key Return
for _ in $(seq 1 30); do grep -q 'y_tab.c' "$mk" 2>/dev/null && break; sleep 1; done
screenshot project-file-processor-done
expect_contains "$(tr -d '\r' <"$mk" 2>/dev/null)" "$(printf 'y_tab.c:\t..\\grammar.y\n\tyacc grammar.y')" "the makefile runs the processor"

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
# 8. A new project from the application wizard: it writes the skeleton, which becomes the
#    project's file list and builds with the generated makefile.
W="$WORK/wiz proj"
mkdir -p "$W"
WW=$(winpath "$W")
vxsend post 1229 >/dev/null
sleep 2
focus_desktop
xdotool type --delay 40 'hello'; xdotool key Return
sleep 2
xdotool key Tab; xdotool key Home shift+End; xdotool type --delay 20 "$WW"
xdotool key Tab
sleep 1
vxsend dialog "Definition of a new project" "&Create" >/dev/null || fail "no definition dialog for the wizard project"
texts=$(vxsend dialog "Information" "&Yes")
expect_contains "$texts" "Do you want to use the wizard to generate the application skeleton?" "creation offers the wizard"
sleep 2
screenshot project-app-wizard
texts=$(vxsend dialog "Vexal application wizard" "OK")
expect_contains "$texts" "hello.c" "the wizard says what it writes"
sleep 2
walk_compiler_wizard
texts=$(vxsend dialog "Information" "OK")
expect_contains "$texts" "Makefile generation successful" "the wizard's project gets its makefile"
sleep 1
screenshot project-app-wizard-created
wkey='HKCU\Software\ocm\Vexal\hello'
expect_eq "$(reg_query "$wkey" PrjFiles)" "1" "the wizard's file is the file list"
expect_eq "$(reg_query "$wkey" File1)" "HELLO.C" "relative to the working directory"
[ -f "$W/hello.c" ] && pass "the skeleton is written" || fail "no hello.c"
expect_eq "$(ls "$W" | grep -ci '^wiz.*\.tmp$')" "0" "the wizard's output file is deleted"
expect_contains "$(vxsend children | tr A-Z a-z)" "hello.c" "the skeleton is opened"
root="${VEXAL_COMPILER_ROOT:-$VEXAL_BUILD/../compiler-root}"
(cd "$W/ocm" && timeout 120 wine "$root/bin/make.exe" >"$ARTIFACTS/wizard-make.out" 2>&1); rc=$?
expect_eq "$rc" "0" "the skeleton builds with make"
(cd "$W/ocm" && timeout 60 wine ./hello.exe >/dev/null 2>&1); rc=$?
expect_eq "$rc" "0" "and the program runs"

stop_vexal
finish
