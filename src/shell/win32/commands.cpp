// The command dispatcher: the file and window commands the frame serves itself, the
// commands other processes send through the shared block, and a clear word for every
// command whose work is not part of the program yet.
#include <windows.h>
#include <commdlg.h>

#include <string>

#include "editor/text/editor.h"
#include "platform/prompt.h"
#include "shell/core/shared_text.h"
#include "shell/core/window_titles.h"
#include "shell/win32/app_record.h"
#include "shell/win32/dialogs.h"
#include "shell/win32/shell.h"

namespace vexal {

namespace {

std::string AskFileName(bool save, const char* title) {
  char name[MAX_PATH * 2] = {0};
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = App().frame;
  ofn.lpstrFilter = "C sources (*.c;*.h)\0*.c;*.h\0All files (*.*)\0*.*\0";
  ofn.lpstrFile = name;
  ofn.nMaxFile = sizeof name;
  ofn.lpstrTitle = title;
  ofn.Flags = OFN_HIDEREADONLY | (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
  BOOL ok = save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn);
  return ok ? std::string(name) : std::string();
}

bool HaveDocumentWindow() { return TheEditor().view().window != 0; }

void RefreshCurrentWindow() {
  Editor& ed = TheEditor();
  if (!ed.view().window) return;
  HWND w = reinterpret_cast<HWND>(ed.view().window);
  InvalidateRect(w, nullptr, FALSE);
  UpdateDocumentTitle(w);
  UpdateLineStatus();
}

LRESULT FromOtherProcess(HWND frame, int command) {
  AppRecord& app = App();
  std::string text = ReadSharedText(app.sharedView, kSharedBlockMapped);
  switch (command) {
    case 3501:
      if (!text.empty() && OpenDocument(text)) {
        HWND active = reinterpret_cast<HWND>(SendMessageA(app.mdiClient, WM_MDIGETACTIVE, 0, 0));
        if (active) SendMessageA(app.mdiClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(active), 0);
      }
      return 0;
    case 3502: {
      Editor& ed = TheEditor();
      PrototypeRequest p;
      if (!HaveDocumentWindow() || !ParsePrototype(text, p)) return 0;
      // Without a function index yet, look for a definition line "name (" that is not a prototype.
      Document& doc = ed.document();
      for (TextLine* l = doc.first(); !doc.IsHeader(l); l = l->next) {
        std::string_view v = l->View();
        size_t at = v.find(p.name);
        if (at == std::string_view::npos) continue;
        size_t after = at + p.name.size();
        while (after < v.size() && (v[after] == ' ' || v[after] == '\t')) ++after;
        bool starts = at == 0 || !(isalnum(static_cast<unsigned char>(v[at - 1])) || v[at - 1] == '_');
        if (starts && after < v.size() && v[after] == '(' && v.find(';') == std::string_view::npos) {
          ed.SetDot(l, 0);
          RefreshCurrentWindow();
          return 0;
        }
      }
      std::uint32_t line = ed.DotLineNumber();
      ed.SetDot(doc.header(), 0);
      ed.InsertText(p.line + "\n{\n}");
      ed.GoToLineColumn(line, 0);
      ed.MarkChanged(8);
      RefreshCurrentWindow();
      return 0;
    }
    case 3503: {
      RECT r;
      GetClientRect(frame, &r);
      return MAKELONG(r.right, r.bottom);
    }
    default:
      return 0;
  }
}

void NotYet(int command) {
  char text[160];
  wsprintfA(text, "Command %d is not available yet in this version of Vexal.", command);
  App().prompt->ShowInfo(text);
}

}  // namespace

LRESULT DispatchCommand(HWND frame, WPARAM wParam, LPARAM lParam) {
  AppRecord& app = App();
  Editor& ed = TheEditor();
  int command = LOWORD(wParam);
  if (command >= 3500 && command <= 3600) return FromOtherProcess(frame, command);
  switch (command) {
    case 1101:
      OpenDocument("untitled");
      return 0;
    case 1102: {
      std::string name = AskFileName(false, "Open");
      if (!name.empty()) OpenDocument("\"" + name + "\"");
      return 0;
    }
    case 1103:
      if (HaveDocumentWindow()) {
        if (!lstrcmpiA(ed.document().name().c_str(), "untitled")) return DispatchCommand(frame, 1104, 0);
        ed.SaveDocument(ed.document());
        RefreshCurrentWindow();
      }
      return 0;
    case 1104:
      if (HaveDocumentWindow()) {
        std::string name = AskFileName(true, "Save as");
        if (name.empty()) return 0;
        Document& doc = ed.document();
        if (ed.FindDocument(name, false) && ed.FindDocument(name, false) != &doc) {
          app.prompt->ShowError("The file " + LowerCase(name) + " is already open.");
          return 0;
        }
        doc.flags |= kDocModified;
        if (ed.WriteFile(doc, UpperCase(name))) {
          doc.Rename(UpperCase(name));
          doc.flags &= ~kDocModified;
        }
        RefreshCurrentWindow();
      }
      return 0;
    case 1139:
      if (HaveDocumentWindow()) {
        std::string name = AskFileName(false, "Insert a file");
        if (!name.empty()) ed.InsertFile(name);
        RefreshCurrentWindow();
      }
      return 0;
    case 1151:
      if (HaveDocumentWindow()) {
        ed.Reload();
        RefreshCurrentWindow();
      }
      return 0;
    case 1167: {
      EditView* previous = &ed.view();
      for (const auto& v : ed.views()) {
        Document& d = v->document();
        if (!v->window || !(d.flags & kDocModified) || (d.flags & kDocInternal)) continue;
        ed.MakeViewCurrent(*v);
        ed.SaveDocument(d);
        UpdateDocumentTitle(reinterpret_cast<HWND>(v->window));
      }
      ed.MakeViewCurrent(*previous);
      return 0;
    }
    case 1109:
      if (HaveDocumentWindow()) SendMessageA(reinterpret_cast<HWND>(ed.view().window), WM_CLOSE, 0, 0);
      return 0;
    case 1131:
      SendMessageA(app.mdiClient, WM_MDICASCADE, 0, 0);
      return 0;
    case 1132:
      SendMessageA(app.mdiClient, WM_MDITILE, MDITILE_HORIZONTAL, 0);
      return 0;
    case 1133:
      SendMessageA(app.mdiClient, WM_MDIICONARRANGE, 0, 0);
      return 0;
    case 1107:
      if (!app.aboutBox) app.aboutBox = ShowAboutBox(frame);
      return 0;
    default:
      break;
  }
  if (command >= 1100 && command <= 1312 && command != 1128) {
    NotYet(command);
    return 0;
  }
  return DefFrameProcA(frame, app.mdiClient, WM_COMMAND, wParam, lParam);
}

}  // namespace vexal
