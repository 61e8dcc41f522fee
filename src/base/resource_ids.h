/* Identifiers shared by the resource script (resources/vexal.rc) and the program: dialog templates,
   their controls, and every command id that the menus and accelerators carry.
   The resource compiler reads this file too, so it holds plain #defines only.

   Named resources (loaded by name, not listed here): the menus "EditMenu", "InfoDisplay",
   "StructDefMenu", "Debug" and "Modules"; the accelerator table "EDITFILEACC"; the icons
   "DOCICON" and "EDICON"; the cursor "HandCursor"; the bitmaps "DbgCur" and "bkpt".
   "Debug" and "Modules" hold their items at the top level of the resource: the loaded handle
   itself is the popup to put into the menu bar. "Modules" holds one grayed placeholder, id 0,
   that the debugger removes when it adds one item per module (IDM_MODULE_FIRST + number). */
#ifndef VEXAL_RESOURCE_IDS_H
#define VEXAL_RESOURCE_IDS_H

/* ---- Positions of the main menu's popups ("EditMenu"). ---- */
#define MENU_POS_FILE 0
#define MENU_POS_EDIT 1
#define MENU_POS_SEARCH 2
#define MENU_POS_PROJECT 3
#define MENU_POS_RESOURCES 4
#define MENU_POS_COMPILER 5
#define MENU_POS_UTILS 6
#define MENU_POS_VERSIONS 7
#define MENU_POS_WINDOW 8
#define MENU_POS_HELP 9
#define MENU_POPUP_COUNT 10

/* ---- "&File" ---- */
#define IDM_FILE_NEW 1101
#define IDM_FILE_OPEN 1102
#define IDM_FILE_OPEN_BINARY 1200
#define IDM_FILE_INSERT 1139
#define IDM_FILE_SAVE 1103
#define IDM_FILE_SAVE_AS 1104
#define IDM_FILE_SAVE_ALL 1167
#define IDM_FILE_RELOAD 1151
#define IDM_FILE_CLOSE 1109
#define IDM_FILE_PRINT 1105
#define IDM_RECENT_FIRST 1214 /* the four recent files: 1214 to 1217 */
#define IDM_RECENT_LAST 1217

/* ---- "&Edit" ---- */
#define IDM_EDIT_UNDO 1110
#define IDM_EDIT_REDO 1140 /* our own addition: takes back an undo */
#define IDM_EDIT_CUT 1111
#define IDM_EDIT_COPY 1112
#define IDM_EDIT_PASTE 1113
#define IDM_EDIT_COPY_FUNCTION 1201
#define IDM_EDIT_COPY_TO_FILE 1126
#define IDM_EDIT_LEVEL 1220
#define IDM_EDIT_MARK_BLOCK 1170
#define IDM_EDIT_SPACES_TO_TABS 1189
#define IDM_EDIT_TABS_TO_SPACES 1190
#define IDM_EDIT_RECENTER 1191
#define IDM_DESCRIBE_FUNCTION 1176
#define IDM_DESCRIBE_FILE 1183
#define IDM_EDIT_SHOW_CHANGES 1177
#define IDM_EDIT_REFORMAT 1178

/* ---- "&Search" ---- */
#define IDM_SEARCH_FIND 1137
#define IDM_SEARCH_FIND_NEXT 1135
#define IDM_SEARCH_FIND_PREVIOUS 1136
#define IDM_SEARCH_REPLACE 1120
#define IDM_SEARCH_GREP 1150
#define IDM_GOTO_TOP 1121
#define IDM_GOTO_END 1122
#define IDM_GOTO_LINE 1123
#define IDM_FUNCTIONS_LIST 1168 /* also "Goto" > "Function" */
#define IDM_GOTO_PREVIOUS_FUNCTION 1210
#define IDM_GOTO_NEXT_FUNCTION 1209
#define IDM_BOOKMARK_SET 1142 /* also "&Edit" > "Set bookmark" */
#define IDM_BOOKMARK_GOTO 1143
#define IDM_BOOKMARK_GOTO_NEXT 1144
#define IDM_BOOKMARK_DELETE 1145
#define IDM_STRUCTURES_LIST 1175
#define IDM_SEARCH_FUNCTION 1185
#define IDM_SEARCH_DEFINITION 1158
#define IDM_SYMBOL_USAGE 1204
#define IDM_PARSER_PARAMETERS 1228
#define IDM_SEARCH_ID 1182
#define IDM_IDENTIFY_FILE 1184

