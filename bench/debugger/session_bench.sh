#!/usr/bin/env bash
# Figures of a debugging run under Wine, with the headless debugger on programs the compiler
# family builds: the start of a session to its first breakpoint, one source step, and a loop of
# 100,000 iterations with a breakpoint that is never hit against the program run alone.
#   session_bench.sh [BUILD_DIR]   (default build/win32; the compiler family beside it)
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$top/build/win32}
root=$build/../compiler-root
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() { bash "$top/scripts/wine-run.sh" "$@"; }
now() { date +%s%N; }
cat >"$work/loop.c" <<'C'
int counter;

void never(void)
{
    counter = -1;
}

int bump(int k)
{
    return k + 1;
}

int main(void)
{
    int i;
    for (i = 0; i < 100000; i++)
        counter = bump(counter);
    return counter == 100000 ? 0 : 1;
}
C
cd "$work"
run "$root/bin/ocm.exe" -c -g2 loop.c && run "$root/bin/ocmlnk.exe" -subsystem console -o loop.exe loop.obj || exit 1
cli=$build/vexal-cli.exe
script() { printf '%s\n' "$@" >s.txt; }
ms() { echo $(( ($2 - $1) / 1000000 )); }

script "run"
t0=$(now); run "$cli" debug loop.exe -x s.txt >/dev/null 2>&1; t1=$(now)
script "break loop.c:17" "run" "kill"
t2=$(now); run "$cli" debug loop.exe -x s.txt >/dev/null 2>&1; t3=$(now)
script "break loop.c:17" "run" $(for _ in $(seq 1 50); do echo next; done) "kill"
t4=$(now); run "$cli" debug loop.exe -x s.txt >/dev/null 2>&1; t5=$(now)
script "break loop.c:5" "run"
t6=$(now); run "$cli" debug loop.exe -x s.txt >/dev/null 2>&1; t7=$(now)
t8=$(now); run ./loop.exe; t9=$(now)

echo "start of a session to the first breakpoint: $(ms $t2 $t3) ms with the process start (goal under 1000 ms)"
echo "one source step: $(( ($(ms $t4 $t5) - $(ms $t2 $t3)) / 50 )) ms (goal under 50 ms)"
echo "100,000 iterations, a breakpoint never hit: $(ms $t6 $t7) ms; the program alone $(ms $t8 $t9) ms; the run without breakpoints $(ms $t0 $t1) ms (goal under 2x)"
