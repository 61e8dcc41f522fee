// "&Grep..." and "&Symbol usage"; see grep_commands.h. The search is the portable grep's; the
// list of hits belongs to this file and is replaced (never freed under the list) each time a
// new result is shown, so a double click always finds the hit its line names.
#include "utils/grep/win32/grep_commands.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "analysis/scanner/document_scanner.h"
#include "editor/input/editor_input.h"
#include "editor/input/words.h"
#include "editor/text/editor.h"
#include "editor/undo/undo_log.h"
#include "platform/file_system.h"
#include "platform/prompt.h"
#include "platform/win32/procedure_guard.h"
#include "base/resource_ids.h"
#include "shell/commands/command_table.h"
#include "base/message_table.h"
#include "shell/output/win32/output_client.h"
#include "shell/win32/app_record.h"
#include "shell/win32/document_input.h"
#include "shell/win32/scanner_link.h"
#include "shell/win32/shell.h"
#include "shell/win32/shell_settings.h"
#include "utils/grep/grep.h"

namespace vexal::grep::win32 {
namespace {

// Runs a folder search from a dialog and a symbol search over the open documents, and lists what
// either finds in the output window. The dialog procedure checks the entries and fills a request
// kept for the whole session; the search then runs after the dialog has closed. Both searches end
// in one display step that replaces a file-wide result and refills the list from it. A double
// click maps the line's index back to that result, so hits and shown lines must stay in the same
// order, with the title in front.
constexpr int kCommandGrep = 1150;
constexpr int kCommandUsage = 1204;
constexpr int kMessageNoFiles = 1220;
constexpr int kMessageNotFound = 4049;
// The cap for each of the two history lists, search texts and folders.
constexpr std::size_t kHistory = 16;
const char kEmptyText[] = "Empty search string?";
const char kNoSymbol[] = "Place the cursor over a function or variable";
const char kNoCalls[] = "No function calls found";

// The list shown in the output window and the hits its lines stand for (line 0 is the title).
struct ShownResult {
  std::string title;
  std::vector<GrepHit> hits;
  std::vector<std::string> lines;  // as shown, hits from index 1
};
// Held at file level because the double click and tab callbacks carry no data of their own and
// look the current result up here.
ShownResult g_shown;

// Kept between openings of the dialog, so the last text, masks and flags come back as the next
// starting values. The procedure reaches it through the pointer passed at creation.
struct Dialog {
  GrepRequest request;
  std::vector<std::string> texts, folders;
  bool loaded = false;
};
// The saved setting is read on the first call only. After that the flags in the request are the
// current ones, and `Grep` writes them back to the settings.
Dialog& State() {
  static Dialog d;
  if (!d.loaded) {
    d.loaded = true;
    d.request.flags = static_cast<std::uint16_t>(Settings().editor.grep);
  }
  return d;
}

// Moves `text` to the front without duplicates: {"a", "b"} given "b" becomes {"b", "a"}. An empty
// text is ignored, and the oldest entry falls off past the cap. `text` must not refer to an
// element of `list`, since the erase would destroy it before the insert.
void PutFirst(std::vector<std::string>& list, const std::string& text) {
  if (text.empty()) return;
  std::erase(list, text);
  list.insert(list.begin(), text);
  if (list.size() > kHistory) list.resize(kHistory);
}

std::string CurrentDirectory() {
  char dir[MAX_PATH * 2] = {0};
  GetCurrentDirectoryA(sizeof dir, dir);
  return dir;
}

std::string ControlText(HWND dlg, int id) {
  HWND c = GetDlgItem(dlg, id);
  const int n = GetWindowTextLengthA(c);
  // One more than the length, because GetWindowTextA counts the closing NUL in the size it is
  // given; the resize below drops it again.
  std::string s(static_cast<std::size_t>(n) + 1, '\0');
  GetWindowTextA(c, s.data(), n + 1);
  s.resize(static_cast<std::size_t>(n));
  return s;
}

void GoToHit(const GrepHit& hit) {
  if (!OpenDocument("\"" + hit.file + "\"")) return;
  Editor& ed = TheEditor();
  // The undo log is called while the dot and the selection are still as they were before the jump,
  // so keep these two calls ahead of DropSelection and GoToLineColumn.
  TheUndoLog().SetMessage({ed.view().window, WM_COMMAND, 1123, 0});
  TheUndoLog().RememberAndRecord(ed);
  TheInput().DropSelection();
  ed.GoToLineColumn(hit.line, 0);
  ed.view().redraw |= kRedrawAll | kRedrawDotMoved;
  if (HWND w = reinterpret_cast<HWND>(ed.view().window)) {
    SetFocus(w);
    RefreshAfterInput(w);
  }
}

void OnDoubleClick(HWND listHolder) {
  auto line = output::SelectedLine(listHolder);
  // Index 0 is the title and has no hit. With 3 hits, indexes 1 to 3 open hits[0] to hits[2]; 4
  // and above are ignored.
  if (!line || line->index < 1 || static_cast<std::size_t>(line->index) > g_shown.hits.size()) return;
  GoToHit(g_shown.hits[static_cast<std::size_t>(line->index - 1)]);
}

// Builds the list from `g_shown` without changing it, so it can run again whenever the tab is
// activated.
void Refill() {
  output::BeginResultList(output::kTabSearch, OnDoubleClick);
  output::AppendLines(g_shown.lines);
}

// Replaces the shown result (the list is emptied first) and shows it.
void Show(std::string title, std::vector<GrepHit> hits, const std::vector<std::string>& lines) {
  output::ResetList();
  g_shown.title = std::move(title);
  g_shown.hits = std::move(hits);
  g_shown.lines.clear();
  // The title goes in before the hit lines; this is the shift by one that `OnDoubleClick` takes
  // off again.
  g_shown.lines.push_back(g_shown.title);
  g_shown.lines.insert(g_shown.lines.end(), lines.begin(), lines.end());
  // The tab callback is registered once for the whole run. It captures nothing and reads `g_shown`
  // when called, so it also serves each later result.
  static bool registered = false;
  if (!registered) {
    registered = true;
    output::RegisterTabActivation(output::kTabSearch, [] { Refill(); });
  }
  Refill();
}

INT_PTR CALLBACK GrepProc(HWND dlg, UINT message, WPARAM wp, LPARAM lp) {
  auto* d = reinterpret_cast<Dialog*>(GetWindowLongPtrA(dlg, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      d = reinterpret_cast<Dialog*>(lp);
      SetWindowLongPtrA(dlg, DWLP_USER, lp);
      HWND text = GetDlgItem(dlg, IDC_GREP_TEXT);
      for (const auto& t : d->texts) SendMessageA(text, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t.c_str()));
      // The last search text is only the fallback: a word at the dot of an open document replaces
      // it. With neither, the text is empty and OK starts disabled.
      std::string start = d->request.text;
      Editor& ed = TheEditor();
      if (ed.view().window && !ed.document().IsHeader(ed.view().dot.line()))
        if (auto w = WordAtDot(ed)) start = WordText(*ed.view().dot.line(), *w);
      SetWindowTextA(text, start.c_str());
      SetDlgItemTextA(dlg, IDC_GREP_MASKS, d->request.masks.empty() ? kDefaultMasks : d->request.masks.c_str());
      HWND dir = GetDlgItem(dlg, IDC_GREP_DIRECTORY);
      for (const auto& f : d->folders) SendMessageA(dir, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.c_str()));
      // The folder starts as the current one each time, not as the last one searched; earlier
      // folders are in the drop-down list.
      SetWindowTextA(dir, CurrentDirectory().c_str());
      const std::uint16_t f = d->request.flags;
      CheckDlgButton(dlg, IDC_GREP_REGEX, (f & kGrepRegex) ? BST_CHECKED : BST_UNCHECKED);
      // The box says "ignore" while the flag says "sensitive", so the two are opposites here and
      // again when OK reads the box.
      CheckDlgButton(dlg, IDC_GREP_IGNORE_CASE, (f & kGrepCaseSensitive) ? BST_UNCHECKED : BST_CHECKED);
      CheckDlgButton(dlg, IDC_GREP_WHOLE_WORDS, (f & kGrepWholeWords) ? BST_CHECKED : BST_UNCHECKED);
      CheckDlgButton(dlg, IDC_GREP_MULTIPLE, (f & kGrepMultiple) ? BST_CHECKED : BST_UNCHECKED);
      CheckDlgButton(dlg, IDC_GREP_SUBFOLDERS, (f & kGrepSubfolders) ? BST_CHECKED : BST_UNCHECKED);
      EnableWindow(GetDlgItem(dlg, IDOK), !start.empty());
      SetFocus(text);
      // FALSE tells Windows that the focus has been set here; TRUE would move it to the default
      // control.
      return FALSE;
    }
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case IDC_GREP_TEXT:
          if (HIWORD(wp) == CBN_EDITCHANGE || HIWORD(wp) == CBN_SELCHANGE) {
            // The text of a chosen entry arrives after the notification: look at it then.
            PostMessageA(dlg, WM_APP, 0, 0);
          }
          return TRUE;
        case IDOK: {
          std::string text = ControlText(dlg, IDC_GREP_TEXT);
          std::string masks = ControlText(dlg, IDC_GREP_MASKS);
          std::string folder = ControlText(dlg, IDC_GREP_DIRECTORY);
          // Each failed check returns without EndDialog, so the dialog stays open with the entries
          // as typed. Masks of blanks and tabs alone are refused here, so a request from this
          // dialog does not reach the search with empty masks.
          if (masks.find_first_not_of(" \t") == std::string::npos) {
            App().prompt->ShowError(GetMessageText(kMessageNoFiles));
            return TRUE;
          }
          if (text.empty()) {
            App().prompt->ShowError(kEmptyText);
            return TRUE;
          }
          if (folder.empty()) folder = CurrentDirectory();
          const DWORD attributes = GetFileAttributesA(folder.c_str());
          if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            App().prompt->ShowError(FormatMessageText(4036, folder));
            return TRUE;
          }
          // An empty folder name has already failed the attribute check, so back() has a character
          // to read. Adding the separator before the name is stored also makes "C:\src" and
          // "C:\src\" one history entry.
          if (folder.back() != '\\' && folder.back() != '/') folder += '\\';
          std::uint16_t f = 0;
          if (IsDlgButtonChecked(dlg, IDC_GREP_REGEX) == BST_CHECKED) f |= kGrepRegex;
          if (IsDlgButtonChecked(dlg, IDC_GREP_IGNORE_CASE) != BST_CHECKED) f |= kGrepCaseSensitive;
          if (IsDlgButtonChecked(dlg, IDC_GREP_WHOLE_WORDS) == BST_CHECKED) f |= kGrepWholeWords;
          if (IsDlgButtonChecked(dlg, IDC_GREP_SUBFOLDERS) == BST_CHECKED) f |= kGrepSubfolders;
          // This must come after the other boxes, because it clears two of their flags: 0x08A
          // (case, subfolders, whole words) becomes 0x108, leaving subfolders and multiple.
          if (IsDlgButtonChecked(dlg, IDC_GREP_MULTIPLE) == BST_CHECKED)
            f = static_cast<std::uint16_t>((f | kGrepMultiple) & ~(kGrepCaseSensitive | kGrepWholeWords));
          // The request changes only after all the checks have passed, so Cancel leaves the
          // previous one as it was.
          d->request.text = text;
          d->request.masks = masks;
          d->request.directory = folder;
          d->request.flags = f;
          PutFirst(d->texts, text);
          PutFirst(d->folders, folder);
          EndDialog(dlg, IDOK);
          return TRUE;
        }
        case IDCANCEL:
          EndDialog(dlg, IDCANCEL);
          return TRUE;
        default:
          return FALSE;
      }
    case WM_APP:
      // Handles the message posted by the text box's notifications; by now the control holds its
      // new text, so its length decides whether OK is enabled.
      EnableWindow(GetDlgItem(dlg, IDOK), GetWindowTextLengthA(GetDlgItem(dlg, IDC_GREP_TEXT)) > 0);
      return TRUE;
    default:
      return FALSE;
  }
}

