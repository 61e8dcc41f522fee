// The Search menu's commands on the portable search session; see search_commands.h. The rows
// only translate: the windows in MDI order, the dialogs, the messages; the searching itself is
// SearchSession's.
#include "editor/search/win32/search_commands.h"

#include <windows.h>

#include <string>
#include <vector>

#include "editor/search/search_session.h"
#include "editor/search/win32/search_dialogs.h"
#include "editor/text/editor.h"
#include "editor/undo/undo_log.h"
#include "platform/prompt.h"
#include "shell/commands/command_table.h"
#include "base/message_table.h"
#include "shell/output/win32/output_client.h"
#include "shell/win32/app_record.h"
#include "shell/win32/document_input.h"
#include "shell/win32/scanner_link.h"
#include "shell/win32/shell.h"
#include "shell/win32/shell_settings.h"

namespace vexal::search::win32 {
namespace {

// Connects the search commands to the shared session: a command takes its text and flags from a
// dialog or from the last search, runs the session on the current view or on the MDI windows, and
// then tells the result and refreshes the window. Flags are loaded from the settings on the first
// use of Session() and written back by KeepFlags after a command changes them. Finds put a jump
// into the undo log before they search. The session changes only the editor's current view, so the
// matching window has to be activated here.
constexpr int kCommandFind = 1137;
constexpr int kCommandFindNext = 1135;
constexpr int kCommandFindPrevious = 1136;
constexpr int kCommandReplace = 1120;
constexpr int kMessageNotFound = 4066;
constexpr int kMessageSubstitutions = 4003;

// `loaded` makes the settings count only once; afterwards the session's own flags are the current
// ones. Stored flags with neither direction bit are read as forwards.
SearchSession& Session() {
  static bool loaded = false;
  SearchSession& s = TheSearch();
  if (!loaded) {
    loaded = true;
    s.flags = static_cast<std::uint16_t>(Settings().editor.findFlags);
    if (!(s.flags & (kFindForwards | kFindBackwards))) s.flags |= kFindForwards;
  }
  return s;
}

void KeepFlags() { Settings().editor.findFlags = Session().flags; }

HWND CurrentWindow() { return reinterpret_cast<HWND>(TheEditor().view().window); }

void Status(const std::string& text) {
  // In the strip's slot for a few seconds, so the line status that follows does not hide it.
  output::ShowTransient(text);
}

// The document windows from the active one on, in the MDI client's order (minimised ones
// only when asked).
std::vector<EditView*> WindowsInOrder(bool iconized) {
  std::vector<EditView*> order;
  HWND active = reinterpret_cast<HWND>(SendMessageA(App().mdiClient, WM_MDIGETACTIVE, 0, 0));
  std::vector<HWND> all;
  for (HWND w = GetWindow(App().mdiClient, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) all.push_back(w);
  // The list is turned so that the active window comes first: with A, B, C and B active the order
  // is B, C, A. If the active window is not among them, the order starts at the first.
  std::size_t start = 0;
  for (std::size_t i = 0; i < all.size(); ++i)
    if (all[i] == active) start = i;
  for (std::size_t k = 0; k < all.size(); ++k) {
    HWND w = all[(start + k) % all.size()];
    // The active window is kept even when it is minimised, since the search starts in it.
    if (w != active && IsIconic(w) && !iconized) continue;
    // Child windows without a view are left out.
    if (EditView* v = ViewOfWindow(w)) order.push_back(v);
  }
  return order;
}

// Does nothing for a null window or the one already active. SendMessageA returns after the
// activation has been handled, so the MakeViewCurrent call that follows has the last word on the
// current view.
void Activate(HWND window) {
  if (!window || window == reinterpret_cast<HWND>(SendMessageA(App().mdiClient, WM_MDIGETACTIVE, 0, 0))) return;
  SendMessageA(App().mdiClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(window), 0);
  MakeViewCurrent(window);
}

// Must run before the search moves the dot. The message carries the find command's number for find
// next and find previous too.
void RecordJump() {
  Editor& ed = TheEditor();
  TheUndoLog().SetMessage({ed.view().window, WM_COMMAND, static_cast<std::uint32_t>(kCommandFind), 0});
  TheUndoLog().RememberAndRecord(ed);
}

// One search with the session's flags; `fromDialog` decides how a failure is told.
void Search(bool backwards, bool fromDialog) {
  SearchSession& s = Session();
  Editor& ed = TheEditor();
  if (s.text.empty()) return;
  HWND before = CurrentWindow();
  HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
  FindResult r = (s.flags & kFindAllWindows) ? s.FindAcrossViews(ed, WindowsInOrder(s.flags & kFindIconized), backwards)
                                            : s.FindInView(ed, backwards);
  // The cursor is put back before any message box can open.
  SetCursor(old);
  if (r == FindResult::Malformed) {
    App().prompt->ShowError(s.error());
    return;
  }
  HWND now = CurrentWindow();
  // A search over several windows may have ended in another view, and its window has to come to
  // the front before it is refreshed.
  if (now != before) Activate(now);
  if (r == FindResult::NotFound) {
    // A box appears only for a dialog search in one window. Repeated searches and searches over
    // all windows beep and use the status strip, so they do not have to be dismissed.
    if (fromDialog && !(s.flags & kFindAllWindows)) {
      App().prompt->ShowInfo(GetMessageText(kMessageNotFound));
    } else {
      MessageBeep(MB_ICONEXCLAMATION);
      Status(GetMessageText(kMessageNotFound));
    }
  }
  ed.view().redraw |= kRedrawAll | kRedrawDotMoved;
  if (now) RefreshAfterInput(now);
}

void Find() {
  SearchDialogData data{&Session()};
  // Recorded before the dialog opens; cancelling the dialog takes the record back.
  RecordJump();
  if (!ShowFindDialog(App().frame, data)) {
    TheUndoLog().TakeBack();
    return;
  }
  SearchSession& s = Session();
  s.RememberTexts();
  KeepFlags();
  if (s.text.empty()) return;
  // Without a mark, FindInView starts a backward search at the dot and not at the start of an old
  // selection. FindAgain leaves the mark alone, because it has to step past the last match.
  TheEditor().view().mark.Clear();
  Search(s.flags & kFindBackwards, true);
}

void FindAgain(bool backwards) {
  SearchSession& s = Session();
  if (s.text.empty()) return;
  // Exactly one direction bit is left set, and it is stored, so the dialog next opens with the
  // direction last used.
  if (backwards) s.flags = static_cast<std::uint16_t>((s.flags | kFindBackwards) & ~kFindForwards);
  else s.flags = static_cast<std::uint16_t>((s.flags | kFindForwards) & ~kFindBackwards);
  KeepFlags();
  RecordJump();
  Search(backwards, false);
}

// The lines of the function chosen in the replace dialog.
SearchScope FunctionScope(Document& doc, int index) {
  const auto& functions = Scanner().Functions(doc);
  // An empty scope has null ends, which ReplaceAllInView takes as the whole document.
  if (index < 0 || static_cast<std::size_t>(index) >= functions.size()) return {};
  const auto& f = functions[static_cast<std::size_t>(index)];
  SearchScope scope;
  scope.first = doc.LineAt(static_cast<std::uint32_t>(f.startLine + 1));
  scope.last = f.endLine >= 0 ? doc.LineAt(static_cast<std::uint32_t>(f.endLine + 1)) : doc.last();
  if (doc.IsHeader(scope.first)) return {};
  if (doc.IsHeader(scope.last)) scope.last = doc.last();
  return scope;
}

void Replace() {
  Editor& ed = TheEditor();
  SearchSession& s = Session();
  SearchDialogData data{&s};
  Document& doc = ed.document();
  // Scanned first so that the function list is taken from the text as it is now.
  Scanner().Scan(doc);
  const auto& functions = Scanner().Functions(doc);
  const std::uint32_t dotLine = ed.DotLineNumber();
  for (std::size_t i = 0; i < functions.size(); ++i) {
    data.functions.push_back(functions[i].name);
    if (data.function < 0 && static_cast<std::uint32_t>(functions[i].startLine + 1) <= dotLine &&
        (functions[i].endLineNumber == 0 || static_cast<std::uint32_t>(functions[i].endLineNumber) >= dotLine))
      data.function = static_cast<int>(i);
    if (functions[i].name == s.functionName && data.function < 0) data.function = static_cast<int>(i);
  }
  if (!ShowReplaceDialog(App().frame, data)) return;
  s.RememberTexts();
  KeepFlags();
  if (s.text.empty()) return;
  if (data.function >= 0) s.functionName = data.functions[static_cast<std::size_t>(data.function)];

  auto ask = [](EditView& v) {
    HWND w = reinterpret_cast<HWND>(v.window);
    if (w) {
      // The match has just been selected but may not be drawn yet. Refreshing and painting at once
      // shows it before the modal question opens.
      RefreshAfterInput(w);
      UpdateWindow(w);
    }
    return AskReplace(App().frame, w);
  };
  HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
  std::uint32_t total = 0;
  bool malformed = false;
  if (s.flags & kFindAllWindows) {
    EditView* first = &ed.view();
    for (EditView* v : WindowsInOrder(s.flags & kFindIconized)) {
      ed.MakeViewCurrent(*v);
      // Each view is replaced from its first line and gets its own undo record, and a Yes to all
      // holds for that view only.
      ReplaceOutcome out = s.ReplaceAllInView(ed, TheUndoLog(), true, {}, ask);
      total += out.count;
      if (v->window) InvalidateRect(reinterpret_cast<HWND>(v->window), nullptr, FALSE);
      if (out.malformed) malformed = true;
      // Cancel ends the run for the remaining windows too, while the count keeps what was already
      // replaced.
      if (out.cancelled || out.malformed) break;
    }
    ed.MakeViewCurrent(*first);
    // ReplaceAllInView stores the count of a single view, so the sum is written after the loop.
    s.lastCount = total;
  } else {
    // The function limit applies only to a replace in one window. Without it the empty scope
    // stands for the whole document.
    const SearchScope scope = (s.flags & kFindByFunction) ? FunctionScope(doc, data.function) : SearchScope{};
    ReplaceOutcome out = s.ReplaceAllInView(ed, TheUndoLog(), false, scope, ask);
    total = out.count;
    malformed = out.malformed;
  }
  SetCursor(old);
  if (malformed) {
    App().prompt->ShowError(s.error());
    return;
  }
  // A total of 0 shows the not-found message, also when the first question was cancelled.
  Status(total ? FormatMessageText(kMessageSubstitutions, std::to_string(total)) : GetMessageText(kMessageNotFound));
  if (HWND w = CurrentWindow()) {
    InvalidateRect(w, nullptr, FALSE);
    UpdateDocumentTitle(w);
    RefreshAfterInput(w);
  }
}

}  // namespace

// The handlers use the editor's current view without testing for one, so the rows state that they
// need a document.
void AddSearchCommands(CommandTable& table) {
  table.Add(kCommandFind, CommandOwner::Search, DocumentNeed::Document, [] { Find(); });
  table.Add(kCommandFindNext, CommandOwner::Search, DocumentNeed::Document, [] { FindAgain(false); });
  table.Add(kCommandFindPrevious, CommandOwner::Search, DocumentNeed::Document, [] { FindAgain(true); });
  table.Add(kCommandReplace, CommandOwner::Search, DocumentNeed::Document, [] { Replace(); });
}

}  // namespace vexal::search::win32
