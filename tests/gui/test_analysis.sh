#!/usr/bin/env bash
# The analysis windows as a user meets them: "Function metrics" on the function at the caret
# with "Next function", "File metrics" with its chart and companion, "Function Tree" of main
# across two open files (a click on a node lists its usage), "Audit" writing the functions
# report, "Write prototypes" and "Show globals".
source "$(dirname "$0")/lib.sh"
start_x
reg_clear
MAIN="$WORK/calc.c"
HELP="$WORK/util.c"
printf 'int main(void)\r\n{\r\n  int total = square(3) + twice(4);\r\n  return total;\r\n}\r\n\r\nint square(int x)\r\n{\r\n  return x * x;\r\n}\r\n\r\nint calls_made = 0;\r\n' > "$MAIN"
printf 'int twice(int v)\r\n{\r\n  return v + v;\r\n}\r\n' > "$HELP"

start_vexal "$(winpath "$HELP")" "$(winpath "$MAIN")" || finish
sleep 1

# 1. The analysis dialog for main (the caret is on its first line), then the next function.
vxsend post 1180 >/dev/null
texts=$(vxsend dialog "Vexal code analysis" "Next function")
expect_contains "$texts" "main" "the dialog names the function at the caret"
expect_contains "$texts" "Identifiers" "the dialog lists the identifiers"
expect_contains "$texts" "Maximal depth" "the dialog shows the depth"
screenshot analysis-metrics-dialog
sleep 1
texts=$(vxsend dialog "Vexal code analysis" "Ok")
expect_contains "$texts" "square" "Next function shows the next one"

# 2. The chart of the file and its companion dialog.
vxsend post 1179 >/dev/null
title=$(vxsend window VexalMetricsChart)
expect_eq "$title" "Analysis of calc.c" "the chart is titled with the file"
sleep 1
screenshot analysis-chart
texts=$(vxsend dialog "2 functions defined" "&Select")
expect_contains "$texts" "&Select" "the companion dialog is titled with the count of functions"
texts=$(vxsend dialog "Vexal code analysis" "Ok")
expect_contains "$texts" "main" "Select opens the analysis of the chosen function"
vxsend window VexalMetricsChart 622 >/dev/null

# 3. The function tree of main reaches twice in the other file.
vxsend post 1195 >/dev/null
title=$(vxsend window FunctionTree)
expect_eq "$title" "Function tree of main" "the tree window shows main's tree"
sleep 1
screenshot analysis-tree
# A click on the node "twice" lists the usage of that name in the output window.
read -r left top _ _ < <(vxsend rect "Function tree of main")
xdotool mousemove $((left + 95)) $((top + 88)) click 1
sleep 1
screenshot analysis-tree-click
out=$(vxsend output)
expect_contains "$out" "Usage of twice: 2 hits." "a click on a node lists the usage of its function"
vxsend window FunctionTree 130 >/dev/null

# 4. Audit: the report of both files in the default file.
vxsend post 1203 >/dev/null
vxsend dialog "Printed report" "&Ok" >/dev/null
sleep 2
report="$WORK/vexalfn.prt"
if [ -f "$report" ]; then
  body=$(tr -d '\r' < "$report")
  expect_contains "$body" "Vexal Xref" "the report has its header"
  expect_contains "$body" "twice [" "the report covers the other open file"
  expect_contains "$body" "int square(int x)" "the report shows the prototypes"
else
  fail "the report was not written into the current folder"
fi

# 5. Write prototypes: the header beside the file, named after it.
vxsend post 1181 >/dev/null
texts=$(vxsend dialog "Write prototypes" "&Write")
expect_contains "$texts" "calc.c" "the dialog shows the module"
sleep 2
if [ -f "$WORK/calc.h" ]; then
  header=$(tr -d '\r' < "$WORK/calc.h")
  expect_contains "$header" "#ifndef _Tcalc_H_ID_" "the header has its guard"
  expect_contains "$header" "int square (int x );" "the header holds square's prototype"
  expect_contains "$header" "int main (void);" "the header holds main's prototype"
else
  fail "no prototype header was written"
fi

# 6. Show globals lists the file-level variable.
vxsend post 1193 >/dev/null
texts=$(vxsend dialog "Global variables" "Close")
expect_contains "$texts" "Global variables defined:" "the globals dialog opens"
expect_contains "$texts" "int calls_made = 0;" "it shows the first global's declaration"

stop_vexal
finish
