// The scanner's commands; see scanner_commands.h. The lists, the lookups and the delimiter
// search are the portable scanner's; these rows show the dialogs and move the dot.
#include "analysis/win32/scanner_commands.h"

#include <windows.h>

#include <string>
#include <vector>

#include "analysis/declarations/definition_sources.h"
#include "analysis/scanner/brace_match.h"
#include "analysis/scanner/document_lines.h"
#include "analysis/scanner/function_list.h"
#include "analysis/scanner/navigation.h"
#include "analysis/win32/parser_parameters_dialog.h"
#include "analysis/win32/scanner_includes.h"
#include "editor/input/editor_input.h"
#include "editor/text/editor.h"
#include "editor/undo/undo_log.h"
#include "platform/file_system.h"
#include "platform/prompt.h"
#include "platform/win32/procedure_guard.h"
#include "base/resource_ids.h"
#include "shell/commands/command_table.h"
#include "shell/core/window_titles.h"
#include "base/message_table.h"
#include "shell/output/win32/output_client.h"
#include "shell/win32/app_record.h"
#include "shell/win32/document_input.h"
#include "shell/win32/scanner_link.h"
#include "shell/win32/shell.h"

namespace vexal::analysis::win32 {
namespace {

// These ids serve twice: AddScannerCommands registers the commands under them, and RecordJump
// records a jump under the id of the command that made it.
constexpr int kCommandMatch = 1116;
constexpr int kCommandDefinition = 1158;
constexpr int kCommandFunctionList = 1168;
constexpr int kCommandStructureList = 1175;
constexpr int kCommandSearchFunction = 1185;

// Null when the current view has no window, so callers test it before refreshing.
HWND CurrentWindow() { return reinterpret_cast<HWND>(TheEditor().view().window); }

void Status(const std::string& text) {
  // In the strip's slot for a few seconds, so the line status that follows does not hide it.
  output::ShowTransient(text);
}

// Has to run before the dot moves, so that the editor is recorded as it stood before the jump. The
// message is set first, since it names the command that the record belongs to.
void RecordJump(int command) {
  Editor& ed = TheEditor();
  TheUndoLog().SetMessage({ed.view().window, WM_COMMAND, static_cast<std::uint32_t>(command), 0});
  TheUndoLog().RememberAndRecord(ed);
}

// Puts the dot on a 1-based line of the current view and shows it.
void GoToLine(std::uint32_t line, int command) {
  Editor& ed = TheEditor();
  RecordJump(command);
  TheInput().DropSelection();
  ed.GoToLineColumn(line, 0);
  ed.view().redraw |= kRedrawAll | kRedrawDotMoved;
  if (HWND w = CurrentWindow()) RefreshAfterInput(w);
}

// Makes the window showing `doc` current (opening it when none does).
bool ShowDocument(Document& doc) {
  Editor& ed = TheEditor();
  // Being the current document is not enough: without a window there is nothing to show, and the
  // search goes on below.
  if (&ed.document() == &doc && CurrentWindow()) return true;
  for (const auto& v : ed.views()) {
    if (&v->document() != &doc || !v->window) continue;
    HWND w = reinterpret_cast<HWND>(v->window);
    // Sent, not posted, so the activation has been handled before MakeViewCurrent runs.
    SendMessageA(App().mdiClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(w), 0);
    return MakeViewCurrent(w);
  }
  return OpenDocument("\"" + doc.name() + "\"") != nullptr;
}

// ---- the function and structure lists ----

struct ListData {
  Document* doc = nullptr;
  bool structures = false;
  bool alphabetical = false;
  analysis::FunctionList functions;
  // Pointers into the scanner's structure index, which must not be rebuilt while they are in use.
  std::vector<const StructureEntry*> entries;
  int chosen = -1;  // the function's index, or the structure's position
};

bool g_alphabetical = false;  // the function list's order, kept for the run

// Rebuilds the list from the scanner's functions, both at the start and whenever the order
// changes. Row i shows names[i] and stands for function order[i], so this list box must not sort
// by itself.
void FillFunctions(HWND dlg, ListData& d) {
  Editor& ed = TheEditor();
  d.functions = BuildFunctionList(Scanner().Functions(*d.doc), d.doc->name(),
                                  static_cast<std::int32_t>(ed.DotLineNumber()) - 1, d.alphabetical);
  HWND list = GetDlgItem(dlg, IDC_FUNCTIONS_LIST);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  for (const auto& n : d.functions.names) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(n.c_str()));
  SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(d.functions.selected), 0);
  SetDlgItemTextA(dlg, IDC_FUNCTIONS_COUNT, d.functions.countText.c_str());
  SetWindowTextA(dlg, d.functions.title.c_str());
}