/* ---- "&Project" ---- */
#define IDM_PROJECT_CONFIGURATION 1119
#define IDM_PROJECT_CREATE 1229
#define IDM_PROJECT_OPEN 1225
#define IDM_PROJECT_CLOSE 1198
#define IDM_PROJECT_ERASE 1246
#define IDM_PROJECT_FILES 1231
#define IDM_PROJECT_EXPORT 1274
#define IDM_PROJECT_IMPORT 1275
#define IDM_PROJECT_OPEN_ALL 1276
#define IDM_PROJECT_OUTLINE 1262

/* ---- "&Resources" (positions 2 to 11 are enabled while the resource editor is active) ---- */
#define IDM_RES_OPEN 1265
#define IDM_RES_DIRECTORY 1450
#define IDM_RES_SYMBOLS 1253
#define IDM_RES_GROUP 1260
#define IDM_RES_NEW_DIALOG 1453
#define IDM_RES_NEW_MENU 1454
#define IDM_RES_NEW_ICON 1455
#define IDM_RES_NEW_CURSOR 1456
#define IDM_RES_NEW_ACCELERATOR 1263
#define IDM_RES_NEW_BITMAP 1457
#define IDM_RES_NEW_STRINGS 1261
#define IDM_RES_ALIGN_LEFT 7040
#define IDM_RES_ALIGN_RIGHT 7041
#define IDM_RES_ALIGN_TOP 7042
#define IDM_RES_ALIGN_BOTTOM 7043
#define IDM_RES_ALIGN_CENTER_HORZ 7044
#define IDM_RES_ALIGN_CENTER_VERT 7045
#define IDM_RES_SPACE_ACROSS 7047
#define IDM_RES_SPACE_DOWN 7046
#define IDM_RES_SAME_WIDTH 7048
#define IDM_RES_SAME_HEIGHT 7049
#define IDM_RES_BUTTONS_RIGHT 7050
#define IDM_RES_BUTTONS_BOTTOM 7051
#define IDM_RES_ZOOM 1459
#define IDM_RES_CONFIG 7053
#define IDM_RES_OUTPUT 7066

/* ---- "&Compiler" ---- */
#define IDM_MAKE 1156
#define IDM_SHOW_RESULTS 1192
#define IDM_LINK 1271
#define IDM_GENERATE_MAKEFILE 1267
#define IDM_REBUILD_ALL 1270
#define IDM_DEBUGGER 1268
#define IDM_BREAKPOINTS 1245
#define IDM_SET_BREAKPOINT 1273
#define IDM_COMPILE_FILE 1290    /* "&Compile %s", added for C documents */
#define IDM_EXECUTE_TARGET 1295  /* "&Execute %s", added with a project executable */

/* ---- "&Utils" ---- */
#define IDM_EXECUTE 1124
#define IDM_DIFF 1161
#define IDM_PROFILER 1250
#define IDM_OBJ_XREF 1257
#define IDM_FUNCTION_TREE 1195
#define IDM_GENERATE_HLP 1169
#define IDM_STRINGS 1219
#define IDM_FILE_METRICS 1179
#define IDM_FUNCTION_METRICS 1180
#define IDM_WRITE_PROTOTYPES 1181
#define IDM_BROWSE_FN_DEFS 1174
#define IDM_SHOW_GLOBALS 1193
#define IDM_SLICE_BY_LOCAL 1187
#define IDM_FILE_RELATIONS 1194
#define IDM_AUDIT 1203
#define IDM_APPLY_PATCH 1251
#define IDM_EXECUTABLE_STATS 1297
#define IDM_USER_TOOL_FIRST 1300 /* the twelve user tools: 1300 to 1311 (Shift+F1 to Shift+F12) */
#define IDM_USER_TOOL_LAST 1311

