#!/usr/bin/env bash
# The Versions menu on a project that uses the versioning system: Put of the current file with
# a message, an edit and Put again, Differences of the two revisions in the comparison window,
# Get of 1.1 into the editor, See log listing both, Put all of the three-file project with its
# progress window, and the revision description stepped through with ">>" and "<<".
source "$(dirname "$0")/lib.sh"
start_x
reg_clear
P="$WORK/proj"
mkdir -p "$P/CMS"
printf 'int a(void)\r\n{\r\n  return 1;\r\n}\r\n' > "$P/a.c"
printf 'int b(void)\r\n{\r\n  return 2;\r\n}\r\n' > "$P/b.c"
printf 'int c(void)\r\n{\r\n  return 3;\r\n}\r\n' > "$P/c.c"
WP=$(winpath "$P")
reg() { timeout -k 2 30 wine reg add "$1" /v "$2" /t REG_SZ /d "$3" /f >/dev/null 2>&1; }
reg 'HKCU\Software\ocm\Vexal' Projects 1
reg 'HKCU\Software\ocm\Vexal' Project1 demo
reg 'HKCU\Software\ocm\Vexal' CurrentProject demo
K='HKCU\Software\ocm\Vexal\demo'
reg "$K" ProjectPath "$WP"
reg "$K" PrjFiles 3
reg "$K" File1 "$WP\\A.C"
reg "$K" File2 "$WP\\B.C"
reg "$K" File3 "$WP\\C.C"
reg "$K" ProjectFlags 9
reg "$K" CmsDirectory "$WP\\CMS"
reg "$K" PutOptions 4
reg "$K" LockOptions 1
cms_file() { find "$P/CMS" -maxdepth 1 -iname "$1" | head -1; }

start_vexal "$(winpath "$P/a.c")" || finish

# 1. Put of the current file with a message.
vxsend post 1222 >/dev/null
sleep 3
focus_desktop
xdotool type --delay 30 "first version"
texts=$(vxsend dialog "Put" "OK")
expect_contains "$texts" "Description of the modifications" "the Put dialog"
expect_contains "$texts" "first version" "the message typed"
sleep 2
A=$(cms_file a.c)
[ -n "$A" ] && pass "the CMS file of a.c is made" || fail "no CMS file of a.c in $(ls "$P/CMS")"
expect_contains "$(tr -d '\r' < "$A")" "Head     1.1;" "revision 1.1"
expect_contains "$(tr -d '\r' < "$A")" "int a(void)" "the text is stored"
screenshot versions-put

# 2. An edit in the editor, then Put again (the modified file is saved first).
focus_desktop
xdotool key ctrl+End
xdotool key Return
xdotool type --delay 30 "int added;"
sleep 1
vxsend post 1222 >/dev/null
texts=$(vxsend dialog "Information" "&Yes")
expect_contains "$texts" "Save it first?" "asked to save the edit first"
sleep 3
focus_desktop
xdotool type --delay 30 "second version"
vxsend dialog "Put" "OK" >/dev/null
sleep 2
expect_contains "$(tr -d '\r' < "$A")" "Head     1.2;" "revision 1.2"
expect_contains "$(tr -d '\r' < "$A")" "second version" "its log"

# 3. Differences of both revisions in the comparison window.
vxsend post 1232 >/dev/null
sleep 2
focus_desktop
xdotool key Home shift+Down
texts=$(vxsend dialog "Choose one or two versions" "OK")
expect_contains "$texts" "1.2" "revision 1.2 listed"
expect_contains "$texts" "1.1" "revision 1.1 listed"
sleep 3
kids=$(vxsend children)
expect_contains "$kids" "1.1_a.c" "revision 1.1 shown"
expect_contains "$kids" "1.2_a.c" "revision 1.2 shown"
screenshot versions-differences

# 4. Get of 1.1 into the editor (a.c's window brought forward again).
vxsend post 3501 "$(winpath "$P/a.c")" >/dev/null
sleep 1
vxsend post 1223 >/dev/null
sleep 2
focus_desktop
xdotool key Down
vxsend dialog "Choose a version from a CMS file" "OK" >/dev/null
texts=$(vxsend dialog "CMS: get a version" "OK")
expect_contains "$texts" "1.1" "revision 1.1 to get"
texts=$(vxsend dialog "Information" "&Yes")
expect_contains "$texts" "exists already. Erase it?" "asked before replacing the working file"
sleep 2
expect_eq "$(tr -d '\r' < "$P/a.c")" "$(printf 'int a(void)\n{\n  return 1;\n}')" "a.c holds revision 1.1"
expect_contains "$(vxsend children)" "a.c" "a.c is open in the editor"
screenshot versions-get