// With nothing selected, LB_GETCURSEL gives -1 and the head is cleared.
void ShowSelectedHead(HWND dlg, ListData& d) {
  const int at = static_cast<int>(SendDlgItemMessageA(dlg, IDC_FUNCTIONS_LIST, LB_GETCURSEL, 0, 0));
  std::string head;
  if (d.structures) {
    if (at >= 0 && static_cast<std::size_t>(at) < d.entries.size()) {
      const StructureEntry* e = d.entries[static_cast<std::size_t>(at)];
      head = e->keptText.empty() ? e->name + ": line " + std::to_string(e->firstLineNumber) : e->keptText;
    }
  } else if (at >= 0 && static_cast<std::size_t>(at) < d.functions.order.size()) {
    // Goes from row to function through order: with the order {2, 0, 1}, the first row shows
    // function 2.
    const auto& f = Scanner().Functions(*d.doc)[static_cast<std::size_t>(d.functions.order[static_cast<std::size_t>(at)])];
    head = FunctionHeadText(DocumentLines(*d.doc), f);
  }
  SetDlgItemTextA(dlg, IDC_FUNCTIONS_HEAD, head.c_str());
}

// Serves both lists. d->structures decides how the rows are filled and what chosen means when the
// dialog closes.
INT_PTR CALLBACK ListProc(HWND dlg, UINT message, WPARAM wp, LPARAM lp) {
  auto* d = reinterpret_cast<ListData*>(GetWindowLongPtrA(dlg, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      d = reinterpret_cast<ListData*>(lp);
      SetWindowLongPtrA(dlg, DWLP_USER, lp);
      if (d->structures) {
        HWND list = GetDlgItem(dlg, IDC_FUNCTIONS_LIST);
        for (std::size_t i = 0; i < d->entries.size(); ++i) {
          const std::string name = d->entries[i]->name.empty() ? "(unnamed)" : d->entries[i]->name;
          const auto pos = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
          // Remembers the entry's index before sorting, since a later row may push this one down.
          // Adding "b" and then "a" leaves the rows a, b with the data 1, 0.
          SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(pos), static_cast<LPARAM>(i));
        }
        SendMessageA(list, LB_SETCURSEL, 0, 0);
        SetDlgItemTextA(dlg, IDC_FUNCTIONS_COUNT, (std::to_string(d->entries.size()) + " structures").c_str());
        // The list is sorted: keep the entries in its order.
        std::vector<const StructureEntry*> sorted;
        for (std::size_t i = 0; i < d->entries.size(); ++i)
          sorted.push_back(d->entries[static_cast<std::size_t>(SendMessageA(list, LB_GETITEMDATA, i, 0))]);
        // From here on row i is entries[i], so a row can be used directly as the chosen position.
        d->entries = sorted;
      } else {
        CheckDlgButton(dlg, d->alphabetical ? IDC_FUNCTIONS_ALPHABETICAL : IDC_FUNCTIONS_BY_OCCURRENCE, BST_CHECKED);
        FillFunctions(dlg, *d);
      }
      ShowSelectedHead(dlg, *d);
      SetFocus(GetDlgItem(dlg, IDC_FUNCTIONS_LIST));
      // FALSE because the focus was set here; after TRUE the dialog manager would set it itself.
      return FALSE;
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case IDC_FUNCTIONS_LIST:
          if (HIWORD(wp) == LBN_SELCHANGE) ShowSelectedHead(dlg, *d);
          // A double click goes on into the OK case; other notifications end here.
          if (HIWORD(wp) != LBN_DBLCLK) return TRUE;
          [[fallthrough]];
        case IDOK: {
          const int at = static_cast<int>(SendDlgItemMessageA(dlg, IDC_FUNCTIONS_LIST, LB_GETCURSEL, 0, 0));
          // With no selection chosen stays negative, and the callers then do nothing even though
          // the result is IDOK.
          if (d->structures) d->chosen = at;
          else if (at >= 0 && static_cast<std::size_t>(at) < d->functions.order.size())
            d->chosen = d->functions.order[static_cast<std::size_t>(at)];
          EndDialog(dlg, IDOK);
          return TRUE;
        }
        case IDCANCEL:
          EndDialog(dlg, IDCANCEL);
          return TRUE;
        case IDC_FUNCTIONS_BY_OCCURRENCE:
        case IDC_FUNCTIONS_ALPHABETICAL:
          d->alphabetical = LOWORD(wp) == IDC_FUNCTIONS_ALPHABETICAL;
          // Kept at once, so the new order also holds after the dialog is cancelled.
          g_alphabetical = d->alphabetical;
          FillFunctions(dlg, *d);
          ShowSelectedHead(dlg, *d);
          return TRUE;
        default:
          return FALSE;
      }
    default:
      return FALSE;
  }
}

