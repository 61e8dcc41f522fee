#!/usr/bin/env bash
# Builds the GNU opcodes library (with bfd, sframe, iberty and zlib, which it needs) for i686
# Windows from Debian's binutils sources, for the machine-instruction view of vexal.exe and
# vexal-cli.exe. The result is laid out as
#   build/opcodes/lib      libopcodes.a libbfd.a libsframe.a libiberty.a libz.a (link order)
#   build/opcodes/include  dis-asm.h, bfd.h and the headers they include
# A second run finds the stamp and returns at once. Usage: build-opcodes.sh
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=$top/build/opcodes
stamp=$out/.built
script_sum=$(sha1sum "$0" | cut -c1-40)
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$script_sum" ] && [ -f "$out/lib/libopcodes.a" ]; then
  exit 0
fi
tarball=$(ls /usr/src/binutils/binutils-*.tar.* 2>/dev/null | head -1 || true)
if [ -z "$tarball" ]; then
  echo "build-opcodes: Debian's binutils-source is not installed (see scripts/setup.sh)"
  exit 1
fi
echo "build-opcodes: building libopcodes for i686 Windows in $out"
jobs=${VEXAL_JOBS:-4}
src=$out/src
obj=$out/obj
rm -rf "$obj" "$out/lib" "$out/include"
mkdir -p "$src" "$obj" "$out/lib" "$out/include"
if [ ! -f "$src/.unpacked" ]; then
  rm -rf "$src"/*
  tar -xf "$tarball" -C "$src" --strip-components=1
  touch "$src/.unpacked"
fi
log=$out/build.log
(
  cd "$obj"
  "$src/configure" --host=i686-w64-mingw32 --target=i686-w64-mingw32 \
    --enable-targets=i686-w64-mingw32 --disable-nls --disable-werror --without-zstd \
    --without-system-zlib --disable-gdb --disable-gdbserver --disable-sim --disable-ld \
    --disable-gold --disable-gas --disable-gprof --disable-gprofng --disable-binutils \
    --disable-libdecnumber --disable-readline --disable-libctf --disable-shared --enable-static
  make -j"$jobs" all-opcodes all-libsframe all-zlib
) >"$log" 2>&1 || { echo "build-opcodes: the build failed, see $log"; tail -30 "$log"; exit 1; }
cp "$obj/opcodes/.libs/libopcodes.a" "$obj/bfd/.libs/libbfd.a" "$obj/libsframe/.libs/libsframe.a" \
   "$obj/libiberty/libiberty.a" "$obj/zlib/libz.a" "$out/lib/"
cp "$src/include/dis-asm.h" "$src/include/ansidecl.h" "$src/include/symcat.h" "$src/include/diagnostics.h" \
   "$obj/bfd/bfd.h" "$out/include/"
echo "$script_sum" >"$stamp"
echo "build-opcodes: done"