void Grep() {
  Dialog& d = State();
  if (DialogBoxParamA(App().instance, MAKEINTRESOURCEA(IDD_GREP), App().frame, vexal::win32::GuardedDialogProc<GrepProc>,
                      reinterpret_cast<LPARAM>(&d)) != IDOK)
    return;
  Settings().editor.grep = d.request.flags;
  HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
  output::ShowProgress("Searching for '" + d.request.text + "'");
  // hardware_concurrency may return 0 when the count is unknown, which the clamp turns into 1; 16
  // becomes 4.
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
  GrepResult result = RunGrep(RealFileSystem(), d.request, {}, threads);
  SetCursor(old);
  output::DropProgressPrefix();
  // On either error the function returns before touching `g_shown`, so the previous result stays
  // in place.
  if (result.malformed) {
    App().prompt->ShowError(result.error);
    return;
  }
  if (!result.error.empty()) {
    App().prompt->ShowError(result.error);
    return;
  }
  if (result.hits.empty()) {
    // The list is emptied before the result behind it is dropped. With `g_shown` cleared,
    // activating the tab later does not bring the old hits back.
    output::ResetList();
    g_shown = {};
    App().prompt->ShowError(FormatMessageText(kMessageNotFound, d.request.text));
    return;
  }
  const std::string current = CurrentDirectory();
  std::vector<std::string> lines;
  lines.reserve(result.hits.size());
  for (const auto& h : result.hits) lines.push_back(FormatHit(h, current));
  // The count is taken here, before the hits are moved into `Show`.
  std::string title = FormatTitle(d.request.text, d.request.masks, result.hits.size());
  Show(std::move(title), std::move(result.hits), lines);
}

