// The document window's keyboard and mouse: the key-down handler with the command-key table,
// the character handler, clicks, drags with auto-scroll, the double click, the context menu,
// and the editor input state shared with the command dispatcher.
#pragma once
#include <windows.h>

namespace vexal {

class EditorInput;
class Bookmarks;
class BreakpointMarks;

EditorInput& TheInput();
Bookmarks& TheBookmarks();
BreakpointMarks& TheBreakpoints();

// Each returns true when it handled the message.
bool InputKeyDown(HWND window, UINT message, WPARAM wp, LPARAM lp);
bool InputKeyUp(HWND window, WPARAM wp, LPARAM lp);
// WM_SYSKEYUP (and WM_KEYUP, which some systems send for Alt): true to swallow the release of Alt after a command ran under it.
bool InputSysKeyUp(HWND window, WPARAM wp, LPARAM lp);
// Called by the dispatcher for every command.
void NoteCommandRun();
bool InputChar(HWND window, WPARAM wp, LPARAM lp);
bool InputMouse(HWND window, UINT message, WPARAM wp, LPARAM lp);
void InputTimer(HWND window, WPARAM id);
void InputContextMenu(HWND window, LPARAM lp);
void InputFocusLost(HWND window);
// The caret of the current view's typing mode: a thin bar to insert, a character's width to
// overwrite.
void ShowDocumentCaret(HWND window);

// After a command changed the current view: the view's update (reframing, the rows that
// changed, the caret, the scroll bar) and the line status.
void RefreshAfterInput(HWND window);
// Records the current message for undo (window, message, wParam, lParam).
void SetUndoMessage(HWND window, UINT message, WPARAM wp, LPARAM lp);

}  // namespace vexal
