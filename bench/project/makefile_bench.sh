#!/usr/bin/env bash
# Times the makefile writer on a generated 200-file project under Wine, including the 200
# dependency runs of the compiler: one run at a time, and the parallel runs the writer uses.
#   makefile_bench.sh VEXAL_CLI_EXE COMPILER_ROOT [FILES]
set -u
cli=$1 root=$2 files=${3:-200}
top=$(cd "$(dirname "$0")/../.." && pwd)
if [ ! -f "$cli" ] || [ ! -f "$root/bin/ocm.exe" ]; then
  echo "makefile bench: no vexal-cli.exe or compiler root (build the win32 tree first)"
  exit 0
fi
work=$(mktemp -d /tmp/vexal-makefile-bench.XXXXXX)
export VEXAL_WINEPREFIX=${VEXAL_WINEPREFIX:-$top/build/win32/wineprefix}
trap 'rm -rf "$work"; bash "$top/scripts/wine-server.sh" stop "$VEXAL_WINEPREFIX" >/dev/null 2>&1' EXIT
bash "$top/scripts/wine-server.sh" start "$VEXAL_WINEPREFIX" || exit 1
winpath() { echo "Z:$(echo "$1" | tr / '\\')"; }
R=$(winpath "$root") S=$(winpath "$work/src")
mkdir -p "$work/src/ocm"
printf '#ifndef COMMON_H\n#define COMMON_H\nint twice(int);\n#endif\n' >"$work/src/common.h"
{
  printf 'Vexal project file. Do NOT edit\nSOFTWARE\\ocm\\Vexal\\big\nName\tbig\n'
  printf 'ProjectPath\t%s\nSourcesDir\t%s\nMakeName\t%s\\bin\\make.exe\nMakeDir\t%s\\ocm\n' "$S" "$S" "$R" "$S"
  printf 'Exe\tbig.exe\nIncludes\t%s\\include\nCompilerFlags\t136\nPrjFiles\t%d\n' "$R" "$files"
  for ((i = 0; i < files; i++)); do printf 'File%d\tF%03d.C\n' $((i + 1)) $i; done
} >"$work/big.prj"
for ((i = 0; i < files; i++)); do
  n=$(printf '%03d' $i)
  printf '#ifndef F%s_H\n#define F%s_H\nint f%s(int);\n#endif\n' $n $n $n >"$work/src/f$n.h"
  printf '#include "common.h"\n#include "f%s.h"\nint f%s(int x) { return twice(x) + %d; }\n' $n $n $i >"$work/src/f$n.c"
done
P=$(winpath "$work/big.prj")
elapsed() {  # ARGS... -> seconds vexal-cli makefile takes with them
  local start end
  start=$(date +%s.%N)
  bash "$top/scripts/wine-run.sh" "$cli" makefile "$P" "$@" >/dev/null 2>"$work/err" || { cat "$work/err" >&2; return 1; }
  end=$(date +%s.%N)
  echo "$end - $start" | bc
}
run() {  # JOBS
  local took
  took=$(elapsed --jobs "$1") || return 1
  deps=$(tr -d '\r' <"$work/src/ocm/Makefile" | grep -cP '^\t.*\.h\\$')
  printf 'makefile for %d files, %2d dependency run(s) at a time: %6.2f s (%d dependency lines)\n' \
    "$files" "$1" "$took" "$deps"
}
echo "goal: under 5 s with the dependency runs"
printf 'makefile for %d files without dependency runs (the program under Wine): %6.2f s\n' "$files" "$(elapsed --no-dependencies)"
run 1
run 4
run 8
run 12
