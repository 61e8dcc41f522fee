// The command dispatcher: the debugger's function keys, the resource editor's commands, the
// no-document filter, the handler table (each command to its owning part, with a clear word
// for the parts not in this version yet), the commands handled in place and the ranges
// (commands from other processes, user tools, recent files).
#include <windows.h>
#include <commdlg.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <string>
#include <vector>

#include "editor/input/bookmarks.h"
#include "editor/input/completion.h"
#include "editor/input/editor_input.h"
#include "editor/input/words.h"
#include "editor/undo/undo_log.h"
#include "editor/view/win32/view_window.h"
#include "editor/win32/clipboard.h"
#include "resedit/win32/resource_editor.h"
#include "shell/commands/command_keys.h"
#include "shell/commands/command_owners.h"
#include "shell/commands/recent_files.h"
#include "shell/messages/message_table.h"
#include "shell/win32/command_keys_win32.h"
#include "shell/win32/document_input.h"
#include "shell/win32/input_dialog.h"
#include "shell/win32/menus.h"
#include "shell/win32/scanner_link.h"
#include "shell/win32/shell_settings.h"
#include "shell/win32/user_tools_win32.h"
#include "shell/win32/window_commands.h"
#include "utils/win32/compare_window.h"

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
    case 3510: {
      // Another process asks for the visual comparison of "FILE1|FILE2".
      const size_t bar = text.find('|');
      if (bar != std::string::npos) StartVisualComparison(text.substr(0, bar), text.substr(bar + 1), false, false);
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

void NotYet(int command) { App().prompt->ShowInfo(NotAvailableText(command)); }

HWND CurrentWindow() { return reinterpret_cast<HWND>(TheEditor().view().window); }

void Refresh() {
  if (HWND w = CurrentWindow()) RefreshAfterInput(w);
}

void RecordCommand(int command, LPARAM lParam) {
  TheUndoLog().SetMessage({TheEditor().view().window, WM_COMMAND, static_cast<std::uint32_t>(command),
                           static_cast<std::uint32_t>(lParam)});
  TheUndoLog().RememberAndRecord(TheEditor());
}

void ShowErrorText(const std::string& text) { App().prompt->ShowError(text); }

void SaveAs() {
  AppRecord& app = App();
  Editor& ed = TheEditor();
  std::string name = AskFileName(true, "Save as");
  if (name.empty()) return;
  Document& doc = ed.document();
  Document* other = ed.FindDocument(name, false);
  if (other && other != &doc) {
    MessageBoxA(app.frame, GetMessageText(4000).c_str(), GetMessageText(406).c_str(), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  doc.flags |= kDocModified;
  doc.flags &= ~kDocInternal;
  if (ed.WriteFile(doc, UpperCase(name))) {
    doc.Rename(UpperCase(name));
    doc.flags &= ~kDocModified;
  }
  RefreshCurrentWindow();
  UpdateFrameTitle();
}

void GoToBookmark(const Bookmarks::Mark* mark) {
  if (!mark || !mark->line->IsSet()) return;
  Editor& ed = TheEditor();
  if (mark->view && mark->view->window && mark->view != &ed.view()) {
    HWND w = reinterpret_cast<HWND>(mark->view->window);
    SendMessageA(App().mdiClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(w), 0);
    MakeViewCurrent(w);
  }
  if (ed.view().document().IsHeader(mark->line->line())) return;
  if (mark->line->document() != &ed.document()) return;
  ed.SetDot(mark->line->line(), 0);
  ed.view().redraw |= kRedrawDotMoved | kRedrawAll;
  Refresh();
}

// The bookmarks as a menu at the caret; the chosen one, or null.
const Bookmarks::Mark* ChooseBookmark() {
  std::vector<const Bookmarks::Mark*> marks = TheBookmarks().List();
  if (marks.empty()) return nullptr;
  HMENU menu = CreatePopupMenu();
  for (std::size_t i = 0; i < marks.size() && i < 40; ++i) {
    const Bookmarks::Mark* m = marks[i];
    Document* doc = m->line->document();
    std::string text = std::to_string(doc->LineNumberOf(m->line->line())) + ": " +
                       std::string(m->line->line()->View().substr(0, 60));
    AppendMenuA(menu, MF_STRING, i + 1, text.c_str());
  }
  POINT p{};
  GetCaretPos(&p);
  if (HWND w = CurrentWindow()) ClientToScreen(w, &p);
  const int chosen = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTALIGN, p.x, p.y, 0, App().frame, nullptr);
  DestroyMenu(menu);
  return chosen > 0 ? marks[static_cast<std::size_t>(chosen - 1)] : nullptr;
}

void Complete() {
  Editor& ed = TheEditor();
  const std::string word = WordBeforeDot(ed);
  std::vector<std::string> names = CompletionCandidates(ed, word);
  if (names.empty()) {
    MessageBeep(MB_ICONEXCLAMATION);
    return;
  }
  std::string chosen = names.front();
  if (names.size() > 1) {
    HMENU menu = CreatePopupMenu();
    for (std::size_t i = 0; i < names.size() && i < 24; ++i) AppendMenuA(menu, MF_STRING, i + 1, names[i].c_str());
    POINT p{};
    GetCaretPos(&p);
    if (HWND w = CurrentWindow()) ClientToScreen(w, &p);
    const int pick = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTALIGN, p.x, p.y, 0, App().frame, nullptr);
    DestroyMenu(menu);
    if (pick <= 0) return;
    chosen = names[static_cast<std::size_t>(pick - 1)];
  }
  TheUndoLog().RememberPosition(ed);
  const std::string inserted = CompleteWord(ed, chosen);
  if (!inserted.empty()) TheUndoLog().RecordCompletion(ed, inserted);
  Refresh();
}

void ShowVersion() {
  char path[MAX_PATH * 2] = {0};
  GetModuleFileNameA(nullptr, path, sizeof path);
  std::string when = "<not known>";
  HANDLE f = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (f != INVALID_HANDLE_VALUE) {
    unsigned char header[140] = {0};
    DWORD got = 0;
    if (ReadFile(f, header, sizeof header, &got, nullptr) && got >= 140) {
      const std::time_t stamp = static_cast<std::time_t>(header[136] | header[137] << 8 | header[138] << 16 |
                                                         static_cast<std::uint32_t>(header[139]) << 24);
      if (const char* text = std::ctime(&stamp)) when = text;
      if (!when.empty() && when.back() == '\n') when.pop_back();
    }
    CloseHandle(f);
  }
  App().prompt->ShowInfo("Vexal " + GetMessageText(4233) + "\nCompiled " + when);
}

void Statistics() {
  Editor& ed = TheEditor();
  std::string text;
  long files = 0, lines = 0, bytes = 0;
  for (const auto& d : ed.documents()) {
    if (d->flags & kDocInternal) continue;
    long size = 0;
    for (const TextLine* l = d->first(); !d->IsHeader(l); l = l->next) size += static_cast<long>(l->length) + 2;
    char line[400];
    std::snprintf(line, sizeof line, "%s%c %5u %ld\n", LowerCase(d->name()).c_str(), (d->flags & kDocModified) ? '*' : ' ',
                  d->lineCount(), size);
    text += line;
    ++files;
    lines += d->lineCount();
    bytes += size;
  }
  char total[120];
  std::snprintf(total, sizeof total, "\n%ld files, %ld lines, %ld bytes", files, lines, bytes);
  App().prompt->ShowInfo(text + total);
}

void WinHelpWord(const std::string& file, UINT how) {
  Editor& ed = TheEditor();
  if (how == HELP_KEY) {
    auto w = WordAtDot(ed);
    if (!w || file.empty()) return;
    std::string word = WordText(*ed.view().dot.line(), *w);
    WinHelpA(App().frame, file.c_str(), HELP_KEY, reinterpret_cast<ULONG_PTR>(word.c_str()));
  } else {
    WinHelpA(App().frame, file.c_str(), how, 0);
  }
  App().helpOpened = true;
}

void CopyToFile() {
  Editor& ed = TheEditor();
  if (ed.killBuffer().Empty()) {
    if (App().outputWindow)
      SendMessageA(App().outputWindow, kMsgOutputStatus, 0, reinterpret_cast<LPARAM>(GetMessageText(4566).c_str()));
    return;
  }
  std::string name = AskFileName(true, "Copy to file");
  if (name.empty()) return;
  const std::string bytes = KillBufferToClipboardText(ed.killBuffer().bytes());
  HANDLE f = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD put = 0;
  const bool ok = f != INVALID_HANDLE_VALUE && WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr) &&
                  put == bytes.size();
  if (f != INVALID_HANDLE_VALUE) CloseHandle(f);
  if (!ok) App().prompt->ShowError(FormatMessageText(1154, name));
}

