#!/usr/bin/env bash
# One-shot settings: "BackupFile"=1 turns backups on for the run and is rewritten as 0 by a
# run that may save its settings, and left alone by a run with files on its command line.
source "$(dirname "$0")/lib.sh"
start_x
reg_clear
key='HKCU\Software\ocm\Vexal'
A="$WORK/one.c"
printf 'int one;\r\n' > "$A"

timeout -k 2 30 wine reg add "$key" /v BackupFile /t REG_SZ /d 1 /f >/dev/null 2>&1
start_vexal "$(winpath "$A")"
stop_vexal
expect_eq "$(reg_query "$key" BackupFile)" "1" "a run with files on its command line leaves BackupFile alone"

start_vexal
stop_vexal
expect_eq "$(reg_query "$key" BackupFile)" "0" "a run that saves its settings rewrites BackupFile as 0"
finish
