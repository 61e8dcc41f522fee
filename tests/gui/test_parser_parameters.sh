#!/usr/bin/env bash
# The parser parameters as a user sets them: the structures list (Alt+F12) names the structure
# of a header the file includes with quotes; "Parser parameters..." from the Search menu shows
# the include path and, once "Follow #include "..."" is cleared, the header's structure is gone
# from the list. The choice outlives the program: after a restart the header is still not read.
source "$(dirname "$0")/lib.sh"
start_x
reg_clear
A="$WORK/main.c"
printf '#include "defs.h"\r\n\r\nstruct local_rec {\r\n  int a;\r\n};\r\n\r\nint main(void)\r\n{\r\n  return 0;\r\n}\r\n' > "$A"
printf 'struct shared_rec {\r\n  int b;\r\n};\r\n' > "$WORK/defs.h"

structures() {  # the structures list's lines, then the list closed
  xdotool key alt+F12
  sleep 1
  vxsend dialog "Structures list" "&Cancel"
  sleep 0.5
}

# Started without files, so the run saves its settings at the end; the file comes as another
# process would pass it.
open_main() {
  start_vexal
  vxsend command 3501 "$(winpath "$A")" >/dev/null
  sleep 1
  focus_desktop
}

open_main
list=$(structures)
expect_contains "$list" "local_rec" "the structures list names the file's own structure"
expect_contains "$list" "shared_rec" "and, following the quoted #include, the header's"

# Search menu, "Parser param&eters...": the first box has the focus; Space clears it, Enter
# keeps the choice.
xdotool key alt+s
sleep 0.5
xdotool key e
sleep 1
screenshot parser-parameters
shown=$(vxsend dialog "Parser parameters" "&Cancel")
expect_contains "$shown" 'Follow #include "..."' "the dialog offers the quoted includes"
expect_contains "$shown" "Follow #include <...>" "and the angled ones"
expect_contains "$shown" "Include path:" "it has a place for the include path"
if printf '%s' "$shown" | grep -qiF 'compiler-root\include'; then pass "it shows the compiler family's include path"; else fail "no include path in [$shown]"; fi
sleep 0.5
xdotool key alt+s
sleep 0.5
xdotool key e
sleep 1
xdotool key space
sleep 0.3
xdotool key Return
sleep 1
list=$(structures)
expect_contains "$list" "local_rec" "the file's own structure stays"
if printf '%s' "$list" | grep -q shared_rec; then fail "the header is still read with the box cleared"; else pass "with the box cleared the header is not read"; fi
stop_vexal
flags=$(reg_query 'HKCU\Software\ocm\Vexal' IncludeFlags)
expect_eq "$flags" "0" "IncludeFlags stored at exit without the quoted bit"

open_main
list=$(structures)
if printf '%s' "$list" | grep -q shared_rec; then fail "the choice was lost at the restart"; else pass "the choice holds after a restart"; fi
stop_vexal
finish