// The commands of the editor's input (Part of the handler table and those handled in place).
bool InputCommand(int command, LPARAM lParam) {
  Editor& ed = TheEditor();
  EditorInput& input = TheInput();
  switch (command) {
    case 1115: case 1153: case 1154: case 1155: case 1163: case 1164: case 1165: case 1166: case 1170: case 1171:
    case 1172: case 1188: case 1189: case 1190: case 1191: case 1199: case 1207: case 1208: case 1211: case 1212:
    case 1121: case 1122: case 1272:
      input.Command(command);
      if (command == 1189 || command == 1190) InvalidateRect(CurrentWindow(), nullptr, FALSE);
      Refresh();
      return true;
    case 1123: {
      auto typed = AskText(App().frame, "Goto a line number", "Line number:");
      if (!typed) return true;
      const long n = std::atol(typed->c_str());
      if (n <= 0) return true;
      RecordCommand(1123, lParam);
      input.GoToLine(static_cast<std::uint32_t>(n));
      Refresh();
      return true;
    }
    case 1186:
      if (lParam > 0) {
        RecordCommand(1123, lParam);
        input.GoToLine(static_cast<std::uint32_t>(lParam));
        Refresh();
      }
      return true;
    case 1142:
      TheBookmarks().Set(ed);
      for (int c : {1143, 1144, 1145, 1173}) EnableMenuItem(App().mainMenu, c, MF_BYCOMMAND | MF_ENABLED);
      return true;
    case 1143:
      if (TheBookmarks().Empty()) return true;
      input.DropSelection();
      GoToBookmark(ChooseBookmark());
      return true;
    case 1144:
      if (const Bookmarks::Mark* m = TheBookmarks().Next()) GoToBookmark(m);
      return true;
    case 1145:
      if (const Bookmarks::Mark* m = ChooseBookmark()) TheBookmarks().Remove(m);
      return true;
    case 1273:
      TheBreakpoints().Toggle(ed);
      InvalidateRect(CurrentWindow(), nullptr, FALSE);
      return true;
    case 1280:
      Complete();
      return true;
    case 1209:
    case 1210: {
      // Only a document with a function index; nothing happens when there is no such function.
      Document& doc = ed.document();
      const std::uint32_t line = ed.DotLineNumber();
      auto target = command == 1209 ? Scanner().NextFunctionLine(doc, line) : Scanner().PreviousFunctionLine(doc, line);
      if (!target) return true;
      RecordCommand(command, lParam);
      input.DropSelection();
      ed.GoToLineColumn(*target, 0);
      Refresh();
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

LRESULT DispatchCommand(HWND frame, WPARAM wParam, LPARAM lParam) {
  AppRecord& app = App();
  Editor& ed = TheEditor();
  int command = LOWORD(wParam);
  NoteCommandRun();
  // 1. While debugging, 1000 to 1012 stand for the function keys.
  if (app.debugging && command >= 1000 && command <= 1012)
    if (int c = DebuggerKeyCommand(VK_F1 + command - 1000)) command = c;
  // 2. The resource editor's own commands go to its window while it is active.
  HWND active = app.mdiClient ? reinterpret_cast<HWND>(SendMessageA(app.mdiClient, WM_MDIGETACTIVE, 0, 0)) : nullptr;
  LRESULT answer = 0;
  if (ForwardToResourceEditor(active, command, wParam, lParam, answer)) return answer;
  // 3. The message, for undo.
  SetUndoMessage(active, WM_COMMAND, static_cast<WPARAM>(command), lParam);
  // 4. Without a document only the commands marked for it run.
  const bool document = HaveDocumentWindow();
  if (!document && command != 1117 && InCommandKeyTable(command) && !MayRunWithoutDocument(command)) return 0;
  if (command >= 3500 && command <= 3600) return FromOtherProcess(frame, command);
  switch (command) {
    case 1161:
      ShowDifferencesDialog(frame);
      return 0;
    case 1101:
      OpenDocument("untitled");
      return 0;
    case 1102: {
      std::string name = AskFileName(false, "Open");
      if (!name.empty()) OpenDocument("\"" + name + "\"");
      return 0;
    }
    case 1103:
      if (document) {
        if (!lstrcmpiA(ed.document().name().c_str(), "untitled")) return DispatchCommand(frame, 1104, 0);
        ed.SaveDocument(ed.document());
        RefreshCurrentWindow();
      }
      return 0;
    case 1104:
      if (document) SaveAs();
      return 0;
    case 1139:
      if (document) {
        std::string name = AskFileName(false, "Insert a file");
        if (!name.empty()) ed.InsertFile(name);
        RefreshCurrentWindow();
      }
      return 0;
    case 1151:
      if (document) {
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
    case 1106:
    case 1128:
      PostMessageA(frame, WM_CLOSE, 0, 0);
      return 0;
    case 1107:
      if (!app.aboutBox) app.aboutBox = ShowAboutBox(frame);
      return 0;
    case 1109:
      if (document) PostMessageA(CurrentWindow(), WM_CLOSE, 0, 0);
      return 0;
    case 1110:
      if (document) {
        TheUndoLog().activateWindow = [](std::uintptr_t w) {
          HWND window = reinterpret_cast<HWND>(w);
          if (!IsWindow(window)) return false;
          SendMessageA(App().mdiClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(window), 0);
          return MakeViewCurrent(window);
        };
        TheUndoLog().Undo(ed, ed.view().window);
        ed.view().redraw |= kRedrawAll;
        Refresh();
      }
      return 0;
    case 1111:
      if (document && ed.view().HasMark()) {
        RecordCommand(1111, lParam);
        ed.KillRegion();
        TheInput().DropSelection();
        win32::CopyKillBufferOut(ed, frame);
        Refresh();
      }
      return 0;
    case 1112:
      if (document && ed.CopyRegion()) win32::CopyKillBufferOut(ed, frame);
      return 0;
    case 1113:
    case 1213:
      if (document) {
        win32::CopyKillBufferIn(ed, frame);
        if (ed.killBuffer().Empty() && !ed.view().HasMark()) return 0;
        RecordCommand(1113, lParam);
        const std::uint64_t n = ed.Paste();
        TheUndoLog().NotePasted(static_cast<std::uint32_t>(std::min<std::uint64_t>(n, 0xFFFFFFFFu)));
        TheInput().DropSelection();
        ed.view().redraw |= kRedrawAll;
        Refresh();
      }
      return 0;
    case 1117:
      if (lParam) OpenDocument(reinterpret_cast<const char*>(lParam));
      return 0;
    case 1124:
      ExecuteProgram();
      return 0;
    case 1126:
      CopyToFile();
      return 0;
    case 1130:
      Statistics();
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
    case 1152:
      if (Settings().utilities.empty()) app.prompt->ShowInfo(GetMessageText(1205));
      else NotYet(1119);
      return 0;
    case 1156:
      if (app.debugging) return 0;
      NotYet(1267);
      return 0;
    case 1192:
      if (app.projectName.empty()) app.prompt->ShowInfo(GetMessageText(3946));
      else NotYet(1267);
      return 0;
    case 1254:
      ShowDisposition(frame);
      return 0;
    case 1247:
      WinHelpWord(app.helpFile, HELP_CONTENTS);
      return 0;
    case 1248:
      ShowKeyCustomization(frame);
      return 0;
    case 1258:
    case 1296:
      if (document) WinHelpWord(app.helpFile, HELP_KEY);
      return 0;
    case 1265: {
      if (ResourceEditorWindow()) {
        app.prompt->ShowError("Resource editor is active.\nClose it first");
        return 0;
      }
      std::string name = AskFileName(false, "Open a resource file");
      if (!name.empty()) {
        if (!ResourceEditorLoaded() && !LoadResourceEditor(ResourceEditorPath())) {
          app.prompt->ShowError(LastResourceEditorError());
          return 0;
        }
        OpenResourceFile(name, app.mdiClient, ShowErrorText);
      }
      return 0;
    }
    case 1220:
      if (document) {
        win32::ShowBraceLevels(!win32::BraceLevelsShown());
        ed.view().redraw |= kRedrawAll;
        InvalidateRect(CurrentWindow(), nullptr, FALSE);
      }
      return 0;
    case 1291:
      ShowVersion();
      return 0;
    case 14000:
      WinHelpA(frame, "vexal.hlp", HELP_INDEX, 0);
      app.helpOpened = true;
      return 0;
    default:
      break;
  }
  if (document && InputCommand(command, lParam)) return 0;
  if (command >= 1214 && command <= 1217) {
    std::string path = TakeRecentFile(app.recentlyClosed, command - 1214);
    if (!path.empty()) OpenDocument("\"" + path + "\"");
    RebuildRecentFiles();
    return 0;
  }
  if (command >= 1300 && command <= 1312) {
    RunUserTool(command);
    return 0;
  }
  // Everything else of ours belongs to a part that is not in this version yet: say so.
  const bool ours = OwnerOfCommand(command) != CommandOwner::None || (command >= 1100 && command <= 1312) ||
                    (command >= 1450 && command <= 1463) || (command >= 7040 && command <= 7066);
  if (ours) {
    if (document || MayRunWithoutDocument(command)) NotYet(command);
    return 0;
  }
  return DefFrameProcA(frame, app.mdiClient, WM_COMMAND, wParam, lParam);
}

}  // namespace vexal
