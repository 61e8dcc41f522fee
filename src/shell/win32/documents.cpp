// Opening documents into windows, switching the current view, the closing questions and
// the texts of captions and the line status.
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor/text/editor.h"
#include "platform/prompt.h"
#include "shell/core/window_titles.h"
#include "base/message_table.h"
#include "base/resource_ids.h"
#include "shell/win32/app_record.h"
#include "shell/win32/debugger_messages.h"
#include "resedit/win32/resource_editor.h"
#include "shell/win32/dialogs.h"
#include "shell/win32/files_bar.h"
#include "shell/win32/scanner_link.h"
#include "shell/win32/shell.h"

namespace vexal {

namespace {

std::string CurrentDirectory() {
  char buf[MAX_PATH + 1] = {0};
  DWORD n = GetCurrentDirectoryA(sizeof buf, buf);
  return std::string(buf, n);
}

// A plain path, so that names with blanks open; a quoted one loses its quotes.
std::string PathOfText(const std::string& text) {
  // Text of blanks and tabs alone gives an empty path, which OpenDocument takes as nothing to
  // open.
  size_t start = text.find_first_not_of(" \t");
  if (start == std::string::npos) return {};
  if (text[start] == '"') {
    // What follows the closing quote is dropped, and without a closing quote the rest of the text
    // is taken. "c:\a b.txt" 5 gives c:\a b.txt.
    size_t close = text.find('"', start + 1);
    return text.substr(start + 1, close == std::string::npos ? std::string::npos : close - start - 1);
  }
  // Blanks inside the name stay, while those around it and a line end go: two blanks, a b.txt and
  // a CR LF give start 2, end 8 and a length of 7.
  size_t end = text.find_last_not_of(" \t\r\n");
  return text.substr(start, end - start + 1);
}

// The full path with the file's own spelling on disk: documents are compared without case,
// but the file is written back under the name it already has.
std::string FullPath(const std::string& path) {
  char buf[MAX_PATH * 2] = {0};
  DWORD n = GetFullPathNameA(path.c_str(), sizeof buf, buf, nullptr);
  // GetFullPathNameA returns 0 on failure and the size it needs when the buffer is too small; in
  // both cases the path is used as it was given.
  std::string full = (n == 0 || n >= sizeof buf) ? path : std::string(buf, n);
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA(full.c_str(), &fd);
  if (h != INVALID_HANDLE_VALUE) {
    FindClose(h);
    // The search yields only the name of the last component, so the directory part is kept from
    // the full path: c:\src\MAIN.c becomes c:\src\Main.c if the disk spells it so. A file that
    // does not exist yet keeps the typed spelling.
    size_t slash = full.find_last_of('\\');
    full = (slash == std::string::npos ? std::string() : full.substr(0, slash + 1)) + fd.cFileName;
  }
  return full;
}

}  // namespace

// Finds the view by comparing window handles, which views keep as integers. Null is answered
// first, because a view without a window holds zero and would match it. The editor keeps ownership
// of the view returned.
EditView* ViewOfWindow(HWND window) {
  if (!window) return nullptr;
  for (const auto& v : TheEditor().views())
    if (v->window == reinterpret_cast<std::uintptr_t>(window)) return v.get();
  return nullptr;
}

void ComputeRowsAndColumns(HWND window) {
  AppRecord& app = App();
  if (!window) return;
  RECT r;
  GetClientRect(window, &r);
  // Only whole rows count: a client height of 405 with lines of 16 gives 25. The inner limits
  // prevent a division by zero before the font is measured, and the outer ones keep at least two
  // rows and columns in a tiny window.
  app.textRows = std::max<int>(2, r.bottom / std::max(app.lineHeight, 1));
  app.textColumns = std::max<int>(2, r.right / std::max(app.charWidth, 1));
  if (EditView* v = ViewOfWindow(window)) v->rows = app.textRows;
}

// Returns false only for a window without a view. A view that is already current costs no redraw;
// for another one the rows and columns are worked out again, since the application record holds a
// single set for all windows.
bool MakeViewCurrent(HWND window) {
  Editor& ed = TheEditor();
  EditView* view = ViewOfWindow(window);
  if (!view) return false;
  if (&ed.view() == view) return true;
  ed.MakeViewCurrent(*view);
  ComputeRowsAndColumns(window);
  view->redraw |= kRedrawAll;
  return true;
}

void InvalidateCurrentView() {
  Editor& ed = TheEditor();
  if (ed.view().window) InvalidateRect(reinterpret_cast<HWND>(ed.view().window), nullptr, FALSE);
}

void UpdateFrameTitle() {
  AppRecord& app = App();
  if (!app.frame) return;
  std::string title = FrameTitle(app.projectName);
  if (app.options.secondary && app.projectName.empty()) title += "0";
  SetWindowTextA(app.frame, title.c_str());
}

void UpdateDocumentTitle(HWND window) {
  EditView* view = ViewOfWindow(window);
  if (!view) return;
  Document& doc = view->document();
  std::string title = DocumentTitle(doc.name(), CurrentDirectory(), (doc.flags & kDocModified) != 0);
  char old[1024] = {0};
  GetWindowTextA(window, old, sizeof old);
  // UpdateLineStatus comes through here on each call, so the caption is set only when its text
  // really differs.
  if (title != old) SetWindowTextA(window, title.c_str());
}

void UpdateLineStatus() {
  AppRecord& app = App();
  Editor& ed = TheEditor();
  if (!ed.view().window) return;
  Document& doc = ed.document();
  std::uint32_t line = ed.DotLineNumber();
  // The index as it stands: the status never rescans the document.
  std::string function;
  const auto& functions = Scanner().Functions(doc);
  auto after = std::upper_bound(functions.begin(), functions.end(), static_cast<std::int32_t>(line) - 1,
                                [](std::int32_t index, const analysis::FunctionEntry& f) { return index < f.startLine; });
  if (after != functions.begin()) {
    const analysis::FunctionEntry& f = *(after - 1);
    // Between two functions, or in one whose end is not known, the name stays empty.
    if (f.HasEnd() && static_cast<std::int32_t>(line) - 1 <= f.endLine) function = f.name;
  }
  std::string text = LineStatusText(line, static_cast<int>(ed.DotColumn()), function, (doc.flags & kDocModified) != 0);
  // Sent and not posted, because the pointer refers to a local string that must outlive the
  // handling.
  if (app.outputWindow) SendMessageA(app.outputWindow, kMsgOutputStatus, 0, reinterpret_cast<LPARAM>(text.c_str()));
  UpdateDocumentTitle(reinterpret_cast<HWND>(ed.view().window));
}

// Goes one of three ways: a path containing .EXE leads to the execute dialog, a document already
// shown has its window activated, and anything else gets a new MDI child. Null comes back for
// empty text, for the execute way and when the window cannot be created, so null is not always a
// failure.
HWND OpenDocument(const std::string& text) {
  AppRecord& app = App();
  Editor& ed = TheEditor();
  std::string path = PathOfText(text);
  if (path.empty()) return nullptr;
  // The word is matched in any case and is not turned into a full path; further down it also skips
  // the reading of a file.
  bool untitled = !lstrcmpiA(path.c_str(), "untitled");
  if (untitled) path = "untitled";
  else path = FullPath(path);
  bool wasMaximised = false;
  if (app.mdiClient) {
    BOOL maxed = FALSE;
    // The state must be taken before the new child exists, as the question is about the child
    // active now. The new window is maximised later if that one was.
    SendMessageA(app.mdiClient, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maxed));
    wasMaximised = maxed != FALSE;
  }
  if (UpperCase(path).find(".EXE") != std::string::npos) {
    if (app.aboutBox) {
      DestroyWindow(app.aboutBox);
      app.aboutBox = nullptr;
    }
    ExecuteRequest request;
    request.program = path;
    request.arguments = app.debuggeeArguments;
    // The directory is all before the last backslash, or empty if there is none: c:\bin\app.exe
    // gives c:\bin and the title "Debug app.exe".
    request.directory = path.substr(0, path.find_last_of('\\') == std::string::npos ? 0 : path.find_last_of('\\'));
    request.title = "Debug " + LowerCase(path.substr(path.find_last_of('\\') + 1));
    if (ShowExecuteDialog(request)) {
      // The confirmed arguments are kept to fill the dialog the next time; a cancelled dialog
      // leaves the earlier ones.
      app.debuggeeArguments = request.arguments;
      if (TheDebuggerHooks().debugProgram)
        TheDebuggerHooks().debugProgram(request.program, request.arguments, request.directory);
      else
        app.prompt->ShowInfo("The debugger is not available yet in this version of Vexal: " + LowerCase(path) +
                             " was not started.");
    }
    return nullptr;
  }
  // Already shown: bring its window forward.
  if (Document* doc = ed.FindDocument(path, false)) {
    // A document can be loaded without having a window. The loop then finds nothing and a window
    // is made for it below.
    for (const auto& v : ed.views()) {
      if (&v->document() == doc && v->window) {
        SendMessageA(app.mdiClient, WM_MDIACTIVATE, v->window, 0);
        return reinterpret_cast<HWND>(v->window);
      }
    }
  }
  // While this is set, activating the frame does not start the check for external changes. Each
  // way out from here on has to clear it, or the checks would stay off.
  app.suppressCheck = true;
  std::string title = DocumentTitle(path, CurrentDirectory(), false);
  HWND window = CreateWindowExA(WS_EX_MDICHILD | WS_EX_CLIENTEDGE | WS_EX_WINDOWEDGE, "clMDIDocument", title.c_str(),
                                WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VSCROLL, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, app.mdiClient, nullptr, app.instance, nullptr);
  if (!window) {
    app.suppressCheck = false;
    return nullptr;
  }
  HDC dc = GetDC(window);
  // Both sizes come from the editor font, not the one the device context starts with, and must be
  // known before ComputeRowsAndColumns divides by them. The old font goes back in before the
  // context is released.
  HFONT old = static_cast<HFONT>(SelectObject(dc, app.editorFont));
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  app.charWidth = std::max<int>(1, tm.tmAveCharWidth);
  app.lineHeight = std::max<int>(1, tm.tmHeight + tm.tmExternalLeading);
  SelectObject(dc, old);
  ReleaseDC(window, dc);

