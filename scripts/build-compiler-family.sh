#!/usr/bin/env bash
# Builds the outside half of the compiler family from Debian's source packages and lays out the
# compiler root that Vexal and the tests use:
#   build/compiler-family/    fetched sources, objects, the embedded compiler library (cached)
#   build/compiler-root/bin   make.exe (the drivers ocm, ocmlnk, ocmlib, ocmrc are added by the
#                             Windows tree's build)
#   build/compiler-root/include  the C and Windows headers
#   build/compiler-root/lib      the run-time library and the system import definitions
# The tcc compiler is built with the mingw-w64 cross compiler as a Win32-hosted compiler for the
# i386 PE target; its run-time library is then compiled by that tcc.exe under Wine. GNU make is
# built for Windows from make-dfsg, with the "not up to date" answer of -q made 199.
# A second run finds the stamp and returns at once. Usage: build-compiler-family.sh [TREE]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
fam=$top/build/compiler-family
root=$top/build/compiler-root
stamp=$fam/.built
script_sum=$(sha1sum "$0" | cut -c1-40)
# The family's own headers (toolchain/include) go into the root on every run, cached or not.
own_headers() { mkdir -p "$root/include" && cp "$top/toolchain/include/"*.h "$root/include/"; }
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$script_sum" ] && [ -f "$root/bin/make.exe" ] \
   && [ -f "$root/lib/libtcc1-32.a" ] && [ -f "$fam/libtcc/libtcc.a" ]; then
  own_headers
  exit 0
fi
echo "build-compiler-family: building tcc and make for Windows in $fam"
CC=${MINGW_CC:-i686-w64-mingw32-gcc-posix}
AR=${MINGW_AR:-i686-w64-mingw32-ar}
mkdir -p "$fam/src" "$root/bin" "$root/include" "$root/lib"

# --- sources -------------------------------------------------------------------------------
fetch() {  # fetch PACKAGE DIRGLOB
  local d
  d=$(ls -d "$fam/src/"$2 2>/dev/null | head -1 || true)
  if [ -z "$d" ]; then
    (cd "$fam/src" && apt-get source "$1" >"$fam/fetch-$1.log" 2>&1) || {
      echo "build-compiler-family: apt-get source $1 failed (is there a deb-src entry? see scripts/setup.sh)"
      cat "$fam/fetch-$1.log"; exit 1; }
    d=$(ls -d "$fam/src/"$2 | head -1)
  fi
  echo "$d"
}
tccsrc=$(fetch tcc 'tcc-0.9.27*/')
makesrc=$(fetch make-dfsg 'make-dfsg-*/')
tccsrc=${tccsrc%/}; makesrc=${makesrc%/}
# A fixed name for the compiler's source, which the drivers' bridge includes.
ln -sfn "$tccsrc" "$fam/src/tcc"

# --- tcc: the embedded compiler library and tcc.exe -------------------------------------------
lt=$fam/libtcc
mkdir -p "$lt/obj"
version=$(cat "$tccsrc/VERSION")
cat >"$lt/config.h" <<EOF
#define TCC_VERSION "$version"
#define TCC_LIBTCC1 "libtcc1-32.a"
EOF
defs=(-DTCC_TARGET_PE -DTCC_TARGET_I386 -DONE_SOURCE=0 -I"$lt" -I"$tccsrc")
objs=()
for f in libtcc tccpp tccgen tccelf tccasm tccrun tccpe i386-gen i386-link i386-asm tcctools; do
  o=$lt/obj/$f.o
  "$CC" -O2 -w "${defs[@]}" -c "$tccsrc/$f.c" -o "$o"
  objs+=("$o")
done
rm -f "$lt/libtcc.a"
"$AR" rcs "$lt/libtcc.a" "${objs[@]}"
cp "$tccsrc/libtcc.h" "$lt/libtcc.h"
# tcc.exe is only needed here, to compile the run-time library.
stage=$fam/stage
mkdir -p "$stage/lib"
"$CC" -O2 -w -DTCC_TARGET_PE -DTCC_TARGET_I386 -DONE_SOURCE=1 -I"$lt" -I"$tccsrc" "$tccsrc/tcc.c" -static -o "$stage/tcc.exe"

# --- headers -----------------------------------------------------------------------------------
# One flat include folder: the C library's and tcc's headers with the Windows API headers beside them.
rm -rf "$root/include"
mkdir -p "$root/include"
cp -r "$tccsrc/win32/include/." "$root/include/"
cp -r "$tccsrc/win32/include/winapi/." "$root/include/"
rm -rf "$root/include/winapi"
cp "$tccsrc/include/"*.h "$root/include/"
cp "$tccsrc/tcclib.h" "$root/include/"
own_headers
rm -rf "$stage/include"
cp -r "$root/include" "$stage/include"

