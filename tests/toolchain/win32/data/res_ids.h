/* Numbers by which strings, menu commands and the dialog are asked for. */
#define IDS_HELLO 101
#define IDS_SECOND 117
#define IDM_OPEN 200
#define IDM_SAVE 201
#define IDM_EXIT 202
#define IDM_HELP 203
#define IDD_FIND 500
#define IDC_NAME 501
