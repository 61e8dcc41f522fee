#!/usr/bin/env bash
# Brings a fresh Debian machine to the state the build and the tests need.
# Safe to run again: it installs only what is missing, by package name.
set -euo pipefail

need_root() { if [ "$(id -u)" -ne 0 ]; then echo "sudo"; fi; }
SUDO=$(need_root)

PACKAGES=(
  g++ cmake make ninja-build git pkg-config googletest libgtest-dev libgmock-dev
  clang libclang-rt-14-dev
  g++-mingw-w64-i686 mingw-w64-i686-dev binutils-mingw-w64-i686
  wine wine32:i386 wine64 fonts-wine
  xvfb xauth xdotool imagemagick x11-utils
  dpkg-dev rcs ccache python3
  universal-ctags
  binutils-dev binutils-source
  indent
)

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
  NEED_UPDATE=1
fi

# The compiler family is built from Debian's sources, so a deb-src entry for the main suite is needed.
SRC_LIST=/etc/apt/sources.list.d/vexal-deb-src.sources
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ /etc/apt/sources.list 2>/dev/null \
   && ! grep -qs '^deb-src' /etc/apt/sources.list 2>/dev/null; then
  main_entry=$(ls /etc/apt/sources.list.d/*.sources 2>/dev/null | xargs -r grep -l 'debian-archive-keyring' | head -1 || true)
  if [ -n "$main_entry" ]; then
    awk 'BEGIN{RS="";FS="\n"} /Suites: [a-z]+ / || /Suites: [a-z]+$/ {print; exit}' "$main_entry" \
      | sed -e 's/^Types: deb$/Types: deb-src/' | grep -v '^#' | $SUDO tee "$SRC_LIST" >/dev/null
  else
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    echo "deb-src http://deb.debian.org/debian $codename main" | $SUDO tee /etc/apt/sources.list.d/vexal-deb-src.list >/dev/null
  fi
  NEED_UPDATE=1
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

STAMP=/var/lib/apt/periodic/vexal-updated
if [ "${#missing[@]}" -gt 0 ] || [ -n "${NEED_UPDATE:-}" ]; then
  if [ -n "${NEED_UPDATE:-}" ] || [ ! -e "$STAMP" ]; then
    $SUDO apt-get update -qq
    $SUDO mkdir -p "$(dirname "$STAMP")" && $SUDO touch "$STAMP"
  fi
fi
if [ "${#missing[@]}" -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
echo "setup: all packages present"