  Document* doc = ed.FindDocument(path, true);
  EditView& view = ed.NewView(*doc);
  // ViewOfWindow recognises the view by this handle, so it has to be set before
  // ComputeRowsAndColumns can store the rows in the view.
  view.window = reinterpret_cast<std::uintptr_t>(window);
  ed.MakeViewCurrent(view);
  if (wasMaximised) ShowWindow(window, SW_SHOWMAXIMIZED);
  if (!untitled) ed.ReadFile(*doc, path);
  app.suppressCheck = false;
  ComputeRowsAndColumns(window);
  view.redraw |= kRedrawAll;
  InvalidateRect(window, nullptr, TRUE);
  UpdateFrameTitle();
  PostMessageA(window, kMsgCommand, 0, 0);
  SendMessageA(app.mdiClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(window), 0);
  // The files bar takes the editor's current document, so the new view must have been made current
  // by now.
  FilesBarAppendCurrent();
  SetFocus(window);
  UpdateLineStatus();
  return window;
}

// True means that closing may go on: the document was saved, or the user chose No, which leaves it
// marked as modified. Cancel and a failed save give false.
bool AskSaveDocument() {
  AppRecord& app = App();
  Editor& ed = TheEditor();
  Document& doc = ed.document();
  std::string text = FormatMessageText(1209, LowerCase(doc.name()));
  switch (app.prompt->Ask(text, Buttons::YesNoCancel)) {
    case Answer::Yes:
      // The new document typed into "untitled" has no file yet: Save asks for its name.
      if (&doc == &ed.scratch()) {
        // The command's result is not used; the modified flag tells whether the text was saved. If
        // it is still set, closing stops.
        DispatchCommand(app.frame, IDM_FILE_SAVE, 0);
        return !(doc.flags & kDocModified);
      }
      if (!ed.SaveDocument(doc)) return false;
      doc.flags &= ~kDocModified;
      return true;
    case Answer::No:
      return true;
    default:
      return false;
  }
}