/* ---- "&Versions" ---- */
#define IDM_CMS_GET 1223
#define IDM_CMS_GET_ALL 1224
#define IDM_CMS_PUT 1222
#define IDM_CMS_PUT_ALL 1238
#define IDM_CMS_CHANGE_LOCKS 1241
#define IDM_CMS_SEE_LOCKS 1226
#define IDM_CMS_DIFFERENCES 1232
#define IDM_CMS_FUNCTION_HISTORY 1244
#define IDM_CMS_REVISIONS 1227
#define IDM_CMS_SEE_LOG 1239
#define IDM_CMS_DEFAULTS 1236
#define IDM_CMS_ERASE 1240
#define IDM_CMS_QUERY 1242
#define IDM_CMS_SEE_OPERATIONS 1243
#define IDM_CMS_SAVE_RELEASE 1235
#define IDM_CMS_GET_RELEASE 1234
#define IDM_CMS_SHOW_RELEASE 1237
#define IDM_CMS_PREFERENCES 1230 /* no menu text: the CMS preferences of the open project */

/* ---- "&Window" ---- */
#define IDM_WINDOW_CASCADE 1131
#define IDM_WINDOW_STATISTICS 1130
#define IDM_WINDOW_TILE 1132
#define IDM_WINDOW_DISPOSITION 1254
#define IDM_WINDOW_ARRANGE_ICONS 1133
#define IDM_MDI_FIRST_CHILD 1350 /* first id of the MDI window list */

/* ---- "&Help" ---- */
#define IDM_HELP_INDEX 14000
#define IDM_HELP_ABOUT 1107
#define IDM_HELP_VERSION 1291
#define IDM_HELP_API 1247 /* appended at start-up */

/* ---- Commands without a menu item of their own ---- */
#define IDM_CLOSE_FRAME 1106 /* Alt+X, Alt+F4: posts WM_CLOSE to the frame */
#define IDM_EXIT 1128        /* closing checks, then every document window closes */
#define IDM_CUSTOMIZE_KEYS 1248
#define IDM_OPEN_NAMED_DOCUMENT 1117  /* lParam: the file name; sent by other windows */
#define IDM_SELECT_LINE_DOWN 1115        /* Shift+DnArrow */
#define IDM_SELECT_LINE_UP 1153          /* Shift+UpArrow */
#define IDM_SELECT_CHAR_RIGHT 1154       /* Shift+R.Arrow */
#define IDM_SELECT_CHAR_LEFT 1155        /* Shift+L.Arrow */
#define IDM_WORD_RIGHT 1163              /* Ctrl+R.Arrow */
#define IDM_WORD_LEFT 1164               /* Ctrl+L.Arrow */
#define IDM_SELECT_WORD_RIGHT 1165       /* Shift+Ctrl+R.Arrow */
#define IDM_SCROLL_DOWN_SELECT 1166
#define IDM_SELECT_TO_TOP 1171           /* Shift+Ctrl+Home */
#define IDM_SELECT_TO_END 1172           /* Shift+Ctrl+End */
#define IDM_SELECT_TO_LINE_END 1188      /* Shift+End */
#define IDM_SELECT_TO_LINE_START 1199    /* Shift+Home */
#define IDM_WORD_RIGHT_JUMP 1207         /* a later binding of Ctrl+R.Arrow, recorded as a jump */
#define IDM_WORD_LEFT_JUMP 1208          /* a later binding of Ctrl+L.Arrow, recorded as a jump */
#define IDM_SELECT_PAGE_UP 1211          /* Shift+PgUp */
#define IDM_SELECT_PAGE_DOWN 1212        /* Shift+PgDn */
#define IDM_SELECT_WORD_LEFT 1272
#define IDM_COMPLETION 1280
#define IDM_INSERTED_TEXT 1400           /* the undo record of an inserted text */

/* ---- Commands another process sends with a text in the shared block "vexal" ---- */
#define IDM_SHARED_OPEN_FILE 3501
#define IDM_SHARED_ADD_PROTOTYPE 3502
#define IDM_SHARED_FRAME_SIZE 3503

