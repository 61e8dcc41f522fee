/* The "Compile file" dialog of the build commands. Plain defines: the resource script
   includes this file too. */
#pragma once

#define IDD_COMPILE_FILE 18400
#define IDC_COMPILE_FILE_TEXT 18401
#define IDC_COMPILE_FILE_ADD 18402
#define IDC_COMPILE_FILE_NEW_PROJECT 18403