void FunctionList() {
  Editor& ed = TheEditor();
  Document& doc = ed.document();
  // The document is scanned first, so the list is built from the text as it is now.
  if (!Scanner().Scan(doc) || Scanner().Functions(doc).empty()) {
    Status(kNoFunctionsText);
    return;
  }
  ListData d;
  d.doc = &doc;
  d.alphabetical = g_alphabetical;
  if (DialogBoxParamA(App().instance, MAKEINTRESOURCEA(IDD_FUNCTION_LIST), App().frame,
                      vexal::win32::GuardedDialogProc<ListProc>, reinterpret_cast<LPARAM>(&d)) != IDOK || d.chosen < 0)
    return;
  // chosen is an index into the scanner's own list, not a row, so it holds in either order.
  const auto& f = Scanner().Functions(doc)[static_cast<std::size_t>(d.chosen)];
  GoToLine(static_cast<std::uint32_t>(f.headLine), kCommandFunctionList);
}

IncludeOptions Includes() { return ScannerIncludeOptions(); }

void StructureList() {
  Editor& ed = TheEditor();
  // Must come before the entries are collected, because the list keeps pointers into the index.
  Scanner().BuildStructureIndex(ed, Includes());
  ListData d;
  d.doc = &ed.document();
  d.structures = true;
  for (const auto& e : Scanner().Structures().Entries()) d.entries.push_back(&e);
  if (d.entries.empty()) {
    Status("No structures defined");
    return;
  }
  if (DialogBoxParamA(App().instance, MAKEINTRESOURCEA(IDD_STRUCTURE_LIST), App().frame,
                      vexal::win32::GuardedDialogProc<ListProc>, reinterpret_cast<LPARAM>(&d)) != IDOK || d.chosen < 0)
    return;
  const StructureEntry* e = d.entries[static_cast<std::size_t>(d.chosen)];
  // The entry's document is only compared with the open ones, not read. If none matches, or its
  // window can't be shown, the loop runs out and the kept text is shown instead.
  for (const auto& doc : ed.documents())
    if (doc.get() == e->document && ShowDocument(*doc)) {
      GoToLine(static_cast<std::uint32_t>(e->firstLineNumber), kCommandStructureList);
      return;
    }
  if (!e->keptText.empty()) App().prompt->ShowInfo(e->keptText);
}

// ---- "Search a function..." ----

