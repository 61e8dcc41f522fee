// The document commands' host on Windows.
#include "shell/win32/document_command_host.h"

#include <windows.h>
#include <commdlg.h>

#include <algorithm>

#include "base/win32/focus_return.h"
#include "editor/text/editor.h"
#include "editor/undo/undo_log.h"
#include "shell/win32/app_record.h"
#include "shell/win32/shell.h"

namespace vexal {

std::string AskFileName(bool save, const char* title) {
  // Must start out empty: the dialog reads the buffer as the name to propose, and writes the
  // chosen path over it.
  char name[MAX_PATH * 2] = {0};
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = App().frame;
  // Pairs of label and pattern, each ended by a zero; the list ends at an empty string, formed by
  // the last \0 and the literal's own terminator.
  ofn.lpstrFilter = "C sources (*.c;*.h)\0*.c;*.h\0All files (*.*)\0*.*\0";
  ofn.lpstrFile = name;
  ofn.nMaxFile = sizeof name;
  ofn.lpstrTitle = title;
  ofn.Flags = OFN_HIDEREADONLY | (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
  BOOL ok = save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn);
  return ok ? std::string(name) : std::string();
}

std::string Win32DocumentCommandHost::AskFileName(FileQuestion question) {
  switch (question) {
    case FileQuestion::Open: return vexal::AskFileName(false, "Open");
    case FileQuestion::Save: return vexal::AskFileName(true, "Save as");
    case FileQuestion::Insert: return vexal::AskFileName(false, "Insert a file");
  }
  // Reached only by a value outside the enumeration, and answered like a cancelled dialog.
  return {};
}

void Win32DocumentCommandHost::Open(const std::string& text) { OpenDocument(text); }

void Win32DocumentCommandHost::CloseCurrent() {
  // Posted, not sent: closing deletes the view and perhaps its document, which must wait until the
  // running command has finished with them.
  if (HWND w = reinterpret_cast<HWND>(TheEditor().view().window)) PostMessageA(w, WM_CLOSE, 0, 0);
}

void Win32DocumentCommandHost::RefreshCurrent() {
  Editor& ed = TheEditor();
  if (!ed.view().window) return;
  HWND w = reinterpret_cast<HWND>(ed.view().window);
  InvalidateRect(w, nullptr, FALSE);
  UpdateDocumentTitle(w);
  UpdateLineStatus();
}

void Win32DocumentCommandHost::RefreshTitle(EditView& view) {
  if (view.window) UpdateDocumentTitle(reinterpret_cast<HWND>(view.window));
}

void Win32DocumentCommandHost::RefreshFrameTitle() { UpdateFrameTitle(); }

void Win32DocumentCommandHost::NoteInsertedText(std::uint32_t first, std::uint64_t length) {
  Editor& ed = TheEditor();
  UndoLog& log = TheUndoLog();
  // The message is set before the insertion is recorded, as it is for keys and clicks.
  log.SetMessage({ed.view().window, WM_COMMAND, kCommandInsertedText, 0});
  // Lengths beyond 32 bits are capped rather than wrapped: 5,000,000,000 becomes 4,294,967,295,
  // where a bare cast would give 705,032,704.
  log.RecordInsertion(ed, UndoPosition{first, 0, 0}, static_cast<std::uint32_t>(std::min<std::uint64_t>(length, 0xFFFFFFFFu)));
}

void Win32DocumentCommandHost::Warn(std::string_view text, std::string_view caption) {
  const FocusReturn focus;
  // A string_view need not end in a zero, so both texts are copied into strings, which live until
  // the call returns.
  MessageBoxA(App().frame, std::string(text).c_str(), std::string(caption).c_str(), MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace vexal
