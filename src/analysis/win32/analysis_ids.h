/* Identifiers of the analysis windows' resources (analysis.rc). Plain #defines: the resource
   compiler reads this file too. */
#ifndef VEXAL_ANALYSIS_IDS_H
#define VEXAL_ANALYSIS_IDS_H

/* "Vexal code analysis": one value field per figure, in the dialog's order. */
#define IDD_FUNCTION_ANALYSIS 700
#define IDC_ANALYSIS_FIELD_FIRST 701 /* Name .. Density: 701 to 717 */
#define IDC_ANALYSIS_FIELD_COUNT 17
#define IDC_ANALYSIS_IDENTIFIERS 720
#define IDC_ANALYSIS_NEXT 721
#define IDC_ANALYSIS_SYMBOLS 722

/* The chart window's menu and the companion dialog "%d functions defined". */
#define IDM_CHART_MENU 2000
#define IDM_CHART_SAVE_AS 620
#define IDM_CHART_PRINT 621
#define IDM_CHART_CLOSE 622
#define IDM_CHART_LENGTH 623
#define IDM_CHART_VOLUME 624
#define IDM_CHART_COMMENTS 625
#define IDM_CHART_CYCLOMATIC 626
#define IDM_CHART_DENSITY 627
#define IDD_CHART_FUNCTIONS 2001
#define IDC_CHART_FUNCTION_LIST 2002
#define IDC_CHART_SELECT 2003

/* "Printed report": the functions report's options. */
#define IDD_PRINTED_REPORT 10200
#define IDC_REPORT_FILE 510
#define IDC_REPORT_PROTOTYPES 10202
#define IDC_REPORT_COMMENTS 733
#define IDC_REPORT_STRUCTURES 7201
#define IDC_REPORT_CALLED_BY 10213
#define IDC_REPORT_LENGTH 724
#define IDC_REPORT_COMPLEXITY 10204
#define IDC_REPORT_VOLUME 726
#define IDC_REPORT_COMMENT_PERCENT 614
#define IDC_REPORT_EXPRESSIONS 10205
#define IDC_REPORT_SORT_NAME 10207
#define IDC_REPORT_SORT_LENGTH 10209
#define IDC_REPORT_SORT_VOLUME 10208
#define IDC_REPORT_PRINTER 603
#define IDC_REPORT_RTF 10211
#define IDC_REPORT_TO_FILE 6805

/* "Write prototypes". */
#define IDD_WRITE_PROTOTYPES 800
#define IDC_PROTO_MODULE 801
#define IDC_PROTO_OUTPUT 802
#define IDC_PROTO_KEYWORD 803
#define IDC_PROTO_IGNORE_STATIC 804
#define IDC_PROTO_LOAD 805
#define IDC_PROTO_WRITE 806

/* "Global variables". */
#define IDD_GLOBAL_VARIABLES 7000
#define IDC_GLOBALS_LIST 7001
#define IDC_GLOBALS_GO 7002
#define IDC_GLOBALS_DECLARATION 7003

/* The function tree window's menu "TreeMenu". */
#define IDM_TREE_PRINT 100
#define IDM_TREE_CLOSE 130

#endif