INT_PTR CALLBACK NameProc(HWND dlg, UINT message, WPARAM wp, LPARAM lp) {
  // Points at SearchFunction's string. It is written on OK only, so cancelling keeps the earlier
  // name.
  auto* name = reinterpret_cast<std::string*>(GetWindowLongPtrA(dlg, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(dlg, DWLP_USER, lp);
      SetDlgItemTextA(dlg, IDC_SEARCH_FUNCTION_NAME, reinterpret_cast<std::string*>(lp)->c_str());
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wp) == IDOK) {
        char text[512] = {0};
        GetDlgItemTextA(dlg, IDC_SEARCH_FUNCTION_NAME, text, sizeof text);
        *name = text;
        EndDialog(dlg, IDOK);
        return TRUE;
      }
      if (LOWORD(wp) == IDCANCEL) {
        EndDialog(dlg, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

void SearchFunction() {
  // Static, so the dialog opens with the name last searched for.
  static std::string name;
  if (DialogBoxParamA(App().instance, MAKEINTRESOURCEA(IDD_SEARCH_FUNCTION), App().frame,
                      vexal::win32::GuardedDialogProc<NameProc>, reinterpret_cast<LPARAM>(&name)) != IDOK || name.empty())
    return;
  auto found = Scanner().FindFunction(TheEditor(), name);
  if (!found.doc || !found.function) {
    Status(kFunctionNotFoundText);
    return;
  }
  // Copied out first, because ShowDocument may switch windows or open a document, and the
  // scanner's record need not outlast that.
  const auto line = static_cast<std::uint32_t>(found.function->headLine);
  if (ShowDocument(*found.doc)) GoToLine(line, kCommandSearchFunction);
}

// ---- the delimiter and the definition ----

void MatchingDelimiter() {
  Editor& ed = TheEditor();
  Document& doc = ed.document();
  const analysis::TextPos dot{static_cast<std::int32_t>(ed.DotLineNumber()) - 1,
                              static_cast<std::int32_t>(ed.view().dot.offset())};
  if (doc.IsHeader(ed.view().dot.line())) return;
  auto to = MatchDelimiter(DocumentLines(doc), dot);
  if (!to) return;
  // Recorded only once a match is known, so a failed search leaves both the undo log and the dot
  // alone. GoToLine is not used because it goes to column 0, and the match has a column of its
  // own.
  RecordJump(kCommandMatch);
  ed.SetDot(doc.LineAt(static_cast<std::uint32_t>(to->line + 1)), static_cast<std::uint32_t>(to->offset));
  ed.view().redraw |= kRedrawAll | kRedrawDotMoved;
  if (HWND w = CurrentWindow()) RefreshAfterInput(w);
}

void SearchDefinition() {
  Editor& ed = TheEditor();
  Document& doc = ed.document();
  if (doc.IsHeader(ed.view().dot.line())) return;
  // The includes are set before the declarations are gathered, because the include reader is built
  // from them.
  analysis::DocumentScanner::DefinitionContext context;
  context.includes = Includes();
  context.files = &RealFileSystem();
  // The line is counted from 0 here, while FindDefinitionAt below takes the editor's number,
  // counted from 1.
  context.declarations = analysis::DeclarationSources(doc, Scanner().Functions(doc),
                                                      static_cast<std::int32_t>(ed.DotLineNumber()) - 1,
                                                      analysis::IncludeReaderFor(context.includes, doc.name()));
  const auto r = Scanner().FindDefinitionAt(ed, doc, ed.DotLineNumber(), ed.view().dot.offset(), context);
  switch (r.kind) {
    case DefinitionResult::Message: Status(r.text); return;
    case DefinitionResult::ErrorBox: App().prompt->ShowError(r.text); return;
    case DefinitionResult::OpenInclude: OpenDocument("\"" + r.text + "\""); return;
    case DefinitionResult::CaseLabels:
    case DefinitionResult::Switch:
      // Of several lines, only the first is jumped to.
      if (!r.lines.empty()) GoToLine(static_cast<std::uint32_t>(r.lines.front()), kCommandDefinition);
      return;
    case DefinitionResult::Found: {
      // Tries three places in turn: an open document, the kept text, then a file to be opened. A
      // document that can't be shown, or a line of 0, moves on to the next.
      Document* target = nullptr;
      for (const auto& d : ed.documents())
        if (d.get() == r.place.document) target = d.get();
      if (target && ShowDocument(*target) && r.place.line > 0) {
        GoToLine(static_cast<std::uint32_t>(r.place.line), kCommandDefinition);
        // Names what was found and where, with the file name in lower case.
        Status(r.what + ": " + LowerCase(target->name()) + " line " + std::to_string(r.place.line));
      } else if (!r.place.text.empty()) {
        App().prompt->ShowInfo(r.what + "\n" + r.place.text);
      } else if (!r.place.file.empty()) {
        // A place without a line number opens the file and leaves the dot where it is.
        if (OpenDocument("\"" + r.place.file + "\"") && r.place.line > 0)
          GoToLine(static_cast<std::uint32_t>(r.place.line), kCommandDefinition);
      }
      return;
    }
  }
}

}  // namespace

// Four of these functions use TheEditor().document() with no check of their own, so they rely on
// DocumentNeed::Document. The parser parameters are settings and can be changed with no document
// open.
void AddScannerCommands(CommandTable& table) {
  table.Add(kCommandFunctionList, CommandOwner::Analysis, DocumentNeed::Document, [] { FunctionList(); });
  table.Add(kCommandStructureList, CommandOwner::Analysis, DocumentNeed::Document, [] { StructureList(); });
  table.Add(kCommandSearchFunction, CommandOwner::Analysis, DocumentNeed::Document, [] { SearchFunction(); });
  table.Add(kCommandMatch, CommandOwner::Analysis, DocumentNeed::Document, [] { MatchingDelimiter(); });
  table.Add(kCommandDefinition, CommandOwner::Analysis, DocumentNeed::Document, [] { SearchDefinition(); });
  table.Add(IDM_PARSER_PARAMETERS, CommandOwner::Analysis, DocumentNeed::None, [] { ShowParserParameters(); });
}

}  // namespace vexal::analysis::win32
