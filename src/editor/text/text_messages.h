// The numbers of the texts the document model shows (the texts are in the program's message
// table), and the small formatting helpers it needs.
#pragma once
#include <string>

namespace vexal::text_messages {

inline constexpr int kNoMoreMemory = 137;         // "No more memory left"
inline constexpr int kReadWriteError = 141;       // "File read or write error."
inline constexpr int kSaveDespiteSyntax = 290;    // "%s\nSave?"
inline constexpr int kOpenForWriting = 1154;      // "Impossible to open %s for writing!"
inline constexpr int kDiskFull = 1155;            // "Write error. Is the disk full?"
inline constexpr int kChangedOnDisk = 1202;       // "File %s has been changed. Reload from disk?"
inline constexpr int kCmsIdPrefix = 3999;         // "static char *_CMSID = "
inline constexpr int kLineTooLong = 4001;         // "Line too long!"
inline constexpr int kInternalError = 4002;       // "Internal error"
inline constexpr int kFileNotFound = 4036;        // "File %s not found!"
inline constexpr int kDiscardAndReload = 4051;    // "Discard changes and reload?"
inline constexpr int kWrongBlock = 4072;          // "Wrong block passed to release"
inline constexpr int kOverwrittenBlock = 4073;    // "overwritten block size %d\n"
inline constexpr int kCmsDate = 4078;             // "%d.%d.%d.%d.%d.%d"
inline constexpr int kNoSuchDocument = 4383;      // "Internal error: File %s does not exist!"
inline constexpr int kLinesRead = 4388;           // "%d lines read"
inline constexpr int kSaveIncomplete = 4551;      // "File contains truncated lines\nSave anyway?"

// Internal error numbers shown with "InternalError %d".
inline constexpr int kInsertBeyondLimit = 29512;
inline constexpr int kDeleteHiddenView = 201;

// "InternalError %d" with the number: the text of an internal consistency failure.
std::string InternalError(int code);

// The text of a message number; empty for an unknown number.
std::string Text(int number);
// printf-style helpers for the texts above that take one argument.
std::string WithText(int number, const std::string& arg);
std::string WithNumber(int number, long long value);

}  // namespace vexal::text_messages
