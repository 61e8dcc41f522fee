// The view of a document window: what its window procedure calls to paint (WM_PAINT), to
// bring it up to date after a command, to scroll (WM_VSCROLL and the keyboard) and to set the
// scroll bar. One virtual screen serves every window; only the current view is kept in it.
#pragma once
#include <windows.h>

#include <cstdint>

#include "editor/view/view_style.h"
#include "editor/view/win32/view_painter.h"

namespace vexal {
class Editor;
class EditView;
class SettingsStore;
class UndoLog;
}  // namespace vexal

namespace vexal::win32 {

struct ViewEnvironment {
  PaintTools tools;
  const ViewStyle* style = nullptr;   // the colours and tab width; when null, read from `settings`
  SettingsStore* settings = nullptr;  // (once; defaults without)
  bool debugging = false;
  std::uint32_t tabWidthFallback = kDefaultTabWidth;
};

// The colours and tab width are read once; call this after the settings changed.
void ReloadViewStyle();
// The "&Level" display of brace levels.
void ShowBraceLevels(bool on);
bool BraceLevelsShown();
// Where the view's rows start in its window (the margin while it is shown): painting and the
// mouse go by this one rule.
int TextLeftOf(const EditView& view, const ViewEnvironment& env);

// WM_PAINT: brings the window's view up to date and paints the whole window.
void PaintDocumentView(HWND window, Editor& ed, EditView* view, const ViewEnvironment& env);
// After a command: updates the current view and paints only what changed (one-line scrolls
// move the pixels), places the caret and sets the scroll bar.
void UpdateCurrentView(Editor& ed, const ViewEnvironment& env);
// WM_VSCROLL and the keyboard's scroll codes on the current view (which must be `view`); a
// move is recorded for undo.
void ScrollDocumentView(HWND window, Editor& ed, EditView& view, int request, UndoLog& undo,
                        const ViewEnvironment& env);
void UpdateDocumentScrollBar(HWND window, Editor& ed, EditView& view);
// The Undo command in the current view's window: reverses its newest action and brings the
// window up to date (the log's activateWindow hook serves undo across windows).
void UndoInCurrentView(Editor& ed, UndoLog& undo, const ViewEnvironment& env);

}  // namespace vexal::win32
