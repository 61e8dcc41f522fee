// The names of the program's numbered texts (message_records.cpp holds the texts). Code asks
// for a text by its name here, never by a bare number and never by typing the text again:
// `GetMessageText(msg::kFileNotFound)`, `FormatMessageText(msg::kFileNotFound, path)`.
// A new text gets its record in message_records.cpp (ascending order) and its name here.
#pragma once

namespace vexal::msg {

inline constexpr int kEndDebugSession = 31;          // "This will close the debugging session"
inline constexpr int kEraseExisting = 46;            // "%s exists already. Erase it?"
inline constexpr int kNoMoreMemory = 137;            // "No more memory left"
inline constexpr int kReadWriteError = 141;          // "File read or write error."
inline constexpr int kXrefTitleOf = 255;             // "Vexal Xref %s"
inline constexpr int kXrefTitle = 261;               // "Vexal Xref"
inline constexpr int kSaveDespiteSyntax = 290;       // "%s\nSave?"
// The key names, in the key-code order 13, 45, 36, 33, 34, 27, 17, 18, 46, 35, 9, 37, 39, 38,
// 40, 16 (kKeyNameCodes in key_codes.h).
inline constexpr int kKeyNameFirst = 291;            // "Return"
inline constexpr int kKeyNameShift = 306;            // "Shift", the last key name
inline constexpr int kKeyNameLast = 306;
inline constexpr int kExecuteTool = 405;             // "Execute %s %s."
inline constexpr int kErrorCaption = 406;            // "Error"
inline constexpr int kKeyUsedByWindows = 407;        // "%s is already used by Windows!"
inline constexpr int kKeyReservedForUtilities = 408; // "%s is reserved by Vexal (utilities)"
inline constexpr int kModifyKey = 409;               // "Modify %s -> %s?"
// The preprocessor directives drawn in the keyword colour: "assert" to "error".
inline constexpr int kDirectiveFirst = 1031;
inline constexpr int kDirectiveLast = 1043;
inline constexpr int kOpenForWriting = 1154;         // "Impossible to open %s for writing!"
inline constexpr int kDiskFull = 1155;               // "Write error. Is the disk full?"
inline constexpr int kCParser = 1196;                // "Vexal C parser"
inline constexpr int kCLanguage = 1197;              // "C Language"
inline constexpr int kChangedOnDisk = 1202;          // "File %s has been changed. Reload from disk?"
inline constexpr int kNoUtilities = 1205;            // "No utilities defined"
inline constexpr int kSaveModifications = 1209;      // "The file %s has been changed. Save modifications?"
inline constexpr int kNoFilesSpecified = 1220;       // "No files specified"
inline constexpr int kNoProject = 3946;              // "No project defined"
inline constexpr int kPrototypesHeader = 3951;       // "/* Prototypes for %s. Generated  %s */\n"
// Window class names.
inline constexpr int kFrameClass = 3969;             // "clMDIFrame"
inline constexpr int kDocumentClass = 3970;          // "clMDIDocument"
inline constexpr int kInfoClass = 3971;              // "clShortDisply"
inline constexpr int kGraphClass = 3972;             // "clGrClass"
inline constexpr int kTreeClass = 3973;              // "FunctionTree"
inline constexpr int kDialogFont = 3975;             // "Helv"
inline constexpr int kMainMenuName = 3978;           // "EditMenu"
inline constexpr int kAcceleratorsName = 3979;       // "EDITFILEACC"
inline constexpr int kInformationCaption = 3981;     // "Information"
inline constexpr int kCmsIdPrefix = 3999;            // "static char *_CMSID = "
inline constexpr int kNameUsed = 4000;               // "Name already used"
inline constexpr int kLineTooLong = 4001;            // "Line too long!"
inline constexpr int kInternalError = 4002;          // "Internal error"
inline constexpr int kSubstitutions = 4003;          // "%d substitutions"
inline constexpr int kFileNotFound = 4036;           // "File %s not found!"
inline constexpr int kNameNotFound = 4049;           // "'%s': not found"
inline constexpr int kDiscardAndReload = 4051;       // "Discard changes and reload?"
inline constexpr int kStringNotFound = 4066;         // "String not found"
inline constexpr int kIncorrectFileName = 4069;      // "[%s]: incorrect file name"
inline constexpr int kWrongBlock = 4072;             // "Wrong block passed to release"
inline constexpr int kOverwrittenBlock = 4073;       // "overwritten block size %d\n"
inline constexpr int kCmsDate = 4078;                // "%d.%d.%d.%d.%d.%d"
inline constexpr int kGlobalsDefined = 4127;         // "Global variables defined:"
inline constexpr int kUnchanged = 4148;              // "%s unchanged"
inline constexpr int kMissingDirectory = 4380;       // "Directory %s doesn't exist"
inline constexpr int kNoSuchDocument = 4383;         // "Internal error: File %s does not exist!"
inline constexpr int kLinesRead = 4388;              // "%d lines read"
inline constexpr int kPlotClass = 4470;              // "PlotObjClass"
// The editor's context menu.
inline constexpr int kMenuDefinitionOf = 4503;       // "Definition of %s"
inline constexpr int kMenuUsageOf = 4504;            // "Usage of %s"
inline constexpr int kMenuDocumentationFor = 4505;   // "Documentation for %s"
inline constexpr int kMenuGlobalsIn = 4506;          // "Globals in %s"
inline constexpr int kMenuFunctionsIn = 4507;        // "Functions in %s"
inline constexpr int kMenuLocalsIn = 4508;           // "Locals in %s"
inline constexpr int kMenuEditDescription = 4509;    // "Edit description of %s"
inline constexpr int kMenuMetricsFor = 4510;         // "Metrics for %s"
inline constexpr int kMenuProperties = 4511;         // "Properties"
inline constexpr int kMenuMatchingBrace = 4512;      // "Goto matching brace"
inline constexpr int kMenuMatchingEndif = 4513;      // "Goto matching #endif"
inline constexpr int kMenuShowCases = 4514;          // "Show cases"
inline constexpr int kEnterPathFor = 4528;           // "Enter path for %s"
inline constexpr int kSaveIncomplete = 4551;         // "File contains truncated lines\nSave anyway?"
inline constexpr int kLinesTruncated = 4552;         // "%s:\n%d lines longuer than 500 characters were truncated"
// Regular-expression errors.
inline constexpr int kBadRegex = 4553;               // "Bad regular expression"
inline constexpr int kRegexTooManyGroups = 4554;     // "Too many () in reg exp"
inline constexpr int kRegexMismatchedGroups = 4555;  // "Mismatched ()"
inline constexpr int kRegexEmptyOperand = 4556;      // "Operand of +? could be empty"
inline constexpr int kRegexBadRange = 4557;          // "Invalid [] range"
inline constexpr int kRegexTrailingBackslash = 4558; // "Trailing backslash"
// The debugger's part of the context menu.
inline constexpr int kMenuShowValueOf = 4559;        // "Show value of %s"
inline constexpr int kMenuInsertBreakpoint = 4560;   // "Insert Breakpoint"
inline constexpr int kMenuRunToCursor = 4561;        // "Run to cursor"
inline constexpr int kMenuSetNextStatement = 4562;   // "Set next statement"
inline constexpr int kMenuEvaluate = 4563;           // "Evaluate expression"
inline constexpr int kWaitForMake = 4565;            // "Wait till make finishes"
inline constexpr int kClipboardEmpty = 4566;         // "Clipboard empty"
inline constexpr int kMenuCompile = 4567;            // "&Compile %s"
inline constexpr int kNoKey = 4577;                  // "<nothing>"
// The menu help of command c is message c + kMenuHelpOffset, shown as "%s." while its item is
// highlighted.
inline constexpr int kMenuHelpOffset = 7000;
inline constexpr int kHelpIndex = 21000;             // "Show the index of Vexal's help"

}  // namespace vexal::msg
