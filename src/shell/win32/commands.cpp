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
#include "editor/win32/bookmark_dialog.h"
#include "editor/win32/clipboard.h"
#include "resedit/win32/resource_editor.h"
#include "shell/commands/command_keys.h"
#include "shell/commands/command_owners.h"
#include "shell/commands/command_table.h"
#include "shell/commands/definition_request.h"
#include "shell/commands/document_commands.h"
#include "shell/commands/recent_files.h"
#include "base/message_table.h"
#include "base/resource_ids.h"
#include "shell/win32/command_keys_win32.h"
#include "shell/win32/document_input.h"
#include "shell/win32/files_bar.h"
#include "shell/win32/input_dialog.h"
#include "shell/win32/menus.h"
#include "shell/win32/scanner_link.h"
#include "shell/win32/shell_settings.h"
#include "shell/win32/user_tools_win32.h"
#include "shell/win32/window_commands.h"

#include "editor/text/editor.h"
#include "platform/prompt.h"
#include "shell/core/shared_text.h"
#include "shell/core/window_titles.h"
#include "shell/win32/app_record.h"
#include "shell/win32/dialogs.h"
#include "shell/win32/document_command_host.h"
#include "shell/win32/shell.h"

namespace vexal {

namespace {

bool HaveDocumentWindow() { return TheEditor().view().window != 0; }

// For changes that do not come through the editor's input: repaints the whole window and updates
// its title and the line status. Does nothing without a document window.
void RefreshCurrentWindow() {
  Editor& ed = TheEditor();
  if (!ed.view().window) return;
  HWND w = reinterpret_cast<HWND>(ed.view().window);
  InvalidateRect(w, nullptr, FALSE);
  UpdateDocumentTitle(w);
  UpdateLineStatus();
}

// Serves the commands 3500 to 3600. The text is read from the shared block first, and its use
// depends on the command. The return value travels back through DispatchCommand as the result of
// the message, which is how the sender gets the frame size; ids without a case answer 0.
LRESULT FromOtherProcess(HWND frame, int command) {
  AppRecord& app = App();
  std::string text = ReadSharedText(app.shared.view(), kSharedBlockMapped);
  switch (command) {
    case IDM_SHARED_OPEN_FILE:
      if (!text.empty() && OpenDocument(text)) {
        HWND active = reinterpret_cast<HWND>(SendMessageA(app.mdiClient, WM_MDIGETACTIVE, 0, 0));
        if (active) SendMessageA(app.mdiClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(active), 0);
      }
      return 0;
    case IDM_SHARED_ADD_PROTOTYPE: {
      PrototypeRequest p;
      if (!HaveDocumentWindow() || !ParsePrototype(text, p)) return 0;
      (void)GoToOrAddDefinition(TheEditor(), Scanner(), p);
      RefreshCurrentWindow();
      return 0;
    }
    case IDM_SHARED_FRAME_SIZE: {
      RECT r;
      GetClientRect(frame, &r);
      // A client rectangle starts at 0,0, so right and bottom are width and height. 1024 by 768
      // gives 0x03000400, width in the low word.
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

// Replaces the message DispatchCommand noted for undo and records the editor's state with it.
// Callers run it before they change or move anything, and after their early returns, so a command
// that does nothing leaves no record.
void RecordCommand(int command, LPARAM lParam) {
  TheUndoLog().SetMessage({TheEditor().view().window, WM_COMMAND, static_cast<std::uint32_t>(command),
                           static_cast<std::uint32_t>(lParam)});
  TheUndoLog().RememberAndRecord(TheEditor());
}

void ShowErrorText(const std::string& text) { App().prompt->ShowError(text); }

// Accepts null, so the result of ChooseBookmark can be passed straight in when the user cancels.
void GoToBookmark(const Bookmarks::Mark* mark) {
  if (!mark || !mark->line->IsSet()) return;
  Editor& ed = TheEditor();
  // A mark set in another window brings that window to the front and makes its view current first,
  // because the checks and the move below work on the current view.
  if (mark->view && mark->view->window && mark->view != &ed.view()) {
    HWND w = reinterpret_cast<HWND>(mark->view->window);
    SendMessageA(App().mdiClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(w), 0);
    MakeViewCurrent(w);
  }
  if (ed.view().document().IsHeader(mark->line->line())) return;
  // The mark's line may still belong to a document other than the current one; moving the dot to
  // it would mix two documents, so nothing moves.
  if (mark->line->document() != &ed.document()) return;
  ed.SetDot(mark->line->line(), 0);
  ed.view().redraw |= kRedrawDotMoved | kRedrawAll;
  Refresh();
}

// The bookmarks in the "Book marks" dialog; the chosen one, or null.
const Bookmarks::Mark* ChooseBookmark() {
  std::vector<const Bookmarks::Mark*> marks = TheBookmarks().List();
  if (marks.empty()) return nullptr;
  std::vector<std::string> lines;
  for (const Bookmarks::Mark* m : marks) {
    Document* doc = m->line->document();
    const std::string& path = doc->name();
    const std::string file = path.substr(path.find_last_of("\\/") == std::string::npos ? 0 : path.find_last_of("\\/") + 1);
    lines.push_back(LowerCase(file) + " " + std::to_string(doc->LineNumberOf(m->line->line())) + ": " +
                    std::string(m->line->line()->View().substr(0, 60)));
  }
  // `lines` and `marks` are filled in the same order, so the chosen row is also the index of the
  // mark.
  const auto chosen = win32::ChooseBookmarkLine(App().instance, App().frame, lines);
  return chosen ? marks[*chosen] : nullptr;
}

// Completes the word before the dot. No candidate gives a beep, a single one is used at once, and
// several are offered in a popup menu at the caret. Closing the menu without a pick changes
// nothing.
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
    // Item ids start at 1 because TrackPopupMenu returns 0 when nothing was picked; pick 3
    // therefore means names[2]. At most the first 24 names are offered.
    for (std::size_t i = 0; i < names.size() && i < 24; ++i) AppendMenuA(menu, MF_STRING, i + 1, names[i].c_str());
    POINT p{};
    GetCaretPos(&p);
    // The caret position is relative to the window, while the menu wants screen coordinates.
    if (HWND w = CurrentWindow()) ClientToScreen(w, &p);
    const int pick = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTALIGN, p.x, p.y, 0, App().frame, nullptr);
    DestroyMenu(menu);
    if (pick <= 0) return;
    chosen = names[static_cast<std::size_t>(pick - 1)];
  }
  // The position has to be remembered before the insertion moves the dot; the completion itself is
  // recorded only if text really went in.
  TheUndoLog().RememberPosition(ed);
  const std::string inserted = CompleteWord(ed, chosen);
  if (!inserted.empty()) TheUndoLog().RecordCompletion(ed, inserted);
  Refresh();
}

// Reads the time stamp from the header of the program's own file. If the file can't be opened or
// gives fewer than 140 bytes, the text stays "<not known>".
void ShowVersion() {
  char path[MAX_PATH * 2] = {0};
  GetModuleFileNameA(nullptr, path, sizeof path);
  std::string when = "<not known>";
  HANDLE f = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (f != INVALID_HANDLE_VALUE) {
    unsigned char header[140] = {0};
    DWORD got = 0;
    if (ReadFile(f, header, sizeof header, &got, nullptr) && got >= 140) {
      // Puts four bytes together, lowest first: 00 00 00 60 gives 0x60000000. The top byte is made
      // unsigned before the shift, since a value of 0x80 or more would not fit a signed int.
      const std::time_t stamp = static_cast<std::time_t>(header[136] | header[137] << 8 | header[138] << 16 |
                                                         static_cast<std::uint32_t>(header[139]) << 24);
      if (const char* text = std::ctime(&stamp)) when = text;
      // std::ctime ends its text with a newline.
      if (!when.empty() && when.back() == '\n') when.pop_back();
    }
    CloseHandle(f);
  }
  App().prompt->ShowInfo("Vexal " + GetMessageText(4233) + "\nCompiled " + when);
}

// Lists each document that is not internal, with a star if modified, its line count and its size,
// and adds the totals.
void Statistics() {
  Editor& ed = TheEditor();
  std::string text;
  long files = 0, lines = 0, bytes = 0;
  for (const auto& d : ed.documents()) {
    if (d->flags & kDocInternal) continue;
    long size = 0;
    // The lines form a ring closed by the header line, which ends the walk and is not counted. Two
    // is added to each length for the line end, so lines of 10 and 0 characters make 14 bytes.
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

// With HELP_KEY the word at the dot is looked up; without a word or a help file it returns before
// helpOpened is set. Any other `how` is passed on with no data.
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

// Writes the kill buffer, not the selection. If it is empty, the user is not asked for a name and
// only the output window, if there is one, gets a message.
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
  // A short write counts as failure too, so the count is compared with the size. CREATE_ALWAYS has
  // by then emptied a file that already existed.
  const bool ok = f != INVALID_HANDLE_VALUE && WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr) &&
                  put == bytes.size();
  if (f != INVALID_HANDLE_VALUE) CloseHandle(f);
  if (!ok) App().prompt->ShowError(FormatMessageText(1154, name));
}

// The commands of the editor's input: motion, selection, bookmarks, completion.
void AddInputCommands(CommandTable& table) {
  constexpr auto kInput = CommandOwner::Input;
  constexpr auto kDoc = DocumentNeed::Document;
  // These commands share one handler, as TheInput does their work by number; 1189 and 1190 also
  // need the whole window repainted.
  for (int command : {1115, 1153, 1154, 1155, 1163, 1164, 1165, 1166, 1170, 1171, 1172, 1188, 1189, 1190, 1191,
                      1199, 1207, 1208, 1211, 1212, 1121, 1122, 1272})
    table.Add(command, kInput, kDoc, [](const CommandCall& call) {
      TheInput().Command(call.command);
      if (call.command == 1189 || call.command == 1190) InvalidateRect(CurrentWindow(), nullptr, FALSE);
      Refresh();
    });
  table.Add(1123, kInput, kDoc, [](const CommandCall& call) {
    auto typed = AskText(App().frame, "Goto a line number", "Line number:");
    if (!typed) return;
    const long n = std::atol(typed->c_str());
    if (n <= 0) return;
    RecordCommand(1123, call.parameter);
    TheInput().GoToLine(static_cast<std::uint32_t>(n));
    Refresh();
  });
  table.Add(1186, kInput, kDoc, [](const CommandCall& call) {
    if (call.parameter <= 0) return;
    // Here the line comes in the message's parameter instead of a dialog, and the move is recorded
    // as 1123, the same command as a typed line number.
    RecordCommand(1123, call.parameter);
    TheInput().GoToLine(static_cast<std::uint32_t>(call.parameter));
    Refresh();
  });
  table.Add(1142, kInput, kDoc, [] {
    TheBookmarks().Set(TheEditor());
    // The other bookmark commands become available in the main menu as soon as a mark has been
    // set.
    for (int c : {1143, 1144, 1145, 1173}) EnableMenuItem(App().mainMenu, c, MF_BYCOMMAND | MF_ENABLED);
  });
  table.Add(1143, kInput, kDoc, [] {
    if (TheBookmarks().Empty()) return;
    // The selection is dropped before the dialog opens, so it is gone even when the user cancels.
    TheInput().DropSelection();
    GoToBookmark(ChooseBookmark());
  });
  table.Add(1144, kInput, kDoc, [] {
    if (const Bookmarks::Mark* m = TheBookmarks().Next()) GoToBookmark(m);
  });
  table.Add(1145, kInput, kDoc, [] {
    if (const Bookmarks::Mark* m = ChooseBookmark()) TheBookmarks().Remove(m);
  });
  table.Add(1273, kInput, kDoc, [] {
    TheBreakpoints().Toggle(TheEditor());
    InvalidateRect(CurrentWindow(), nullptr, FALSE);
  });
  table.Add(1280, kInput, kDoc, [] { Complete(); });
  for (int command : {1209, 1210})
    table.Add(command, kInput, kDoc, [](const CommandCall& call) {
      // Only a document with a function index; nothing happens when there is no such function.
      Editor& ed = TheEditor();
      Document& doc = ed.document();
      const std::uint32_t line = ed.DotLineNumber();
      auto target = call.command == 1209 ? Scanner().NextFunctionLine(doc, line) : Scanner().PreviousFunctionLine(doc, line);
      if (!target) return;
      RecordCommand(call.command, call.parameter);
      TheInput().DropSelection();
      ed.GoToLineColumn(*target, 0);
      Refresh();
    });
}

// Undoing may lead to another window than the current one, so the log is given a way to activate
// it. The view is fetched again afterwards, and the redraw goes to whichever one is then current.
void Undo() {
  Editor& ed = TheEditor();
  TheUndoLog().activateWindow = [](std::uintptr_t w) {
    HWND window = reinterpret_cast<HWND>(w);
    // A recorded handle may belong to a window closed since then; false tells the log that it
    // could not be activated.
    if (!IsWindow(window)) return false;
    SendMessageA(App().mdiClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(window), 0);
    return MakeViewCurrent(window);
  };
  TheUndoLog().Undo(ed, ed.view().window);
  ed.view().redraw |= kRedrawAll;
  Refresh();
}

void Redo() {
  Editor& ed = TheEditor();
  if (TheUndoLog().Redo(ed, ed.view().window) == UndoOutcome::Nothing) return;
  ed.view().redraw |= kRedrawAll;
  Refresh();
}

// The order matters: the state is recorded while the region still exists, and the clipboard copy
// follows the kill because it is taken from the kill buffer. Without a mark neither the log nor
// the clipboard is touched.
void Cut(const CommandCall& call) {
  Editor& ed = TheEditor();
  if (!ed.view().HasMark()) return;
  RecordCommand(1111, call.parameter);
  ed.KillRegion();
  TheInput().DropSelection();
  win32::CopyKillBufferOut(ed, App().frame);
  Refresh();
}

void Paste(const CommandCall& call) {
  Editor& ed = TheEditor();
  // Has to come before the test for an empty buffer, so that the test sees what the clipboard
  // brought in.
  win32::CopyKillBufferIn(ed, App().frame);
  // With a mark set the paste goes on even when the buffer is empty.
  if (ed.killBuffer().Empty() && !ed.view().HasMark()) return;
  RecordCommand(1113, call.parameter);
  const std::uint64_t n = ed.Paste();
  // The count is known only after the paste, so it is added to the log after the record was made.
  // It is capped at 0xFFFFFFFF, since a plain cast would keep only the low 32 bits.
  TheUndoLog().NotePasted(static_cast<std::uint32_t>(std::min<std::uint64_t>(n, 0xFFFFFFFFu)));
  TheInput().DropSelection();
  ed.view().redraw |= kRedrawAll;
  Refresh();
}

// Refuses while a resource editor window is open. The editor is loaded only when it is first
// needed and after a file has been chosen, so a cancelled file dialog loads nothing.
void OpenResourceFileCommand() {
  AppRecord& app = App();
  if (ResourceEditorWindow()) {
    app.prompt->ShowError("Resource editor is active.\nClose it first");
    return;
  }
  std::string name = AskFileName(false, "Open a resource file");
  if (name.empty()) return;
  if (!ResourceEditorLoaded() && !LoadResourceEditor(ResourceEditorPath())) {
    app.prompt->ShowError(LastResourceEditorError());
    return;
  }
  OpenResourceFile(name, app.mdiClient, ShowErrorText);
}

void ToggleBraceLevels() {
  Editor& ed = TheEditor();
  win32::ShowBraceLevels(!win32::BraceLevelsShown());
  ed.view().redraw |= kRedrawAll;
  InvalidateRect(CurrentWindow(), nullptr, FALSE);
}

void SendToClient(UINT message, WPARAM wParam) { SendMessageA(App().mdiClient, message, wParam, 0); }

// The shell's own commands and those of the editor it runs in place.
void AddFrameCommands(CommandTable& table) {
  // Handlers that capture `app` stay in the table after this function returns. That works because
  // the reference stands for the record App() returns, not for a local object; the record must
  // outlive the table.
  AppRecord& app = App();
  constexpr auto kShell = CommandOwner::Shell;
  constexpr auto kAny = DocumentNeed::None;
  constexpr auto kDoc = DocumentNeed::Document;
  table.AddRange(3500, 3600, kShell, kAny,
                 [](const CommandCall& call) { return FromOtherProcess(App().frame, call.command); });
  // The close is posted, not sent, so this command finishes before the frame starts to close.
  for (int command : {1106, 1128}) table.Add(command, kShell, kAny, [] { PostMessageA(App().frame, WM_CLOSE, 0, 0); });
  table.Add(1107, kShell, kAny, [&app] {
    // While a box is noted in the record, choosing the command again opens no second one.
    if (!app.aboutBox) app.aboutBox = ShowAboutBox(app.frame);
  });
  table.Add(1110, CommandOwner::Undo, kDoc, [] { Undo(); });
  table.Add(IDM_EDIT_REDO, CommandOwner::Undo, kDoc, [] { Redo(); });
  table.Add(1111, CommandOwner::Undo, kDoc, Cut);
  // Nothing is recorded for undo, as copying leaves the text alone; the clipboard is written only
  // if a region was copied.
  table.Add(1112, CommandOwner::Undo, kDoc, [] {
    if (TheEditor().CopyRegion()) win32::CopyKillBufferOut(TheEditor(), App().frame);
  });
  // Both run the same handler, and Paste records 1113 whichever of the two was chosen.
  for (int command : {1113, 1213}) table.Add(command, CommandOwner::Undo, kDoc, Paste);
  table.Add(1124, kShell, kAny, [] { ExecuteProgram(); });
  table.Add(1126, kShell, kAny, [] { CopyToFile(); });
  table.Add(1130, kShell, kAny, [] { Statistics(); });
  table.Add(1131, kShell, kAny, [] { SendToClient(WM_MDICASCADE, 0); });
  table.Add(1132, kShell, kAny, [] { SendToClient(WM_MDITILE, MDITILE_HORIZONTAL); });
  table.Add(1133, kShell, kAny, [] { SendToClient(WM_MDIICONARRANGE, 0); });
  table.Add(1152, kShell, kAny, [&app] {
    if (Settings().utilities.empty()) app.prompt->ShowInfo(GetMessageText(1205));
    else NotYet(1119);
  });
  table.Add(1156, kShell, kAny, [&app] {
    if (!app.debugging) NotYet(1267);
  });
  table.Add(1192, kShell, kAny, [&app] {
    if (app.projectName.empty()) app.prompt->ShowInfo(GetMessageText(3946));
    else NotYet(1267);
  });
  table.Add(1254, kShell, kAny, [] { ShowDisposition(App().frame); });
  table.Add(1247, kShell, kAny, [&app] { WinHelpWord(app.helpFile, HELP_CONTENTS); });
  table.Add(1248, kShell, kAny, [] { ShowKeyCustomization(App().frame); });
  for (int command : {1258, 1296}) table.Add(command, kShell, kDoc, [&app] { WinHelpWord(app.helpFile, HELP_KEY); });
  table.Add(1265, CommandOwner::Project, kAny, [] { OpenResourceFileCommand(); });
  table.Add(1220, kShell, kDoc, [] { ToggleBraceLevels(); });
  table.Add(1291, kShell, kAny, [] { ShowVersion(); });
  table.Add(kCmdShowFilesBar, kShell, kAny, [] { ShowFilesBar(); });
  table.Add(14000, kShell, kAny, [&app] {
    WinHelpA(app.frame, "vexal.hlp", HELP_INDEX, 0);
    app.helpOpened = true;
  });
  table.AddRange(1214, 1217, kShell, kAny, [&app](const CommandCall& call) {
    // The commands 1214 to 1217 become the positions 0 to 3.
    std::string path = TakeRecentFile(app.recentlyClosed, call.command - 1214);
    // The quotes keep a path with spaces together as one name.
    if (!path.empty()) OpenDocument("\"" + path + "\"");
    RebuildRecentFiles();
  });
  table.AddRange(1300, 1312, kShell, kAny, [](const CommandCall& call) { RunUserTool(call.command); });
}

// Everything else of ours belongs to a part that is not in this version yet.
bool OursButNotHere(int command) {
  // Asked only after the table did not know the command. 7050 lies in a range and counts as ours;
  // 7100 does so only if OwnerOfCommand names an owner, and otherwise goes on to Windows.
  return OwnerOfCommand(command) != CommandOwner::None || (command >= 1100 && command <= 1312) ||
         (command >= 1450 && command <= 1463) || (command >= 7040 && command <= 7066);
}

}  // namespace

std::string SharedBlockText() { return ReadSharedText(App().shared.view(), kSharedBlockMapped); }

// The table is created empty at the first call. AddShellCommands has to fill it before commands
// arrive, or DispatchCommand finds each of them unknown.
CommandTable& ShellCommands() {
  static CommandTable table;
  return table;
}

void AddShellCommands(CommandTable& table) {
  // Static, because the document commands are given this host and may use it long after this
  // function has returned.
  static Win32DocumentCommandHost host;
  AddDocumentCommands(table, TheEditor(), host);
  AddFrameCommands(table);
  AddInputCommands(table);
}

// Takes a command through fixed stages: function keys while debugging, the resource editor, the
// note for undo, the filter for no document, the handler table, and last the fallbacks. The first
// stage that settles the command ends it, and the result goes back to the sender of the message.
LRESULT DispatchCommand(HWND frame, WPARAM wParam, LPARAM lParam) {
  AppRecord& app = App();
  int command = LOWORD(wParam);
  NoteCommandRun();
  // While debugging, 1000 to 1012 stand for the function keys.
  if (app.debugging && command >= 1000 && command <= 1012)
    if (int c = DebuggerKeyCommand(VK_F1 + command - 1000)) command = c;
  // The resource editor's own commands go to its window while it is active.
  HWND active = app.mdiClient ? reinterpret_cast<HWND>(SendMessageA(app.mdiClient, WM_MDIGETACTIVE, 0, 0)) : nullptr;
  LRESULT answer = 0;
  // Returns before the undo message is set, so commands taken by the resource editor do not
  // replace the one noted for the text editor.
  if (ForwardToResourceEditor(active, command, wParam, lParam, answer)) return answer;
  // The message, for undo.
  SetUndoMessage(active, WM_COMMAND, static_cast<WPARAM>(command), lParam);
  // Without a document only the commands marked for it run.
  const bool document = HaveDocumentWindow();
  // The filter covers only commands of the key table; the others reach Dispatch, which checks the
  // need for a document given when they were added. IDM_OPEN_NAMED_DOCUMENT is let through by
  // name.
  if (!document && command != IDM_OPEN_NAMED_DOCUMENT && InCommandKeyTable(command) && !MayRunWithoutDocument(command)) return 0;
  const DispatchResult result = ShellCommands().Dispatch({command, lParam}, document);
  switch (result.outcome) {
    case DispatchOutcome::Ran:
      return static_cast<LRESULT>(result.answer);
    case DispatchOutcome::NeedsDocument:
      return 0;
    case DispatchOutcome::Unknown:
      break;
  }
  if (OursButNotHere(command)) {
    // Without a document the "not available" text is shown only for commands that could have run
    // then; the others end silently.
    if (document || MayRunWithoutDocument(command)) NotYet(command);
    return 0;
  }
  // The rest must reach the default procedure with the original wParam: it handles commands of the
  // MDI window list, among others.
  return DefFrameProcA(frame, app.mdiClient, WM_COMMAND, wParam, lParam);
}

}  // namespace vexal
