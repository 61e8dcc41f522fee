# Shared steps of the GUI tests: an X server, a Wine virtual desktop with vexal.exe in it,
# the registry, screenshots, and an end that leaves no Wine process behind.
#   VEXAL_BUILD   the Windows build tree (vexal.exe, vxsend.exe)
#   VEXAL_SOURCE  the source tree
set -u
: "${VEXAL_BUILD:?}" "${VEXAL_SOURCE:?}"
export WINEPREFIX=${VEXAL_WINEPREFIX:-$VEXAL_BUILD/wineprefix}
export WINEDEBUG=-all
export WINEDLLOVERRIDES=mscoree,mshtml=
ARTIFACTS=$VEXAL_BUILD/gui-artifacts
mkdir -p "$ARTIFACTS"
WORK=$(mktemp -d /tmp/vexal-gui.XXXXXX)
XVFB_PID=
VEXAL_PID=
FAILURES=0

fail() { echo "FAIL: $*"; FAILURES=$((FAILURES + 1)); }
pass() { echo "ok: $*"; }
expect_eq() { if [ "$1" = "$2" ]; then pass "$3"; else fail "$3: expected [$2], got [$1]"; fi; }
expect_contains() { if printf '%s' "$1" | grep -qF -- "$2"; then pass "$3"; else fail "$3: [$2] not in [$1]"; fi; }

# A Windows path for a Linux path (Wine maps / to Z:).
winpath() { printf 'Z:%s' "$(printf '%s' "$1" | sed 's#/#\\#g')"; }

start_x() {
  if [ -z "${DISPLAY:-}" ] || [ -n "${VEXAL_OWN_X:-1}" ]; then
    for n in $(seq 91 140); do
      [ -e /tmp/.X$n-lock ] && continue
      Xvfb :$n -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
      XVFB_PID=$!
      export DISPLAY=:$n
      for _ in $(seq 1 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
      xdpyinfo >/dev/null 2>&1 && return 0
      kill $XVFB_PID 2>/dev/null
    done
    echo "no X display could be started"; exit 1
  fi
}

vxsend() {
  local out rc
  out=$(timeout -k 2 60 wine "$VEXAL_BUILD/vxsend.exe" "$@" 2>/dev/null)
  rc=$?
  printf '%s' "${out//$'\r'/}"
  [ -n "$out" ] && echo
  return $rc
}

reg_query() {  # reg_query KEY VALUE -> the data, or nothing
  timeout -k 2 30 wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | awk -v v="$2" '$1 == v { $1=""; $2=""; sub(/^  /, ""); print }'
}
# A registry without Vexal's settings; the compiler family's key is there, as after its
# installation, so the first run does not ask for the compiler root.
reg_clear() {
  timeout -k 2 30 wine reg delete 'HKCU\Software\ocm' /f >/dev/null 2>&1 || true
  local root="${VEXAL_COMPILER_ROOT:-$VEXAL_BUILD/../compiler-root}"
  timeout -k 2 30 wine reg add 'HKCU\Software\ocm\Compiler' /v includepath /t REG_SZ /d "$(winpath "$root")\\include" /f >/dev/null 2>&1
  timeout -k 2 30 wine reg add 'HKCU\Software\ocm\ocmlnk' /v libpath /t REG_SZ /d "$(winpath "$root")\\lib" /f >/dev/null 2>&1
}

# register_project NAME FOLDER COMPILERFLAGS FILE... : the key of a project with its sources in
# FOLDER, make folder FOLDER\ocm and target NAME.exe, as the project commands write it; it is
# the project to open at the next start.
register_project() {
  local name=$1 folder=$2 flags=$3 wp r key i=0
  shift 3
  wp=$(winpath "$folder")
  r=$(winpath "${VEXAL_COMPILER_ROOT:-$VEXAL_BUILD/../compiler-root}")
  key="HKCU\\Software\\ocm\\Vexal\\$name"
  reg_put() { timeout -k 2 30 wine reg add "$key" /v "$1" /t REG_SZ /d "$2" /f >/dev/null 2>&1; }
  reg_put Name "$name"; reg_put ProjectPath "$wp"; reg_put SourcesDir "$wp"; reg_put MakeName "$r\\bin\\make.exe"
  reg_put MakeArgs ""; reg_put MakeDir "$wp\\ocm"; reg_put Exe "$name.exe"; reg_put DbgExeName "$name.exe"
  reg_put CompilerFlags "$flags"; reg_put Includes "$r\\include"; reg_put ErrorFile "$wp\\ocm\\$name.err"
  reg_put PrjFiles $#
  for f in "$@"; do i=$((i + 1)); reg_put "File$i" "$f"; done
  timeout -k 2 30 wine reg add 'HKCU\Software\ocm\Vexal' /v CurrentProject /t REG_SZ /d "$name" /f >/dev/null 2>&1
}

# start_vexal ARGS... : starts vexal.exe in a virtual desktop and waits for its frame.
start_vexal() {
  (cd "$WORK" && exec wine explorer /desktop=vexal,1280x1024 "$(winpath "$VEXAL_BUILD/vexal.exe")" "$@" >/dev/null 2>&1) &
  VEXAL_PID=$!
  if ! vxsend wait 40 >/dev/null; then fail "the frame did not appear"; return 1; fi
  sleep 1
}

# focus_desktop: click the virtual desktop so keys reach the program.
focus_desktop() {
  local win
  win=$(xdotool search --name 'vexal' 2>/dev/null | head -1)
  [ -n "$win" ] && xdotool windowactivate --sync "$win" >/dev/null 2>&1
  [ -n "$win" ] && xdotool windowfocus "$win" >/dev/null 2>&1
}

screenshot() { import -window root "$ARTIFACTS/$1.png" >/dev/null 2>&1 && echo "screenshot: $ARTIFACTS/$1.png"; }

# stop_vexal: closes the frame (answering nothing) and waits for it to go.
stop_vexal() {
  vxsend close >/dev/null
  vxsend gone 20 >/dev/null || fail "the frame did not close"
}

finish() {
  wineserver -k >/dev/null 2>&1
  timeout 20 wineserver -w >/dev/null 2>&1
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  rm -rf "$WORK"
  if [ "$FAILURES" -gt 0 ]; then echo "$FAILURES check(s) failed"; exit 1; fi
  echo "all checks passed"
  exit 0
}
trap 'wineserver -k >/dev/null 2>&1; [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null' INT TERM
