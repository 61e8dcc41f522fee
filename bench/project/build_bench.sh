#!/usr/bin/env bash
# Times the build road in vexal.exe under Wine on a generated project of 50 C files:
#  - key press to result line for a one-file change (Make, until "built sucessfully" shows),
#    beside the same one-file rebuild by the family's make started directly;
#  - how long the frame's message loop keeps a caller waiting while make runs (a full build),
#    the longest and the mean of many WM_NULL round trips.
#   build_bench.sh WIN32_TREE SOURCE_TREE [FILES]
set -u
export VEXAL_BUILD=$1 VEXAL_SOURCE=$2
files=${3:-50}
if [ ! -f "$VEXAL_BUILD/vexal.exe" ] || [ ! -f "$VEXAL_BUILD/vxsend.exe" ]; then
  echo "build bench: no vexal.exe or vxsend.exe (build the win32 tree first)"
  exit 0
fi
source "$VEXAL_SOURCE/tests/gui/lib.sh"
root="${VEXAL_COMPILER_ROOT:-$VEXAL_BUILD/../compiler-root}"
start_x
reg_clear
P="$WORK/big"
mkdir -p "$P/ocm"
printf '#ifndef COMMON_H\n#define COMMON_H\nint twice(int);\n#endif\n' >"$P/common.h"
printf '#include "common.h"\nint twice(int x) { return 2 * x; }\nint main(void) { return twice(0); }\n' >"$P/main.c"
for ((i = 1; i < files; i++)); do
  n=$(printf '%03d' $i)
  printf '#include "common.h"\nint f%s(int x) { return twice(x) + %d; }\n' $n $i >"$P/f$n.c"
done
names=(MAIN.C)
for ((i = 1; i < files; i++)); do names+=("$(printf 'F%03d.C' $i)"); done
register_project big "$P" 136 "${names[@]}"
start_vexal >/dev/null
vxsend command 3501 "$(winpath "$P/main.c")" >/dev/null
sleep 1

# The makefile, then the first full build, with the message loop probed while make runs.
vxsend post 1267 >/dev/null
for _ in $(seq 1 120); do [ -f "$P/ocm/Makefile" ] && break; sleep 0.5; done
sleep 2
idle=$(vxsend ping 3)
vxsend post 1156 >/dev/null
start=$(vxsend ping 0.5)
probe=$(vxsend ping 5)
for _ in $(seq 1 120); do [ -f "$P/ocm/big.exe" ] && break; sleep 0.5; done
set -- $probe
echo "full build of $files files, while make runs: message loop longest wait ${1:-?} ms, mean ${2:-?} ms over ${3:-0} round trips (goal under 20 ms)"
set -- $start
echo "the first half second after Make (the settings are saved before make starts): longest wait ${1:-?} ms"
set -- $idle
echo "the same probe with no build running: longest wait ${1:-?} ms, mean ${2:-?} ms over ${3:-0} round trips"

# Key press to result line for one changed file, three times.
for run in 1 2 3; do
  sleep 1.5
  touch "$P/f007.c"
  ms=$(vxsend timecommand 1156 "built sucessfully" 30) || ms="no result line"
  echo "one changed file, Make to result line in vexal.exe: $ms ms (goal under 1000 ms)"
done

# The same one-file rebuild by the family's make alone.
stop_vexal >/dev/null
for run in 1 2 3; do
  sleep 1.5
  touch "$P/f007.c"
  start=$(date +%s%N)
  (cd "$P/ocm" && timeout -k 2 60 wine "$root/bin/make.exe" >/dev/null 2>&1)
  end=$(date +%s%N)
  echo "one changed file, make.exe started directly under Wine: $(( (end - start) / 1000000 )) ms"
done
finish >/dev/null
