#!/usr/bin/env bash
# vexal-cli project import / export under Wine, against the prefix's registry: a project file
# with long values, blanks and tabs goes in (moved to the new folder) and comes out again as it
# went in; an existing file is not overwritten unasked; hostile files are refused with nothing
# written.
#   project_cli_test.sh VEXAL_CLI WORK_DIR
set -u
cli=$1 work=$2
here=$(cd "$(dirname "$0")/../../.." && pwd)
wine_run() { bash "$here/scripts/wine-run.sh" "$@"; }
winpath() { echo "Z:$(echo "$1" | tr / '\\')"; }
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
reg_value() {  # KEY VALUE -> data
  wine_run reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | awk -v v="$2" '$1 == v { $1=""; $2=""; sub(/^  /, ""); print }'
}
key_exists() { wine_run reg query "$1" >/dev/null 2>&1; }
cli_run() { wine_run "$cli" "$@" >"$work/said" 2>"$work/err"; }

rm -rf "$work"
mkdir -p "$work/old place" "$work/new place" "$work/out"
wine_run reg delete 'HKCU\Software\ocm\Vexal\clitest' /f >/dev/null 2>&1
wine_run reg delete 'HKCU\Software\ocm\Vexal\evil' /f >/dev/null 2>&1
long=$(printf 'D%.0s' $(seq 1 780))
{
  printf 'Vexal project file. Do NOT edit\n'
  printf 'SOFTWARE\\ocm\\Vexal\\clitest\n'
  printf 'Name\tclitest\n'
  printf 'ProjectPath\tD:\\OLD PLACE\n'
  printf 'SourcesDir\tD:\\OLD PLACE\n'
  printf 'MakeDir\tD:\\OLD PLACE\\ocm\n'
  printf 'Includes\tD:\\INC;C:\\OTHER;D:\\MORE\n'
  printf 'Defines\tNAME="a b"\tTAB -DX=1\n'
  printf 'LinkerArgs\t%s\n' "$long"
  printf 'PrjFiles\t1\n'
  printf 'File1\tD:\\OLD PLACE\\MAIN.C\n'
} >"$work/clitest.prj"
NEW=$(winpath "$work/new place")

cli_run project import "$(winpath "$work/clitest.prj")" "$NEW"; rc=$?
[ $rc -eq 0 ] && pass "import succeeds" || { fail "import rc=$rc"; cat "$work/err"; }
K='HKCU\Software\ocm\Vexal\clitest'
upper=$(echo "$NEW" | tr a-z A-Z)
[ "$(reg_value "$K" ProjectPath)" = "$upper" ] && pass "ProjectPath moves to the new folder" \
  || fail "ProjectPath is [$(reg_value "$K" ProjectPath)], expected [$upper]"
[ "$(reg_value "$K" MakeDir)" = "$upper\\ocm" ] && pass "MakeDir keeps its last component" || fail "MakeDir [$(reg_value "$K" MakeDir)]"
[ "$(reg_value "$K" Includes)" = "Z:\\INC;C:\\OTHER;Z:\\MORE" ] && pass "include folders on the old drive move" \
  || fail "Includes [$(reg_value "$K" Includes)]"
[ "$(reg_value "$K" File1)" = "Z:\\OLD PLACE\\MAIN.C" ] && pass "a file path moves to the new drive" || fail "File1 [$(reg_value "$K" File1)]"

cli_run project export clitest -d "$(winpath "$work/out")"; rc=$?
prj="$work/out/clitest.prj"
[ $rc -eq 0 ] && [ -f "$prj" ] && pass "export writes the project file" || { fail "export rc=$rc"; cat "$work/err"; }
grep -qF "$(printf 'Defines\tNAME="a b"\tTAB -DX=1')" "$prj" && pass "a value with blanks and a tab comes back whole" \
  || fail "Defines not kept: $(grep Defines "$prj")"
grep -qxF "$(printf 'LinkerArgs\t%s' "$long")" "$prj" && pass "a 780-character value comes back whole" || fail "the long value changed"
grep -qF 'exported into file:' "$work/said" && pass "export says where it wrote" || fail "no export message: $(cat "$work/said")"

echo changed >>"$prj"
cli_run project export clitest -d "$(winpath "$work/out")"; rc=$?
[ $rc -ne 0 ] && tail -1 "$prj" | grep -qx changed && pass "an existing project file is not overwritten unasked" \
  || fail "overwrite without --overwrite: rc=$rc"
grep -qF 'exists. Overwrite it?' "$work/err" && pass "and it says so" || fail "no overwrite question: $(cat "$work/err")"
cli_run project export clitest -d "$(winpath "$work/out")" --overwrite; rc=$?
[ $rc -eq 0 ] && ! grep -qx changed "$prj" && pass "--overwrite writes it again" || fail "--overwrite rc=$rc"

# The round trip: the exported file imports to the same values.
cli_run project import "$(winpath "$prj")" "$NEW"; rc=$?
[ $rc -eq 0 ] && [ "$(reg_value "$K" LinkerArgs)" = "$long" ] && pass "the exported file imports again" || fail "re-import rc=$rc"

cli_run project export nosuchproject -d "$(winpath "$work/out")"; rc=$?
[ $rc -eq 2 ] && grep -qF 'Impossible to open project nosuchproject' "$work/err" && pass "an unknown project is refused" \
  || fail "unknown project rc=$rc: $(cat "$work/err")"

printf 'Vexal project file. Do NOT edit\nSOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run\nevil\tc:\\x.exe\n' >"$work/run.prj"
{ printf 'Vexal project file. Do NOT edit\nSOFTWARE\\ocm\\Vexal\\evil\nName\tevil\n'; printf 'Exe\t%s\n' "$(printf 'x%.0s' $(seq 1 5000))"; } >"$work/long.prj"
printf 'Vexal project file. Do NOT edit\nSOFTWARE\\ocm\\Vexal\\..\\..\\Run\nevil\tc:\\x.exe\n' >"$work/dots.prj"
{ printf 'Vexal project file. Do NOT edit\nSOFTWARE\\ocm\\Vexal\\evil\nName\tevil\nExe\ta\001b\n'; } >"$work/binary.prj"
for f in run long dots binary; do
  cli_run project import "$(winpath "$work/$f.prj")" "$NEW"; rc=$?
  [ $rc -eq 2 ] && pass "$f.prj is refused" || fail "$f.prj rc=$rc"
done
[ -z "$(reg_value 'HKCU\Software\Microsoft\Windows\CurrentVersion\Run' evil)" ] && pass "nothing was written to Run" \
  || fail "a Run value was written"
key_exists 'HKCU\Software\ocm\Vexal\evil' && fail "a refused file created its key" || pass "no key for a refused file"

wine_run reg delete "$K" /f >/dev/null 2>&1
[ $failures -eq 0 ] && echo "all passed" || echo "$failures failed"
exit $((failures > 0))