# 5. See log lists both revisions with the log of the newest.
vxsend post 1239 >/dev/null
sleep 1
texts=$(vxsend dialog "Change log" "Close")
expect_contains "$texts" "Versions------------Annotations" "the change log"
expect_contains "$texts" "1.2  " "1.2 in the log"
expect_contains "$texts" "1.1  " "1.1 in the log"
expect_contains "$texts" "second version" "the log of 1.2"

# 6. Put all: a.c (now 1.1's text) and the two files without a CMS file.
vxsend post 1238 >/dev/null
sleep 2
texts=$(vxsend dialog "Put all modified files" "OK")
expect_contains "$texts" "B.C" "b.c needs a check-in"
expect_contains "$texts" "C.C" "c.c needs a check-in"
# Its own progress window names each file in turn and ends with the count and Close.
progress=
for _ in $(seq 1 20); do
  sleep 1
  screenshot versions-put-all >/dev/null  # the last one shows the window at its end
  progress=$(vxsend dialog "Put all" "Close" 2>/dev/null) && break
done
expect_contains "$progress" "3 of 3 files put" "the progress window's count"
expect_contains "$progress" "3 / 3" "every file taken"
sleep 1
expect_contains "$(vxsend output)" "Put all: 3 of 3 files put" "the count in the output window"
[ -n "$(cms_file b.c)" ] && pass "b.c is checked in" || fail "no CMS file of b.c"
[ -n "$(cms_file c.c)" ] && pass "c.c is checked in" || fail "no CMS file of c.c"
expect_contains "$(tr -d '\r' < "$A")" "Head     1.3;" "a.c got 1.3"
journal=$(tr -d '\r' < "$(cms_file LOGFILE.LOG)")
expect_contains "$journal" "put        1.3r" "the journal records the put of 1.3"
expect_eq "$(printf '%s\n' "$journal" | grep -c '^put ')" "5" "five puts in the journal"

# 7. See locks: put all locked each file again for the login.
vxsend post 1226 >/dev/null
texts=$(vxsend dialog "Locks" "Close")
expect_contains "$texts" "1.3" "a.c's lock of 1.3 listed"
expect_contains "$texts" "B.C" "b.c's lock listed"

# 8. See operations: the journal with every filter at "*".
vxsend post 1243 >/dev/null
texts=$(vxsend dialog "Review of CMS operations" "Close")
expect_contains "$texts" "Operations Versions     Users  Date      Module" "the column titles"
expect_contains "$texts" "operations in log file" "the count line"
expect_contains "$texts" "put    1.3" "the put of 1.3 reviewed"

# 9. Query: every revision of the project's files.
vxsend post 1242 >/dev/null
texts=$(vxsend dialog "Search of versions" "Close")
expect_contains "$texts" "A.C 1.3" "a.c 1.3 found"
expect_contains "$texts" "5 versions selected" "five versions"
expect_contains "$texts" "3 files selected" "three files"
screenshot versions-query

# 10. The revision description steps through the revisions with ">>" and "<<".
vxsend post 3501 "$(winpath "$P/a.c")" >/dev/null
sleep 1
vxsend post 1223 >/dev/null
vxsend dialog "Choose a version from a CMS file" "Details" >/dev/null
texts=$(vxsend dialog "CMS: Revision description" ">>")
expect_contains "$texts" "1.3" "the description of 1.3"
expect_contains "$texts" "Lines deleted:" "its fields"
screenshot versions-description
sleep 1
texts=$(vxsend dialog "CMS: Revision description" "<<")
expect_contains "$texts" "second version" ">> shows 1.2 with its log"
sleep 1
texts=$(vxsend dialog "CMS: Revision description" "<<")
expect_contains "$texts" "1.3" "<< goes back to 1.3"
expect_contains "$(vxsend dialog "Information" "OK")" "No revisions present" "nothing before the newest"
sleep 1
vxsend dialog "CMS: Revision description" "Close" >/dev/null
sleep 1
vxsend dialog "Choose a version from a CMS file" "Cancel" >/dev/null

stop_vexal
finish
