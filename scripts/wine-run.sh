#!/usr/bin/env bash
# Runs a Windows program under Wine in the build tree's private prefix, with a time limit.
# Used as CMake's cross-compiling emulator, so ctest runs Windows test programs through it.
#   VEXAL_WINEPREFIX  the prefix (default: build/win32/wineprefix beside this script's tree)
#   VEXAL_WINE_TIMEOUT seconds before the program is killed (default 300)
here=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${VEXAL_WINEPREFIX:-$here/build/win32/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
exec timeout -k 5 "${VEXAL_WINE_TIMEOUT:-300}" wine "$@"