bool IsIdentifier(char c) { return IsWordChar(c); }

// The usage of the word at the dot: for a function (a C word followed by "("), every call in
// the loaded documents with the function it stands in (from the scanner's index); for any
// other word, every line of the loaded documents that names it.
void UsageOf(const std::string& word, bool function);

void SymbolUsage() {
  Editor& ed = TheEditor();
  TextLine* dotLine = ed.view().dot.line();
  auto w = ed.document().IsHeader(dotLine) ? std::nullopt : WordAtDot(ed);
  if (!w) {
    output::ShowStatus(kNoSymbol);
    return;
  }
  const std::string word = WordText(*dotLine, *w);
  // Skips blanks between the word and a parenthesis, so in a C source both "sum(a)" and "sum (a)"
  // count as a function.
  std::size_t after = w->end;
  while (after < dotLine->length && (dotLine->text[after] == ' ' || dotLine->text[after] == '\t')) ++after;
  const bool function = (ed.document().flags & kDocCSource) && after < dotLine->length && dotLine->text[after] == '(';
  UsageOf(word, function);
}

void UsageOf(const std::string& word, bool function) {
  Editor& ed = TheEditor();
  std::vector<GrepHit> hits;
  std::vector<std::string> lines;
  for (const auto& doc : ed.documents()) {
    if (doc->flags & kDocInternal) continue;
    // The scan comes before the FunctionAtLine lookups below, which ask the scanner about this
    // document.
    if (function) Scanner().Scan(*doc);
    std::uint32_t number = 0;
    for (TextLine* l = doc->first(); !doc->IsHeader(l); l = l->next) {
      ++number;
      const std::string_view v = l->View();
      // Goes on after a match inside a longer word: for "get" in "target get(x)", the match at 3
      // is rejected because "r" precedes it, and the one at 7 is taken. A line gives at most one
      // hit.
      for (std::size_t at = v.find(word); at != std::string_view::npos; at = v.find(word, at + 1)) {
        const std::size_t end = at + word.size();
        if ((at > 0 && IsIdentifier(v[at - 1])) || (end < v.size() && IsIdentifier(v[end]))) continue;
        std::size_t k = end;
        while (k < v.size() && (v[k] == ' ' || v[k] == '\t')) ++k;
        if (function && (k >= v.size() || v[k] != '(')) continue;
        std::string text(v);
        if (function) {
          const auto* f = Scanner().FunctionAtLine(*doc, number);
          if (!f || f->headLine == static_cast<std::int32_t>(number)) break;  // the definition itself
          text = f->name + ": " + text;
        }
        GrepHit hit{doc->name(), number, text};
        // Formatted before the next line moves the hit away.
        lines.push_back(FormatHit(hit, CurrentDirectory()));
        hits.push_back(std::move(hit));
        break;
      }
    }
  }
  // Unlike an unsuccessful grep, this leaves the earlier result listed and only sets the status
  // text.
  if (hits.empty()) {
    output::ShowStatus(function ? kNoCalls : FormatMessageText(kMessageNotFound, word));
    return;
  }
  std::string title = "Usage of " + word + ": " + std::to_string(hits.size()) + " hits.";
  Show(std::move(title), std::move(hits), lines);
}

}  // namespace

void ShowUsageOfName(const std::string& name) {
  // An empty name must stop here: find would match it even in blank lines.
  if (name.empty()) {
    output::ShowStatus(kNoSymbol);
    return;
  }
  UsageOf(name, false);
}

void AddGrepCommands(CommandTable& table) {
  table.Add(kCommandGrep, CommandOwner::Utilities, DocumentNeed::None, [] { Grep(); });
  // `SymbolUsage` reads the dot's line without checking for a window, hence the need for a
  // document; the grep dialog makes that check itself.
  table.Add(kCommandUsage, CommandOwner::Utilities, DocumentNeed::Document, [] { SymbolUsage(); });
}

}  // namespace vexal::grep::win32