// Asks once for all modified documents instead of once for each, and closes nothing itself. True
// lets the caller go on, false keeps the program open.
bool QueryCloseAll() {
  // The windows that must agree first: the resource editor's.
  if (!ResourceEditorAgreesToClose()) return false;
  Editor& ed = TheEditor();
  std::vector<Document*> modified;
  // The scratch document is listed only when more than one view shows it, even if the editor would
  // offer to save it.
  for (const auto& d : ed.documents())
    if (ed.OffersSaving(*d) && (d.get() != &ed.scratch() || d->viewCount > 1)) modified.push_back(d.get());
  if (modified.empty()) return true;
  std::vector<std::string> names;
  for (Document* d : modified) names.push_back(LowerCase(d->name()));
  ModifiedFilesChoice choice = ShowModifiedFilesDialog(names);
  if (choice == ModifiedFilesChoice::Cancel) return false;
  // Forget goes on without saving, and the documents keep their modified flags.
  if (choice == ModifiedFilesChoice::Forget) return true;
  // Saving switches the current view, so each way out below puts this one back.
  EditView* previous = &ed.view();
  for (Document* d : modified) {
    // Save through a view of the document so the current document is the one saved.
    EditView* shown = nullptr;
    for (const auto& v : ed.views())
      if (&v->document() == d) shown = v.get();
    if (shown) ed.MakeViewCurrent(*shown);
    if (d == &ed.scratch()) {
      DispatchCommand(App().frame, IDM_FILE_SAVE, 0);
      if (d->flags & kDocModified) {
        ed.MakeViewCurrent(*previous);
        return false;
      }
      continue;
    }
    // The first failure stops the loop. Documents saved before it stay saved, and the rest are not
    // tried.
    if (!ed.SaveDocument(*d)) {
      ed.MakeViewCurrent(*previous);
      return false;
    }
  }
  ed.MakeViewCurrent(*previous);
  return true;
}

}  // namespace vexal
