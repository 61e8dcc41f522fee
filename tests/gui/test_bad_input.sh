#!/usr/bin/env bash
# Bad input at start-up: a registry full of garbage and huge values, a working folder that is
# gone, command-line words that match nothing (a wildcard, a folder). Each gets its message and
# the program goes on.
source "$(dirname "$0")/lib.sh"
start_x
reg_clear
key='HKCU\Software\ocm\Vexal'
huge=$(head -c 70000 /dev/zero | tr '\0' 'x')
for v in "FrameCX abc" "FrameCY -99999999999999" "Tabsize 999999999999" "EditorFlags zz" "OpenFiles 5" \
         "FontHeight 100000" "BackgroundColor -1"; do
  set -- $v
  wine reg add "$key" /v "$1" /t REG_SZ /d "$2" /f >/dev/null 2>&1
done
wine reg add "$key" /v OpenFile1 /t REG_SZ /d "$huge" /f >/dev/null 2>&1
wine reg add "$key" /v FontName /t REG_SZ /d "$huge" /f >/dev/null 2>&1
wine reg add "$key" /v CurrentDir /t REG_SZ /d 'Z:\no\such\folder' /f >/dev/null 2>&1

(cd "$WORK" && exec wine explorer /desktop=vexal,1280x1024 "$(winpath "$VEXAL_BUILD/vexal.exe")" >/dev/null 2>&1) &
texts=$(vxsend dialog "Error" "OK")
expect_contains "$texts" "Directory Z:\\no\\such\\folder doesn't exist" "a missing working folder is named"
vxsend wait 30 >/dev/null || fail "no frame after a garbage registry"
title=$(vxsend title)
expect_eq "${title%% - *}" "vexal" "the frame starts over a garbage registry"
screenshot garbage-registry
stop_vexal
wineserver -k >/dev/null 2>&1; sleep 1

reg_clear
mkdir -p "$WORK/a folder"
(cd "$WORK" && exec wine explorer /desktop=vexal,1280x1024 "$(winpath "$VEXAL_BUILD/vexal.exe")" "nothing*.q" "$(winpath "$WORK/a folder")" >/dev/null 2>&1) &
texts=$(vxsend dialog "Error" "OK")
expect_contains "$texts" "[nothing*.q]: incorrect file name" "an unmatched wildcard is reported"
texts=$(vxsend dialog "Error" "OK")
expect_contains "$texts" "a folder]: incorrect file name" "a folder is not opened as a file"
vxsend wait 30 >/dev/null || fail "no frame after unmatched words"
expect_eq "$(vxsend children)" "" "nothing was opened"
stop_vexal
finish
