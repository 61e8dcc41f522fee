#!/usr/bin/env bash
# The code guard measured under Wine with the headless debugger on programs the compiler family
# builds. A step into a call of a DLL without debug information runs the DLL under the guard
# (the program's code made inaccessible until control comes back); the call loops 100,000
# times. The program times the call itself, once under that step and once run alone. A loop of
# 100,000 iterations with a breakpoint that is never hit is timed the same way.
#   code_guard_bench.sh [BUILD_DIR]   (default build/win32; the compiler family beside it)
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$top/build/win32}
root=$build/../compiler-root
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() { bash "$top/scripts/wine-run.sh" "$@"; }
cat >"$work/spin.c" <<'C'
#include <windows.h>

__declspec(dllexport) int spin(int n)
{
    int i, j, s = 0;
    for (i = 0; i < n; i++)
        for (j = 0; j < 100; j++)
            s += (i ^ j) & 7;
    return s;
}

BOOL WINAPI LibMain(HINSTANCE h, DWORD reason, LPVOID reserved)
{
    return TRUE;
}
C
cat >"$work/guard.c" <<'C'
#include <windows.h>
#include <stdio.h>

int spin(int n);
int counter;

void never(void)
{
    counter = -1;
}

int main(void)
{
    LARGE_INTEGER f, a, b, c;
    int r, i;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&a);
    r = spin(100000); QueryPerformanceCounter(&b);
    for (i = 0; i < 100000; i++)
        counter = counter + (i & 3);
    QueryPerformanceCounter(&c);
    printf("call %.3f ms\n", (b.QuadPart - a.QuadPart) * 1000.0 / f.QuadPart);
    printf("loop %.3f ms\n", (c.QuadPart - b.QuadPart) * 1000.0 / f.QuadPart);
    return r == 0;
}
C
cd "$work"
run "$root/bin/ocm.exe" -c spin.c && run "$root/bin/ocmlnk.exe" -dll -o spin.dll spin.obj || exit 1
run "$root/bin/ocm.exe" -c -g2 guard.c && run "$root/bin/ocmlnk.exe" -subsystem console -o guard.exe guard.obj spin.def || exit 1
cli=$build/vexal-cli.exe
figure() { grep "^$1 " | awk '{print $2}' | head -1; }
least() { printf '%s\n' "$@" | sort -g | head -1; }
# Each figure is the least of three runs: the machine's other work only ever adds time.
ca=() cg=() la=() lb=()
for _ in 1 2 3; do
  alone=$(run ./guard.exe | tr -d '\r')
  printf '%s\n' "break guard.c:18" "run" "step" "continue" >s.txt
  guarded=$(run "$cli" debug guard.exe -x s.txt 2>/dev/null | tr -d '\r')
  grep -qE "stopped at guard.c:(19|20) in main \(step\)" <<<"$guarded" || echo "the step did not end on the next line: $guarded"
  printf '%s\n' "break guard.c:9" "run" >s.txt
  breakpoint=$(run "$cli" debug guard.exe -x s.txt 2>/dev/null | tr -d '\r')
  ca+=("$(figure call <<<"$alone")") cg+=("$(figure call <<<"$guarded")")
  la+=("$(figure loop <<<"$alone")") lb+=("$(figure loop <<<"$breakpoint")")
done
ca=$(least "${ca[@]}") cg=$(least "${cg[@]}") la=$(least "${la[@]}") lb=$(least "${lb[@]}")
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }'; }
echo "step into a DLL call without debug information (100,000 iterations under the code guard): $cg ms; alone $ca ms; $(ratio "$cg" "$ca")x (goal under 2x)"
echo "loop of 100,000 iterations, a breakpoint never hit: $lb ms; alone $la ms; $(ratio "$lb" "$la")x (goal under 2x)"
