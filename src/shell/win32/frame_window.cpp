// The MDI frame ("clMDIFrame"): its client, the output window docked at the bottom, the
// private messages other parts send it, the clipboard exchange on activation and the end.
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "editor/text/editor.h"
#include "editor/win32/clipboard.h"
#include "shell/core/shared_text.h"
#include "platform/prompt.h"
#include "shell/win32/app_record.h"
#include "shell/win32/debugger_messages.h"
#include "shell/win32/menus.h"
#include "shell/win32/shell.h"
#include "shell/win32/window_classes.h"

namespace vexal {

namespace {

// The output window keeps its height and takes the bottom edge, and the MDI client gets what
// remains above. In a client area 600 high, an output window of 150 starts at 450 and leaves 450
// for the documents.
void Layout(HWND frame) {
  AppRecord& app = App();
  RECT client;
  GetClientRect(frame, &client);
  int outputHeight = app.outputHeight > 0 ? app.outputHeight : 0;
  if (app.outputWindow) {
    RECT r;
    GetWindowRect(app.outputWindow, &r);
    int h = r.bottom - r.top;
    if (h > 0) outputHeight = h;
    // In a frame lower than the output window, the MDI client shrinks to a height of zero, never
    // below.
    if (outputHeight > client.bottom) outputHeight = client.bottom;
    MoveWindow(app.outputWindow, 0, client.bottom - outputHeight, client.right, outputHeight, TRUE);
  }
  if (app.mdiClient) MoveWindow(app.mdiClient, 0, 0, client.right, client.bottom - outputHeight, TRUE);
}

// GetParent gives the owner for a popup window, so dialogs owned by the frame count as its own.
// Null, which is what comes when another program was active, gives false.
bool IsOwnWindow(HWND w) {
  while (w) {
    if (w == App().frame) return true;
    w = GetParent(w);
  }
  return false;
}

}  // namespace

// A case that breaks passes its message on to DefFrameProcA, which MDI needs for its own work; a
// case that returns ends the handling there.
LRESULT CALLBACK FrameProc(HWND frame, UINT message, WPARAM wp, LPARAM lp) {
  AppRecord& app = App();
  switch (message) {
    case WM_CREATE: {
      CLIENTCREATESTRUCT ccs{};
      ccs.hWindowMenu = app.windowMenu;
      ccs.idFirstChild = 1350;
      // Created without a size. The layout message posted below gives it one once the creation of
      // the frame is over.
      app.mdiClient = CreateWindowExA(WS_EX_CLIENTEDGE | WS_EX_WINDOWEDGE, "mdiclient", nullptr,
                                      WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_VSCROLL | WS_HSCROLL,
                                      0, 0, 0, 0, frame, nullptr, app.instance, &ccs);
      PostMessageA(frame, kMsgLayout, 0, 0);
      DragAcceptFiles(frame, TRUE);
      return 0;
    }
    case WM_SIZE:
    case WM_MOVE:
    case kMsgLayout:
      // Minimised and maximised states are skipped, so the record keeps the frame's normal
      // placement.
      if (!IsIconic(frame) && !IsZoomed(frame)) GetWindowRect(frame, &app.restoredFrameRect);
      Layout(frame);
      return message == kMsgLayout ? 1 : 0;
    case WM_GETMINMAXINFO: {
      auto* mmi = reinterpret_cast<MINMAXINFO*>(lp);
      // Thirty average characters in both directions, so 240 pixels when a character is 8 wide.
      mmi->ptMinTrackSize.x = mmi->ptMinTrackSize.y = 30 * app.charWidth;
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_ACTIVATE:
      // Only an activation from outside asks for the check: closing one of the program's own
      // dialogs does not, nor does anything while a document is being opened. The message is
      // posted so that the activation can finish first.
      if (LOWORD(wp) != WA_INACTIVE && !app.suppressCheck && !IsOwnWindow(reinterpret_cast<HWND>(lp))) {
        PostMessageA(frame, kMsgCheckChanges, 0, 0);
        app.pendingActivation = true;
      }
      if (LOWORD(wp) != WA_INACTIVE) {
        app.activeAccelerators = app.accelerators;
        app.activeAcceleratorWindow = frame;
      }
      break;
    case WM_ACTIVATEAPP: {
      // The default handling comes first, then the clipboard exchange: in when the program becomes
      // active, out when it loses that state.
      LRESULT r = DefFrameProcA(frame, app.mdiClient, message, wp, lp);
      if (wp) win32::CopyKillBufferIn(TheEditor(), frame);
      else win32::CopyKillBufferOut(TheEditor(), frame);
      return r;
    }
    case kMsgCheckChanges:
      if (app.pendingActivation) {
        // Cleared before the check, so several posted messages lead to one check, and an
        // activation during it can ask for another.
        app.pendingActivation = false;
        TheEditor().CheckExternalChanges();
      }
      return 0;
    case WM_DROPFILES: {
      HDROP drop = reinterpret_cast<HDROP>(wp);
      UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
      // Runs from the last file to the first. The test comes before the decrement, so a count of 3
      // gives 2, 1, 0 and an unsigned index still ends properly.
      for (UINT i = count; i-- > 0;) {
        UINT n = DragQueryFileA(drop, i, nullptr, 0);
        // One character more for the terminating zero, which the resize takes off again.
        std::string name(n + 1, '\0');
        DragQueryFileA(drop, i, name.data(), n + 1);
        name.resize(n);
        // The quotes make PathOfText take the name exactly as it is, blanks included.
        OpenDocument("\"" + name + "\"");
      }
      DragFinish(drop);
      return 0;
    }
    case WM_INITMENU:
      OnInitMenu(reinterpret_cast<HMENU>(wp));
      return 0;
    case WM_MENUSELECT:
      OnMenuSelect(wp, lp);
      return 0;
    case WM_MENUCHAR:
      if (HIWORD(wp) & MF_POPUP) break;  // inside an open menu: the system's own search
      return OnMenuChar(wp, lp);
    case WM_COMMAND:
      if (LOWORD(wp) == 1128) {
        // The end goes one way only, so the closing checks ask their questions once.
        PostMessageA(frame, WM_CLOSE, 0, 0);
        return 0;
      }
      return DispatchCommand(frame, wp, lp);
    case kMsgCommand:
      return DispatchCommand(frame, wp, lp);
    case WM_NCCALCSIZE:
      if (!IsIconic(frame) && !IsZoomed(frame) && !wp) {
        // With wp zero, lp points to a plain rectangle that still holds the proposed window
        // position. It is copied before the default handling turns it into the client area.
        app.restoredFrameRect = *reinterpret_cast<RECT*>(lp);
      }
      break;
    case WM_CLOSE:
      // Returning 0 keeps the frame open; after agreement the default handling destroys it.
      if (!RunClosingChecks(frame)) return 0;
      break;
    case WM_QUERYENDSESSION:
      // The end of the Windows session asks the same questions, and 0 refuses it.
      return RunClosingChecks(frame) ? 1 : 0;
    case WM_DESTROY:
      app.mdiClient = nullptr;
      app.documentBackground.reset();
      PostQuitMessage(0);
      return 0;
    case kMsgCurrentLine:
      return static_cast<LRESULT>(TheEditor().DotLineNumber());
    case kMsgDebugEnded:
      app.debugging = false;
      if (app.outputWindow) SendMessageA(app.outputWindow, kMsgOutputDebugEnded, 0, 0);
      InvalidateCurrentView();
      return 1;
    case kMsgShowSource:
      return reinterpret_cast<LRESULT>(lp ? ShowSourceForDebugger(reinterpret_cast<const char*>(lp)) : nullptr);
    case kMsgExecutionPoint:
      ShowExecutionPoint(static_cast<std::uint32_t>(wp));
      return 1;
    case kMsgBreakpointRemoved:
      BreakpointRemoved(static_cast<std::uint32_t>(wp));
      return 1;
    case kMsgModulesMenu: {
      app.moduleMenuParameter = wp;
      if (TheDebuggerHooks().modulesMenu) return reinterpret_cast<LRESULT>(TheDebuggerHooks().modulesMenu());
      // The menu is loaded at the first request and the same handle is given out afterwards; a
      // debugger hook takes precedence.
      static HMENU modules = LoadMenuA(app.instance, "Modules");
      return reinterpret_cast<LRESULT>(modules);
    }
    case kMsgRestoreBreakpoints:
      if (TheDebuggerHooks().restoreBreakpoints) TheDebuggerHooks().restoreBreakpoints();
      return 1;
    case kMsgToolKey:
      if (app.activeDocumentWindow) SendMessageA(app.activeDocumentWindow, WM_KEYDOWN, wp, lp);
      return 1;
    case kMsgBuildProgress:
      return 0;  // forwarded only while a build runs; none runs yet
    case kMsgBuildState:
      return 0;
    case kMsgAttach:
      if (TheDebuggerHooks().attach) TheDebuggerHooks().attach(static_cast<unsigned long>(wp), true);
      else app.prompt->ShowInfo("Attaching the debugger to a process is not available yet.");
      return 0;
    default:
      // The other messages of the debugger's range are answered with 1 and do not reach the
      // default handling.
      if (message >= kMsgShowSource && message <= kMsgDebuggerLast) return 1;
      break;
  }
  return DefFrameProcA(frame, app.mdiClient, message, wp, lp);
}

LRESULT CALLBACK PopupProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  return DefWindowProcA(window, message, wp, lp);
}

}  // namespace vexal
