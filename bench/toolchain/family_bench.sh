#!/usr/bin/env bash
# Times the compiler family under Wine on a generated 200-file C project built by make from a
# makefile of the writer's shape: the build from scratch and the rebuild after one file changed.
#   family_bench.sh COMPILER_ROOT [FILES]
set -u
root=$1 files=${2:-200}
top=$(cd "$(dirname "$0")/../.." && pwd)
if [ ! -x "$root/bin/make.exe" ] || [ ! -f "$root/bin/ocm.exe" ]; then
  echo "toolchain bench: no compiler root at $root (build the win32 tree first)"
  exit 0
fi
work=$(mktemp -d /tmp/vexal-family-bench.XXXXXX)
trap 'rm -rf "$work"; bash "$top/scripts/wine-server.sh" stop "$VEXAL_WINEPREFIX" >/dev/null 2>&1' EXIT
export VEXAL_WINEPREFIX=${VEXAL_WINEPREFIX:-$top/build/compiler-family/wineprefix}
bash "$top/scripts/wine-server.sh" start "$VEXAL_WINEPREFIX" || exit 1
winpath() { echo "Z:$(echo "$1" | tr / '\\')"; }
R=$(winpath "$root") S=$(winpath "$work/src")
mkdir -p "$work/src" "$work/make"

# The sources: each file has its own header and two functions; main calls one of each.
printf '#ifndef COMMON_H\n#define COMMON_H\nstruct pair { int a, b; };\nint twice(int);\n#endif\n' >"$work/src/common.h"
{
  printf '#include "common.h"\n'
  for ((i = 0; i < files; i++)); do printf 'int f%03d(int);\n' $i; done
  printf 'int twice(int x) { return 2 * x; }\nint main(void)\n{\n    int sum = 0;\n'
  for ((i = 0; i < files; i++)); do printf '    sum += f%03d(%d);\n' $i $i; done
  printf '    return sum %% 100;\n}\n'
} >"$work/src/main.c"
for ((i = 0; i < files; i++)); do
  n=$(printf '%03d' $i)
  printf '#include "common.h"\n#include "f%s.h"\n' $n >"$work/src/f$n.c"
  printf '#define F%s_SCALE %d\n' $n $((i % 7 + 1)) >"$work/src/f$n.h"
  cat >>"$work/src/f$n.c" <<C
static int helper$n(struct pair p)
{
    int i, t = 0;
    for (i = 0; i < p.b; i++)
        t += p.a * F${n}_SCALE;
    return t;
}

int f$n(int x)
{
    struct pair p;
    p.a = x;
    p.b = 3;
    return twice(helper$n(p)) - x;
}
C
done

{
  printf '# Vexal Makefile for project bench\n'
  printf 'CFLAGS=-I%s\\include  -g2 \n' "$R"
  printf 'CC=%s\\bin\\ocm.exe\n' "$R"
  printf 'OBJS=\\\n\tmain.obj'
  for ((i = 0; i < files; i++)); do printf ' \\\n\tf%03d.obj' $i; done
  printf '\n\nLIBS=\n'
  printf '\nbench.exe:\t$(OBJS) Makefile\n'
  printf '\t%s\\bin\\ocmlnk  -subsystem console -o bench.exe $(OBJS) $(LIBS)\n' "$R"
  printf '\n# Build main.c\nMAIN_C=\\\n\t%s\\common.h\\\n\nmain.obj: $(MAIN_C) %s\\main.c\n\t$(CC) -c $(CFLAGS) %s\\main.c\n' "$S" "$S" "$S"
  for ((i = 0; i < files; i++)); do
    n=$(printf '%03d' $i)
    printf '\n# Build f%s.c\nF%s_C=\\\n\t%s\\common.h\\\n\t%s\\f%s.h\\\n' $n $n "$S" "$S" $n
    printf '\nf%s.obj: $(F%s_C) %s\\f%s.c\n\t$(CC) -c $(CFLAGS) %s\\f%s.c\n' $n $n "$S" $n "$S" $n
  done
  printf '\n'
} >"$work/make/Makefile"

cd "$work/make"
run_make() {
  local start end
  start=$(date +%s.%N)
  bash "$top/scripts/wine-run.sh" "$root/bin/make.exe" "$@" >make.out 2>make.err || { echo "make failed:"; cat make.out make.err; exit 1; }
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }'
}
scratch=$(run_make)
bash "$top/scripts/wine-run.sh" ./bench.exe; code=$?
sleep 1
mid=$(printf "%03d" $((files / 2)))
touch "$work/src/f$mid.c"
one=$(run_make)
sleep 1
touch "$work/src/f$mid.h"
header=$(run_make)
cp make.out header.out
nothing=$(run_make)
printf 'toolchain: %d-file project, make under Wine (program returned %d)\n' $((files + 1)) $code
printf '  from scratch:            %6.2f s\n' "$scratch"
printf '  one source changed:      %6.2f s   (target: under 1 s)\n' "$one"
printf '  one header changed:      %6.2f s\n' "$header"
printf '  nothing changed:         %6.2f s\n' "$nothing"
[ -n "${VEXAL_BENCH_VERBOSE:-}" ] && cat header.out
