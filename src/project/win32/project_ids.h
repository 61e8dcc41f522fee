/* Identifiers of the project part's own dialogs (project.rc). Plain #defines: the resource
   compiler reads this file too. */
#ifndef VEXAL_PROJECT_IDS_H
#define VEXAL_PROJECT_IDS_H

/* "Information about '%s'": the file, its size, date and the cursor, and the "Make" group. */
#define IDD_FILE_PROPERTIES 3100
#define IDC_FILEPROP_PATH 3101
#define IDC_FILEPROP_SIZE 3102
#define IDC_FILEPROP_DATE 3103
#define IDC_FILEPROP_LINES 3104
#define IDC_FILEPROP_CURSOR 3105
#define IDC_FILEPROP_MAKE_GROUP 3106
#define IDC_FILEPROP_COMMAND_LABEL 3107
#define IDC_FILEPROP_COMMAND 3108
#define IDC_FILEPROP_OUTPUT_LABEL 3109
#define IDC_FILEPROP_OUTPUT 3110
#define IDC_FILEPROP_NOT_IN_PROJECT 3111

/* "File processor": the input file (read only), its command line and its output. */
#define IDD_FILE_PROCESSOR 19300
#define IDC_FILEPROC_INPUT 19301
#define IDC_FILEPROC_COMMAND 19302
#define IDC_FILEPROC_OUTPUT 19303

#endif
