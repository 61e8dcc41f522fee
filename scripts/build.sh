#!/usr/bin/env bash
# Configures and builds the trees named (default: native win32).
#   native : build/native, Linux g++ with AddressSanitizer and UBSan (tests, vexal-cli, benchmarks)
#   win32  : build/win32, mingw-w64 i686 (vexal.exe, its tests, the toolchain drivers)
#   fuzz   : build/fuzz, clang with libFuzzer
#   bench  : build/bench, Linux g++ optimised, for measuring
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
jobs=${VEXAL_JOBS:-$(nproc)}
trees=("$@")
[ ${#trees[@]} -gt 0 ] || trees=(native win32)
gen=()
command -v ninja >/dev/null && gen=(-G Ninja)
# VEXAL_CCACHE=1: compile through ccache, so the trees of several checkouts share their objects
# (paths are taken relative to the top of the checkout). Switching it on or off rebuilds a tree.
launcher=()
if [ "${VEXAL_CCACHE:-0}" = 1 ] && command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR=$top CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-30G}
fi
for t in "${trees[@]}"; do
  dir=build/$t
  case "$t" in
    native) opts=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEXAL_SANITIZE=ON) ;;
    win32)  opts=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-i686.cmake") ;;
    fuzz)   opts=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEXAL_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++) ;;
    bench)  opts=(-DCMAKE_BUILD_TYPE=Release -DVEXAL_TESTS=OFF) ;;
    *) echo "build.sh: unknown tree '$t'"; exit 2 ;;
  esac
  # The compiler family is built first: the Windows tree's drivers compile against its sources.
  if [ "$t" = win32 ] && [ -f scripts/build-compiler-family.sh ]; then
    bash scripts/build-compiler-family.sh "$dir"
  fi
  # The disassembler library of the machine-instruction view, cross-built once and cached.
  if [ "$t" = win32 ] && [ -f scripts/build-opcodes.sh ]; then
    bash scripts/build-opcodes.sh
  fi
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake -S . -B "$dir" "${gen[@]}" "${opts[@]}" "${launcher[@]}" >/dev/null
  else
    cmake -S . -B "$dir" "${opts[@]}" "${launcher[@]}" >/dev/null
  fi
  echo "build.sh: building $dir"
  cmake --build "$dir" -j "$jobs"
done