# --- the run-time library, compiled by the new tcc under Wine --------------------------------
export VEXAL_WINEPREFIX=$fam/wineprefix
wine_run() { (cd "$stage" && WINEDEBUG=-all bash "$top/scripts/wine-run.sh" "$@" </dev/null); }
rt=$stage/rt
rm -rf "$rt"; mkdir -p "$rt"
cp "$tccsrc/lib/libtcc1.c" "$tccsrc/lib/alloca86.S" "$tccsrc/lib/alloca86-bt.S" "$rt/"
cp "$tccsrc/win32/lib/"*.c "$tccsrc/win32/lib/chkstk.S" "$rt/"
rtobjs=()
for f in libtcc1.c crt1.c crt1w.c wincrt1.c wincrt1w.c dllcrt1.c dllmain.c chkstk.S alloca86.S alloca86-bt.S; do
  wine_run ./tcc.exe -m32 -Iinclude -c "rt/$f" -o "rt/${f%.*}.o"
  rtobjs+=("rt/${f%.*}.o")
done
rm -f "$stage/lib/libtcc1-32.a"
wine_run ./tcc.exe -ar lib/libtcc1-32.a "${rtobjs[@]}"
[ -f "$stage/lib/libtcc1-32.a" ] || { echo "build-compiler-family: the run-time library was not made"; exit 1; }
# The run-time stack trace of programs compiled with -g3 or -g4 (it includes the compiler's own
# tccrun.c, hence the source folders).
for f in bt-exe bt-log; do
  wine_run ./tcc.exe -m32 -Iinclude -I../libtcc -I../src/tcc -c "../src/tcc/lib/$f.c" -o "lib/$f.o"
  [ -f "$stage/lib/$f.o" ] || { echo "build-compiler-family: $f.o was not made"; exit 1; }
done

# --- import definitions for the system DLLs ---------------------------------------------------
cp "$tccsrc/win32/lib/"*.def "$stage/lib/"
sysdir=$(cd "$VEXAL_WINEPREFIX/drive_c/windows/system32" 2>/dev/null && pwd || true)
for dll in advapi32 comctl32 comdlg32 shell32 ole32 oleaut32 winmm version shlwapi; do
  [ -f "$stage/lib/$dll.def" ] && continue
  if [ -n "$sysdir" ] && [ -f "$sysdir/$dll.dll" ]; then
    wine_run ./tcc.exe -impdef "C:\\windows\\system32\\$dll.dll" -o "lib/$dll.def" >/dev/null 2>&1 || true
  fi
done
rm -rf "$root/lib"; mkdir -p "$root/lib"
cp "$stage/lib/"* "$root/lib/"
# The system import libraries under the names makefiles give them (user32.lib); the linker driver
# reads these import definitions whatever their extension.
for def in "$root/lib/"*.def; do cp "$def" "${def%.def}.lib"; done

# --- GNU make for Windows ----------------------------------------------------------------------
mb=$fam/make
rm -rf "$mb"; mkdir -p "$mb/obj" "$mb/inc"
# A private copy of the tree, so the one change below never touches the fetched source.
cp -r "$makesrc" "$mb/tree"
makesrc=$mb/tree
cp "$makesrc/src/config.h.W32" "$mb/inc/config.h"
sed -i 's/#ifndef __MINGW64__/#if !defined __MINGW64__ \&\& !defined __MINGW32__/' "$mb/inc/config.h"
cp "$makesrc/lib/glob.in.h" "$mb/inc/glob.h"
cp "$makesrc/lib/fnmatch.in.h" "$mb/inc/fnmatch.h"
# The build runner reads 199 from "make -q" as "not up to date".
sed -i 's/^#define MAKE_TROUBLE 1$/#define MAKE_TROUBLE 199/' "$makesrc/src/makeint.h"
grep -q 'MAKE_TROUBLE 199' "$makesrc/src/makeint.h" || { echo "build-compiler-family: could not set make's -q status"; exit 1; }
mobjs=()
for f in src/ar src/arscan src/commands src/default src/dir src/expand src/file src/function \
         src/getopt src/getopt1 src/guile src/hash src/implicit src/job src/load src/loadapi \
         src/main src/misc src/output src/read src/remake src/remote-stub src/rule src/signame \
         src/strcache src/variable src/version src/vpath src/w32/pathstuff src/w32/w32os \
         src/w32/compat/posixfcn src/w32/subproc/misc src/w32/subproc/sub_proc \
         src/w32/subproc/w32err lib/fnmatch lib/glob lib/getloadavg; do
  o=$mb/obj/$(echo "$f" | tr / _).o
  "$CC" -O2 -w -std=gnu99 -I"$mb/inc" -I"$makesrc/src" -I"$makesrc/lib" -I"$makesrc/src/w32/include" \
    -DWINDOWS32 -DHAVE_CONFIG_H -c "$makesrc/$f.c" -o "$o"
  mobjs+=("$o")
done
"$CC" -static -o "$root/bin/make.exe" "${mobjs[@]}" -ladvapi32 -luser32

echo "$script_sum" >"$stamp"
echo "build-compiler-family: compiler root ready in $root"
