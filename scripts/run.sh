#!/usr/bin/env bash
# Sets up the machine, builds the Windows program and starts it under Wine. Without a display
# it runs in a virtual desktop under Xvfb for a few seconds and leaves a screenshot.
# Arguments are passed to vexal.exe (file names, options).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
bash scripts/setup.sh
bash scripts/build.sh win32
export WINEPREFIX=${VEXAL_WINEPREFIX:-$top/build/win32/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
# The copy in the compiler root's bin folder is started, so the first run finds the compiler
# family beside the program as an installed one would.
program=$top/build/compiler-root/bin/vexal.exe
[ -f "$program" ] || program=$top/build/win32/vexal.exe
exe=$(winepath -w "$program" 2>/dev/null || echo "Z:${program//\//\\}")
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec wine explorer /desktop=vexal,1280x1024 "$exe" "$@"
fi
echo "run.sh: no display; starting Vexal under Xvfb"
display=:$(( 150 + RANDOM % 50 ))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
sleep 1
wine explorer /desktop=vexal,1280x1024 "$exe" "$@" >/dev/null 2>&1 &
sleep "${VEXAL_RUN_SECONDS:-12}"
shot=$top/build/vexal-screenshot.png
import -window root "$shot"
wineserver -k || true
kill "$xvfb" 2>/dev/null || true
echo "run.sh: screenshot of the running program: $shot"
