#!/usr/bin/env bash
# "Slice by local" and the usage of a name from the analysis dialog, as a user meets them: with
# the caret on a local, the output window lists the lines of the function that name it; on no
# local, the function's locals and parameters; a double click goes to the line. "Symbols..." in
# the analysis dialog lists the usage of the function's name.
source "$(dirname "$0")/lib.sh"
start_x
reg_clear
A="$WORK/sums.c"
printf 'int total(int *v, int n)\r\n{\r\n  int i, sum = 0;\r\n  for (i = 0; i < n; i++)\r\n    sum += v[i];\r\n  return sum;\r\n}\r\n\r\nint main(void)\r\n{\r\n  int data[2] = {1, 2};\r\n  return total(data, 2);\r\n}\r\n' > "$A"

start_vexal "$(winpath "$A")"
focus_desktop

# The caret on "sum" in line 3 (Ctrl+Home, two lines down, nine characters right).
xdotool key ctrl+Home Down Down
for k in 1 2 3 4 5 6 7 8 9; do xdotool key Right; done
sleep 0.5
vxsend post 1187 >/dev/null
sleep 1
out=$(vxsend output)
expect_contains "$out" "Slice of sum in total" "the slice is titled with the local and its function"
expect_contains "$out" "sums.c(3):   int i, sum = 0;" "the slice lists the declaration"
expect_contains "$out" "sums.c(5):     sum += v[i];" "the slice lists the line that adds to it"
expect_contains "$out" "sums.c(6):   return sum;" "the slice lists the return"
screenshot slice-by-local

# On no local (the caret on the function's name): the locals and parameters.
xdotool key ctrl+Home
vxsend post 1187 >/dev/null
sleep 1
out=$(vxsend output)
expect_contains "$out" "Locals in total" "on no local the function's locals are listed"
expect_contains "$out" "v: int * v" "the parameters are among them"
expect_contains "$out" "sum: int sum" "and the locals of the body"
screenshot slice-locals

# "Symbols..." in the analysis dialog: the usage of the function's name.
vxsend post 1180 >/dev/null
texts=$(vxsend dialog "Vexal code analysis" "Symbols...")
expect_contains "$texts" "total" "the analysis dialog shows the function at the caret"
sleep 1
vxsend dialog "Vexal code analysis" "Ok" >/dev/null
sleep 1
out=$(vxsend output)
expect_contains "$out" "Usage of total: 2 hits." "Symbols... lists the usage of the name"
screenshot slice-symbols
stop_vexal
finish