/* ---- "Debug" (replaces "&Compiler" during a debug session) ---- */
#define IDM_DBG_EXECUTE 340
#define IDM_DBG_STEP_IN 350
#define IDM_DBG_SAME_LEVEL 360
#define IDM_DBG_STEP_OUT 670
#define IDM_DBG_RUN_TO_CURSOR 330
#define IDM_DBG_SET_NEXT_STATEMENT 3004
#define IDM_DBG_BREAKPOINT 300
#define IDM_DBG_EDIT_BREAKPOINTS 370
#define IDM_DBG_BREAK 220
#define IDM_DBG_RESTART 210
#define IDM_DBG_STOP 100
#define IDM_DBG_CPU 500
#define IDM_DBG_STACK 510
#define IDM_DBG_LOCALS 520
#define IDM_DBG_MEMORY 540
#define IDM_DBG_INSTRUCTIONS 550
#define IDM_DBG_WATCHES 3010
#define IDM_DBG_EVALUATE 3009
#define IDM_DBG_INSERT_WATCH 3007
#define IDM_DBG_INFO 1146

/* ---- "Modules" (replaces "&Versions" during a debug session) ---- */
#define IDM_MODULE_FIRST 400

/* ---- "InfoDisplay": the menu of the information display window ---- */
#define IDM_INFO_SAVE_AS 19101
#define IDM_INFO_PRINT 19102
#define IDM_INFO_CLOSE 19103
#define IDM_INFO_COPY 19111
#define IDM_INFO_SELECT_ALL 19112

/* ---- "StructDefMenu": the menu of the structure view of the binary editor ---- */
#define IDM_STRUCT_OPEN 19201
#define IDM_STRUCT_SAVE 19202
#define IDM_STRUCT_ADD 19211
#define IDM_STRUCT_CHANGE 19212
#define IDM_STRUCT_DELETE 19213
#define IDM_STRUCT_RENAME 19214
#define IDM_STRUCT_SEARCH 19221

/* ---- Dialogs and their controls ---- */
/* Buttons that end a dialog use the system ids: 1 (OK) and 2 (Cancel, also the Esc key). */
#define IDC_DIALOG_OK 1
#define IDC_DIALOG_CANCEL 2

/* "Execute a program" (also "Debug %s", confirming a debug run). */
#define IDD_EXECUTE 2800
#define IDC_EXECUTE_PROGRAM 2801
#define IDC_EXECUTE_ARGUMENTS 2802
#define IDC_EXECUTE_DIRECTORY 2803
#define IDC_EXECUTE_OPTIONS 2804     /* the group box around the three options */
#define IDC_EXECUTE_JUST_RUN 2805    /* option value 0 */
#define IDC_EXECUTE_CAPTURE 2806     /* option value 1: capture the output and open it */
#define IDC_EXECUTE_RETURN_CODE 2807 /* option value 2: show the return code */

/* "Book marks": the bookmarks to go to or to delete; Enter or a double click chooses. */
#define IDD_BOOKMARKS 6200
#define IDC_BOOKMARK_LIST 6201

/* "Goto a line number" */
#define IDD_GOTO_LINE 3300
#define IDC_GOTO_LINE_NUMBER 3301

/* "Modified files" (also "Restore auto saved files": its first button retitled "Restore"). */
#define IDD_MODIFIED_FILES 8200
#define IDC_MODIFIED_LIST 8201
#define IDC_MODIFIED_SAVE_ALL 8202
#define IDC_MODIFIED_FORGET 8203
/* "&Cancel" is IDC_DIALOG_CANCEL */

/* "Customize the keyboard" */
#define IDD_CUSTOMIZE_KEYS 12900
#define IDC_KEYS_KEY 1020
#define IDC_KEYS_COMMAND 8803
#define IDC_KEYS_CHANGE 10402
#define IDC_KEYS_NAMES 3901
/* "&Validate" is IDC_DIALOG_OK, "&Cancel" IDC_DIALOG_CANCEL */

/* "Disposition": two document windows side by side or one above the other. */
#define IDD_DISPOSITION 13600
#define IDC_DISPOSITION_LIST 13601
#define IDC_DISPOSITION_HORZ 13602
#define IDC_DISPOSITION_VERT 13603
/* "Cancel" is IDC_DIALOG_CANCEL */

/* "Load error" */
#define IDD_LOAD_ERROR 14000
#define IDC_LOAD_ERROR_TEXT 14001
#define IDC_LOAD_ERROR_LIST 14002
/* "&Continue" is IDC_DIALOG_OK */

