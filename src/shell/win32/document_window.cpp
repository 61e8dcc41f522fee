// The editor document window ("clMDIDocument"): its lifecycle (creation, activation, the close
// question, the end of the session) and, until the full view and input take over, a plain
// painter and plain typing so that a document can be read, scrolled and changed.
#include <windows.h>

#include <algorithm>
#include <string>

#include "editor/input/bookmarks.h"
#include "editor/text/editor.h"
#include "editor/undo/undo_log.h"
#include "editor/view/win32/view_window.h"
#include "shell/core/window_titles.h"
#include "shell/win32/app_record.h"
#include "shell/win32/document_input.h"
#include "shell/win32/files_bar.h"
#include "shell/win32/shell.h"
#include "shell/win32/window_classes.h"

namespace vexal {

namespace {

void UpdateScrollBar(HWND window, EditView& view) {
  win32::UpdateDocumentScrollBar(window, TheEditor(), view);
}

void Paint(HWND window) {
  AppRecord& app = App();
  win32::ViewEnvironment env;
  env.tools = {app.editorFont, app.breakpointBitmap, app.currentLineBitmap};
  env.settings = app.settings.get();
  env.debugging = app.debugging;
  win32::PaintDocumentView(window, TheEditor(), ViewOfWindow(window), env);
}

// Keys and characters go to the editor's input handlers (document_input.cpp).
bool HandleChar(HWND window, WPARAM wp, LPARAM lp) { return InputChar(window, wp, lp); }

bool HandleKey(HWND window, UINT message, WPARAM wp, LPARAM lp) { return InputKeyDown(window, message, wp, lp); }

void Scroll(HWND window, int request, int thumb) {
  EditView* view = ViewOfWindow(window);
  if (!view || !MakeViewCurrent(window)) return;
  AppRecord& app = App();
  win32::ViewEnvironment env;
  env.tools = {app.editorFont, app.breakpointBitmap, app.currentLineBitmap};
  env.settings = app.settings.get();
  env.debugging = app.debugging;
  (void)thumb;  // the 32-bit position is read from the scroll bar
  win32::ScrollDocumentView(window, TheEditor(), *view, request, TheUndoLog(), env);
  UpdateLineStatus();
}

LRESULT OnClose(HWND window) {
  AppRecord& app = App();
  Editor& ed = TheEditor();
  EditView* view = ViewOfWindow(window);
  if (!view) return DefMDIChildProcA(window, WM_CLOSE, 0, 0);
  if (&ed.view() == &ed.hiddenView() || IsIconic(window)) MakeViewCurrent(window);
  MakeViewCurrent(window);
  Document& doc = view->document();
  if (ed.OffersSaving(doc)) {
    if (!AskSaveDocument()) return 0;
    if (&doc == &ed.scratch()) {
      // A new document the user chose not to keep: the next File > New starts empty.
      ed.ClearDocument(doc);
      doc.flags = kDocInternal;
    } else {
      doc.flags = 0;
    }
  }
  app.recentlyClosed.push_front(doc.name());
  if (app.recentlyClosed.size() > 10) app.recentlyClosed.pop_back();
  ed.MakeViewCurrent(ed.hiddenView());
  TheUndoLog().DropWindow(view->window);  // the window's undo records go with it
  view->window = 0;
  ed.DeleteView(*view);
  const Document* closed = &doc;
  if (doc.viewCount == 0 && &doc != &ed.scratch()) {
    TheBreakpoints().Forget(doc);  // the project keeps the lines its marks are on now
    ed.FreeDocument(doc);
  }
  if (app.activeDocumentWindow == window) app.activeDocumentWindow = nullptr;
  TellFilesBar(kMsgFilesBarRemove, closed);
  return DefMDIChildProcA(window, WM_CLOSE, 0, 0);
}

}  // namespace

LRESULT CALLBACK DocumentProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  AppRecord& app = App();
  switch (message) {
    case WM_PAINT:
      Paint(window);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_MDIACTIVATE:
      if (reinterpret_cast<HWND>(lp) == window) {
        MakeViewCurrent(window);
        app.activeDocumentWindow = window;
        if (EditView* v = ViewOfWindow(window)) {
          UpdateScrollBar(window, *v);
          TellFilesBar(kMsgFilesBarActivate, &v->document());
        }
        UpdateLineStatus();
      }
      break;
    case kMsgCommand:
      app.pendingActivation = false;
      return 0;
    case WM_SETFOCUS:
      if (MakeViewCurrent(window)) {
        ShowDocumentCaret(window);  // the width of the typing mode, not a bare line
        RefreshAfterInput(window);  // puts the caret at the dot
      } else {
        CreateCaret(window, nullptr, 2, app.lineHeight);
        ShowCaret(window);
      }
      break;
    case WM_KILLFOCUS:
      DestroyCaret();
      break;
    case WM_SIZE:
      if (!app.suppressCheck) {
        ComputeRowsAndColumns(window);
        if (EditView* v = ViewOfWindow(window)) UpdateScrollBar(window, *v);
        UpdateFrameTitle();
      }
      // A new size moves the right edge and the last whole row: what was drawn at the old ones
      // (the marks of lines reaching past the edge, a part row) must not stay behind.
      InvalidateRect(window, nullptr, FALSE);
      break;
    case WM_VSCROLL:
      Scroll(window, LOWORD(wp), HIWORD(wp));
      return 0;
    case WM_MOUSEWHEEL: {
      int delta = GET_WHEEL_DELTA_WPARAM(wp);
      for (int i = 0; i < 3; ++i) Scroll(window, delta > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
      if (InputMouse(window, message, wp, lp)) return 0;
      break;
    case WM_CAPTURECHANGED:
      InputFocusLost(window);
      break;
    case WM_RBUTTONUP:
      DefMDIChildProcA(window, message, wp, lp);
      InputContextMenu(window, lp == -1 ? lp : [&] {
        POINT p{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
        ClientToScreen(window, &p);
        return static_cast<LPARAM>(MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
      }());
      return 0;
    case WM_TIMER:
      InputTimer(window, wp);
      return 0;
    case WM_CHAR:
      if (HandleChar(window, wp, lp)) return 0;
      break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (HandleKey(window, message, wp, lp)) return 0;
      break;
    case WM_KEYUP:
      if (InputKeyUp(window, wp, lp)) return 0;
      break;
    case WM_SYSKEYUP:
      if (InputSysKeyUp(window, wp, lp)) return 0;
      break;
    case WM_CLOSE:
      return OnClose(window);
    case WM_QUERYENDSESSION: {
      EditView* view = ViewOfWindow(window);
      if (!view) return 1;
      MakeViewCurrent(window);
      Document& doc = view->document();
      if (!TheEditor().OffersSaving(doc)) return 1;
      if (AskSaveDocument()) {
        doc.flags &= ~kDocInternal;
        return 1;
      }
      return 0;
    }
    default:
      break;
  }
  return DefMDIChildProcA(window, message, wp, lp);
}

}  // namespace vexal
