#!/usr/bin/env bash
# The CMS preferences (1230) of a project: the boxes shown for its stored options, two of them
# changed and stored in the project's key, a put that follows them (the CMS file made
# read-only); then the identification stamp (1182) put into a C source, kept up to date by a
# save, and taken out again.
source "$(dirname "$0")/lib.sh"
start_x
reg_clear
P="$WORK/proj"
mkdir -p "$P/CMS"
printf '#include <stdio.h>\r\nint a(void)\r\n{\r\n  return 1;\r\n}\r\n' > "$P/a.c"
WP=$(winpath "$P")
reg() { timeout -k 2 30 wine reg add "$1" /v "$2" /t REG_SZ /d "$3" /f >/dev/null 2>&1; }
reg 'HKCU\Software\ocm\Vexal' Projects 1
reg 'HKCU\Software\ocm\Vexal' Project1 demo
reg 'HKCU\Software\ocm\Vexal' CurrentProject demo
K='HKCU\Software\ocm\Vexal\demo'
reg "$K" ProjectPath "$WP"
reg "$K" PrjFiles 1
reg "$K" File1 "$WP\\A.C"
reg "$K" ProjectFlags 9
reg "$K" CmsDirectory "$WP\\CMS"
reg "$K" PutOptions 4
reg "$K" LockOptions 1

start_vexal "$(winpath "$P/a.c")" || finish

# 1. The preferences show the stored options.
vxsend post 1230 >/dev/null
checks=$(vxsend checks "CMS: Preferences")
expect_contains "$checks" "1 Keep source" "put keeps the working file"
expect_contains "$checks" "0 Read only" "CMS files are not made read-only"
expect_contains "$checks" "1 Use" "the login comes from the system"
expect_contains "$checks" "0 Overwrite existing files" "get asks before overwriting"

# 2. Two boxes changed and accepted: stored in the project's key.
vxsend click "CMS: Preferences" "Read only"
vxsend click "CMS: Preferences" "Overwrite existing files"
checks=$(vxsend checks "CMS: Preferences")
expect_contains "$checks" "1 Read only" "Read only checked"
screenshot versions-preferences
texts=$(vxsend dialog "CMS: Preferences" "OK")
expect_contains "$texts" "$WP\\CMS" "the CMS directory shown"
sleep 2
expect_eq "$(reg_query "$K" FileOptions)" "1" "FileOptions stored"
expect_eq "$(reg_query "$K" GetOptions)" "32" "GetOptions stored"
expect_eq "$(reg_query "$K" PutOptions)" "4" "PutOptions kept"
expect_eq "$(reg_query "$K" CmsDirectory)" "$WP\\CMS" "CmsDirectory kept"

# 3. Opened again, the dialog shows what was stored.
vxsend post 1230 >/dev/null
checks=$(vxsend checks "CMS: Preferences")
expect_contains "$checks" "1 Read only" "Read only shown again"
expect_contains "$checks" "1 Overwrite existing files" "Overwrite shown again"
vxsend dialog "CMS: Preferences" "Cancel" >/dev/null

# 4. A put follows the preferences: the CMS file it writes is read-only.
vxsend post 1222 >/dev/null
sleep 3
focus_desktop
xdotool type --delay 30 "first"
vxsend dialog "Put" "OK" >/dev/null
sleep 2
A=$(find "$P/CMS" -maxdepth 1 -iname a.c | head -1)
[ -n "$A" ] && pass "a.c is checked in" || fail "no CMS file of a.c"
expect_eq "$(stat -c %A "$A" | cut -c3)" "-" "the CMS file is read-only"
[ -f "$P/a.c" ] && pass "the working file is kept" || fail "the working file was erased"

# 5. The identification stamp goes in at the cursor (the first line) with the entered text.
vxsend post 3501 "$(winpath "$P/a.c")" >/dev/null
sleep 1
vxsend post 1182 >/dev/null
sleep 2
focus_desktop
xdotool type --delay 30 "rel-1"
texts=$(vxsend dialog "Module identification" "OK")
expect_contains "$texts" "rel-1" "the identification typed"
sleep 1
screenshot versions-stamp
vxsend command 1103 >/dev/null
sleep 2
first=$(head -1 "$P/a.c" | tr -d '\r')
expect_contains "$first" 'static char *_CMSID = "$CmsFile: a.c $ $Date:' "the stamp line is the first line"
expect_contains "$first" '$ID: rel-1$";' "with the identification"
expect_contains "$first" "$(date +%Y)." "and today's date"
expect_eq "$(sed -n 2p "$P/a.c" | tr -d '\r')" "#include <stdio.h>" "the old first line follows"

# 6. A second stamp replaces the first; Remove takes it out.
vxsend post 1182 >/dev/null
sleep 2
vxsend dialog "Module identification" "OK" >/dev/null
sleep 1
vxsend command 1103 >/dev/null
sleep 2
expect_eq "$(grep -c '_CMSID' "$P/a.c")" "1" "still one stamp line"
expect_eq "$(head -1 "$P/a.c" | grep -c 'ID:')" "0" "the new stamp has no identification"
vxsend post 1182 >/dev/null
sleep 2
vxsend dialog "Module identification" "Remove" >/dev/null
sleep 1
vxsend command 1103 >/dev/null
sleep 2
expect_eq "$(grep -c '_CMSID' "$P/a.c")" "0" "the stamp is removed"
expect_eq "$(tr -d '\r' < "$P/a.c")" "$(printf '#include <stdio.h>\nint a(void)\n{\n  return 1;\n}')" "the rest of the file unchanged"

stop_vexal
finish