/* The about box (shown at start-up, and by "&About"). */
#define IDD_ABOUT 17300
#define IDC_ABOUT_ICON 17301
#define IDC_ABOUT_VERSION 17302 /* filled with the version line */
#define IDC_ABOUT_TEXT 17303    /* filled with the about text */

/* An empty resizable window with a caption and a system menu, filled by the program: the
   "Statistics" list and the detached output list. */
#define IDD_SIZABLE_WINDOW 18700

/* "Diff/Merge" ("&Diff..."): the two names, the options and the output file. */
#define IDD_DIFF_MERGE 20100
#define IDC_DIFF_FILE1 20101         /* combo box of the last names used */
#define IDC_DIFF_FILE2 20102
#define IDC_DIFF_IGNORE_SPACES 20103
#define IDC_DIFF_IGNORE_CASE 20104
#define IDC_DIFF_RESULT_FILE 20105
#define IDC_DIFF_PATCH 20106
#define IDC_DIFF_MERGE 20107
#define IDC_DIFF_C_SYNTAX 20108
#define IDC_DIFF_OUTPUT 20109
/* "Ok" is IDC_DIALOG_OK, "Cancel" IDC_DIALOG_CANCEL */

/* The visual comparison window, titled "%s vs %s" by the program. */
#define IDD_COMPARE_WINDOW 20200
#define IDC_COMPARE_PREVIOUS 20201   /* "<<" */
#define IDC_COMPARE_NEXT 20202       /* ">>" */
#define IDC_COMPARE_LEFT_TEXT 20203  /* the caption of file 1's side */
#define IDC_COMPARE_RIGHT_TEXT 20204 /* the caption of file 2's side */

/* The merge window, titled "Merge of %s and %s" by the program; the captions are those of
   the comparison window. */
#define IDD_MERGE_WINDOW 20300
#define IDC_MERGE_LEFT 20301         /* "<< Left" */
#define IDC_MERGE_RIGHT 20302        /* "Right >>" */

/* "Diff": the lines of the current change of each file, for comparisons shown in a dialog. */
#define IDD_DIFF 20400
#define IDC_DIFF_LEFT_CAPTION 20401
#define IDC_DIFF_LEFT_PANE 20402
#define IDC_DIFF_RIGHT_CAPTION 20403
#define IDC_DIFF_RIGHT_PANE 20404
#define IDC_DIFF_NEXT 20405          /* "&Next >>" */
#define IDC_DIFF_PREVIOUS 20406      /* "<< &Previous" */
#define IDC_DIFF_COUNTER 20407       /* "Diff. %d de %d" */
#define IDC_DIFF_STATUS 20408        /* "No next diff", "No previous diff" */
/* "Close" is IDC_DIALOG_CANCEL */

/* "Differences between two directories": the names in one directory only and in both. */
#define IDD_DIRECTORY_DIFF 20500
#define IDC_DIRDIFF_ONLY_FIRST 20501
#define IDC_DIRDIFF_ONLY_SECOND 20502
#define IDC_DIRDIFF_BOTH 20503
#define IDC_DIRDIFF_DETAILS 20504    /* compares each pair still listed in IDC_DIRDIFF_BOTH */
#define IDC_DIRDIFF_REMOVE 20505     /* takes the selected names out of IDC_DIRDIFF_BOTH */
/* "Close" is IDC_DIALOG_CANCEL */


/* "Search" (find) and "Search and replace": the text field and the "FindFlags" controls. */
#define IDD_FIND 1700
#define IDD_REPLACE 3700
#define IDC_FIND_TEXT 511
#define IDC_REPLACE_TEXT 512
#define IDC_FIND_CURRENT_WINDOW 102
#define IDC_FIND_ALL_WINDOWS 103
#define IDC_FIND_EXACT 105
#define IDC_FIND_REGEX 106
#define IDC_FIND_IGNORE_CASE 125      /* "Ignore" (124) in the replace dialog */
#define IDC_FIND_CASE_SENSITIVE 126   /* "Respect" (122) in the replace dialog */
#define IDC_REPLACE_IGNORE_CASE 124
#define IDC_REPLACE_RESPECT_CASE 122
#define IDC_FIND_FORWARDS 118         /* 115 in the replace dialog */
#define IDC_FIND_BACKWARDS 119        /* 116 in the replace dialog */
#define IDC_REPLACE_FORWARDS 115
#define IDC_REPLACE_BACKWARDS 116
#define IDC_FIND_WRAP 114             /* 117 in the replace dialog */
#define IDC_REPLACE_WRAP 117
#define IDC_REPLACE_CONFIRM 514
#define IDC_FIND_WHOLE_WORDS 301
#define IDC_FIND_ICONIZED 10106
#define IDC_REPLACE_BY_FUNCTION 2312
#define IDC_REPLACE_FUNCTIONS 3703
#define IDC_FIND_SIMILAR 1702
#define IDC_FIND_HELP 1703
/* "&Search" / "&Replace" are IDC_DIALOG_OK, "&Cancel" IDC_DIALOG_CANCEL */

