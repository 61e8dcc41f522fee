#!/usr/bin/env bash
# The scanner's lookups as a user walks them: the structures list (Alt+F12) and Enter go to the
# structure's first line; "Search a function..." finds a function in another open file and in
# this one, and says "Function not found" for a name that is nowhere; F8 on a call goes to the
# function's head and on a type name to its structure. Every jump is checked by typing at the
# place and reading the saved file.
source "$(dirname "$0")/lib.sh"
start_x
reg_clear
A="$WORK/main.c"
B="$WORK/other.c"
printf 'typedef struct {\r\n  int x;\r\n} point_t;\r\n\r\nint helper(int v)\r\n{\r\n  return v + 1;\r\n}\r\n\r\nint main(void)\r\n{\r\npoint_t *p = 0;\r\nhelper(2);\r\nreturn 0;\r\n}\r\n' > "$A"
printf 'int far_away(void)\r\n{\r\n  return 3;\r\n}\r\n' > "$B"
text_of() { tr -d '\r' < "$1"; }
mark() {  # mark TEXT: type TEXT at the dot and save the active file
  xdotool type --delay 40 "$1"
  xdotool key ctrl+s
  sleep 1
}
search_function() {  # search_function NAME
  vxsend post 1185 >/dev/null
  sleep 1
  xdotool key ctrl+a
  xdotool type --delay 40 "$1"
  xdotool key Return
  sleep 1
}
line_start() {  # line_start N: the dot at the start of line N
  xdotool key ctrl+Home
  sleep 0.3
  for _ in $(seq 2 "$1"); do xdotool key Down; done
  xdotool key Home
  sleep 0.5
}

start_vexal "$(winpath "$B")" "$(winpath "$A")"
focus_desktop
vxsend children

# Search a function: far_away lives in the other file, helper in this one.
search_function far_away
screenshot search-function-found
mark 'static '
expect_eq "$(text_of "$B" | sed -n 1p)" "static int far_away(void)" "Search a function opens the other file at the function"
search_function helper
mark 'static '
expect_eq "$(text_of "$A" | sed -n 5p)" "static int helper(int v)" "Search a function goes to a function of this file"
search_function nothing_here
screenshot search-function-not-found
expect_eq "$(text_of "$A" | sed -n 5p)" "static int helper(int v)" "a name that is nowhere moves nothing"

# The structures list: point_t, and Enter goes to its first line.
xdotool key alt+F12
sleep 1
screenshot structures-list
listed=$(vxsend dialog "Structures list" "&Select")
expect_contains "$listed" "point_t" "the structures list names the typedef's structure"
expect_contains "$listed" "1 structures" "and counts it"
sleep 1
mark '/*s*/'
expect_eq "$(text_of "$A" | sed -n 1p)" "/*s*/typedef struct {" "Select goes to the structure's first line"

# F8 on a call goes to the function's head; on a type name to the structure.
line_start 13
xdotool key F8
sleep 1
mark '/*d*/'
expect_eq "$(text_of "$A" | sed -n 5p)" "/*d*/static int helper(int v)" "F8 on a call goes to the function's head"
line_start 12
xdotool key F8
sleep 1
screenshot definition-structure
mark '/*t*/'
expect_eq "$(text_of "$A" | sed -n 1p)" "/*t*//*s*/typedef struct {" "F8 on a type name goes to its structure"
stop_vexal
finish
