#!/usr/bin/env bash
# start PREFIX: creates the prefix once and leaves a persistent wineserver running for the tests.
# stop PREFIX : ends every Wine process of that prefix and waits for the server to go.
set -u
action=$1
export WINEPREFIX=$2
export WINEDEBUG=-all
export WINEDLLOVERRIDES=mscoree,mshtml=
case "$action" in
  start)
    mkdir -p "$WINEPREFIX"
    wineserver -p </dev/null >/dev/null 2>&1
    if [ ! -f "$WINEPREFIX/.vexal-ready" ]; then
      timeout -k 5 170 wineboot -i </dev/null >/dev/null 2>&1 || true
      touch "$WINEPREFIX/.vexal-ready"
    else
      timeout -k 5 60 wineboot </dev/null >/dev/null 2>&1 || true
    fi
    [ -d "$WINEPREFIX/drive_c/windows" ] || { echo "could not create the Wine prefix $WINEPREFIX"; exit 1; }
    ;;
  stop)
    wineserver -k </dev/null >/dev/null 2>&1
    timeout 30 wineserver -w </dev/null >/dev/null 2>&1
    exit 0
    ;;
  *) echo "usage: $0 start|stop PREFIX"; exit 2 ;;
esac
