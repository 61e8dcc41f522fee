// What the frame does when the debugger reports: show a source file, mark the execution
// point, drop a breakpoint mark.
#include <windows.h>

#include <string>

#include "editor/text/editor.h"
#include "shell/core/window_titles.h"
#include "base/message_table.h"
#include "shell/win32/app_record.h"
#include "shell/win32/debugger_messages.h"
#include "shell/win32/input_dialog.h"
#include "shell/win32/shell.h"

namespace vexal {

namespace {

bool FileExists(const std::string& path) {
  DWORD a = GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// Address of the line marked last, kept for comparison only: ShowExecutionPoint dereferences it
// after finding the same address in a live document, since the line may have been deleted in the
// meantime.
TextLine* g_executionLine = nullptr;
Document* g_executionDocument = nullptr;

}  // namespace

DebuggerHooks& TheDebuggerHooks() {
  static DebuggerHooks hooks;
  return hooks;
}

HWND ShowSourceForDebugger(const std::string& fileName) {
  AppRecord& app = App();
  std::string name = UpperCase(fileName);
  if (name.empty()) return nullptr;
  if (!FileExists(name)) {
    // Only the file name is kept and the user supplies its folder. For "C:\SRC\MAIN.C" this gives
    // "MAIN.C"; a name without a separator stays whole, because npos + 1 wraps to 0.
    std::string bare = name.substr(name.find_last_of("\\/") + 1);
    auto folder = AskText(app.frame, "vexal", FormatMessageText(4528, bare));
    if (!folder) return nullptr;
    std::string dir = UpperCase(*folder);
    SetCurrentDirectoryA(dir.c_str());
    name = dir + "\\" + bare;
    if (!FileExists(name)) return nullptr;
  }
  HWND window = OpenDocument(name);
  if (!window) return nullptr;
  // Set only once a window exists, so a cancelled question or a failed open leaves the debugging
  // state as it was.
  app.debugging = true;
  SendMessageA(app.mdiClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(window), 0);
  return window;
}

void ShowExecutionPoint(std::uint32_t line) {
  Editor& ed = TheEditor();
  if (!ed.view().window) return;
  Document& doc = ed.document();
  if (line == 0 || line > doc.lineCount()) return;
  if (ed.DotLineNumber() != line) ed.GoToLineColumn(line, 0);
  // Only a line still in the document it was marked in may be touched.
  if (g_executionDocument) {
    for (const auto& d : ed.documents()) {
      // Addresses are compared before anything is dereferenced; a document that was freed matches
      // none of the open ones and is skipped.
      if (d.get() != g_executionDocument) continue;
      for (TextLine* l = d->first(); !d->IsHeader(l); l = l->next) {
        if (l == g_executionLine) {
          l->flags &= ~kLineExecution;
          // The redraw flag goes with the cleared mark so that the old line is painted again
          // without it.
          l->flags |= kLineRedraw;
        }
      }
    }
  }
  TextLine* target = doc.LineAt(line);
  target->flags |= kLineExecution | kLineRedraw;
  g_executionLine = target;
  g_executionDocument = &doc;
  InvalidateCurrentView();
}

// Clears the mark in the current view's document only; a line number of 0 or past the end is
// ignored, because LineAt needs an existing line.
void BreakpointRemoved(std::uint32_t line) {
  Editor& ed = TheEditor();
  if (!ed.view().window) return;
  Document& doc = ed.document();
  if (line == 0 || line > doc.lineCount()) return;
  TextLine* l = doc.LineAt(line);
  l->flags &= ~kLineBreakpoint;
  l->flags |= kLineRedraw;
  InvalidateCurrentView();
}

}  // namespace vexal
