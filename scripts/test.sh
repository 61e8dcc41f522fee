#!/usr/bin/env bash
# Sets up the machine, builds every tree and runs every test: the native tests, the Win32 and
# GUI tests under Wine (Xvfb for the windows), and each fuzz target on its kept seeds and a
# short exploration that is the same every run.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
bash scripts/setup.sh || exit 1
bash scripts/build.sh native win32 fuzz || exit 1
jobs=${VEXAL_JOBS:-$(nproc)}
status=0
echo "== native tests"
(cd build/native && ctest --output-on-failure -j "$jobs") || status=1
echo "== Windows tests under Wine"
# The Wine tests share one wineserver; run them one at a time apart from the fixture.
(cd build/win32 && ctest --output-on-failure -j "$(( jobs > 4 ? 4 : jobs ))") || status=1
echo "== fuzz targets"
bash scripts/fuzz-check.sh || status=1
bash scripts/wine-server.sh stop build/win32/wineprefix
exit $status
