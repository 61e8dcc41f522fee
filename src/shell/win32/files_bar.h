// The open-files bar: created at start-up and by command 1118, told by the document windows
// when a document is opened (FilesBarAppendCurrent), activated (1124) and closed (1125).
#pragma once
#include <windows.h>

namespace vexal {

class Document;

// Private messages to the bar (lParam the Document).
inline constexpr UINT kMsgFilesBarActivate = 1124;
inline constexpr UINT kMsgFilesBarRemove = 1125;
inline constexpr UINT kMsgFilesBarAppended = 1126;
inline constexpr int kCmdShowFilesBar = 1118;

HWND FilesBarWindow();  // null while there is no bar
// Creates the bar (one button per open document), or gives it the focus when it exists.
void ShowFilesBar();
// A document window was created: the current document gets its button (or becomes current).
void FilesBarAppendCurrent();
// Sends the bar one of its messages about a document; nothing while there is no bar.
void TellFilesBar(UINT message, const Document* doc);
// The end of the program: the bar closes and its placement stays in the settings.
void CloseFilesBarAtEnd();

LRESULT CALLBACK FilesBarProc(HWND window, UINT message, WPARAM wp, LPARAM lp);

}  // namespace vexal