/* "Replace": the question before one replacement. */
#define IDD_CONFIRM_REPLACE 3800
#define IDC_CONFIRM_YES 3801
#define IDC_CONFIRM_NO 3802
#define IDC_CONFIRM_ALL 3803
/* "&Cancel" is IDC_DIALOG_CANCEL */

/* "Function list" (F12) and the structures list, which shares its layout. */
#define IDD_FUNCTION_LIST 300
#define IDD_STRUCTURE_LIST 1175
#define IDC_FUNCTIONS_LIST 301
#define IDC_FUNCTIONS_COUNT 302
#define IDC_FUNCTIONS_HEAD 303
#define IDC_FUNCTIONS_BY_OCCURRENCE 304
#define IDC_FUNCTIONS_ALPHABETICAL 305
/* "&Select" is IDC_DIALOG_OK, "&Cancel" IDC_DIALOG_CANCEL */

/* "Search a function...": the name looked up in all documents. */
#define IDD_SEARCH_FUNCTION 6800
#define IDC_SEARCH_FUNCTION_NAME 6801

/* "Parser parameters": the two IncludeFlags bits and, for information, the include path. */
#define IDD_PARSER_PARAMETERS 6900
#define IDC_PARSER_FOLLOW_QUOTED 6902
#define IDC_PARSER_FOLLOW_ANGLED 656
#define IDC_PARSER_INCLUDE_PATH 6903


/* "Global Regular Expression Print (GREP)": the text, masks and folder, and the Grep flags. */
#define IDD_GREP 1150
#define IDC_GREP_TEXT 1151
#define IDC_GREP_MASKS 1152
#define IDC_GREP_DIRECTORY 1153
#define IDC_GREP_REGEX 1154
#define IDC_GREP_IGNORE_CASE 1155
#define IDC_GREP_WHOLE_WORDS 1156
#define IDC_GREP_MULTIPLE 1157
#define IDC_GREP_SUBFOLDERS 1158
/* "&Search" is IDC_DIALOG_OK, "&Cancel" IDC_DIALOG_CANCEL */

/* "Open a project": the sorted project names; the default button's text is the caller's verb
   ("Open", "Erase", "Export"). */
#define IDD_PROJECT_CHOOSER 9000
#define IDC_PROJECT_NAMES 9001

/* "Definition of a new project". */
#define IDD_NEW_PROJECT 5100
#define IDC_NEWPRJ_NAME 410
#define IDC_NEWPRJ_DIRECTORY 1412
#define IDC_NEWPRJ_OUTPUT 621
#define IDC_NEWPRJ_BROWSE 16608
#define IDC_NEWPRJ_SINGLE_USER 5107
#define IDC_NEWPRJ_MULTI_USER 5108
#define IDC_NEWPRJ_VERSIONING 4001
#define IDC_NEWPRJ_WINDOWS 16610
#define IDC_NEWPRJ_CONSOLE 5110
#define IDC_NEWPRJ_DLL 5109
#define IDC_NEWPRJ_LIBRARY 16602
/* "&Create" is IDOK, "Cancel" IDCANCEL */

/* "Project files": the project's files and libraries, with names added from the file chooser. */
#define IDD_PROJECT_FILES 9100
#define IDC_PRJFILES_LIST 9101
#define IDC_PRJFILES_ADD 9102
#define IDC_PRJFILES_REMOVE 9103

#endif
