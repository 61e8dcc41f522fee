// The debugger's dialogs: evaluate an expression (or change a value with "EXPR = VALUE"),
// the list of watches, and the exception the debuggee raised.
#include <windows.h>

#include <cstdio>
#include <optional>
#include <utility>

#include "debugger/engine/exception_text.h"
#include "debugger/views/register_view.h"
#include "debugger/win32/debug_session.h"
#include "debugger/win32/debugger_view_ids.h"
#include "debugger/win32/views_state.h"
#include "platform/prompt.h"
#include "platform/win32/procedure_guard.h"
#include "shell/win32/app_record.h"

namespace vexal::debugger {

namespace {

// Lengths in characters. Buffers of these sizes are declared two bytes longer, so a text at the
// limit still fits with its terminating zero. The watch limit bounds both the input field and the
// texts that ListTexts copies.
constexpr int kExpressionLimit = 512;
constexpr int kWatchTextLimit = 128;

// Serves the expression box and the watch field alike. GetDlgItemTextA cuts a longer text to the
// buffer, and the zeroed buffer gives an empty string when nothing could be read.
std::string ItemText(HWND dialog, int id) {
  char text[kExpressionLimit + 2] = {0};
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

void AddLine(HWND list, const std::string& text) {
  // LB_ADDSTRING answers with the new index, or a negative value on failure; scrolling there keeps
  // the newest result in view.
  LRESULT at = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  if (at >= 0) SendMessageA(list, LB_SETTOPINDEX, static_cast<WPARAM>(at), 0);
}

// "EXPR = VALUE" (one "=", not "==") changes a value; the two sides, or nothing.
std::optional<std::pair<std::string, std::string>> Assignment(const std::string& text) {
  // "a = 5" gives "a " and " 5", blanks kept. "a == 5" holds a second "=" and is therefore
  // evaluated as an expression.
  std::size_t equals = text.find('=');
  if (equals == std::string::npos || text.find('=', equals + 1) != std::string::npos) return std::nullopt;
  // "a <= 5" has just one "=", so the character before it decides. The test for equals > 0 keeps
  // the index from running below the start of the text.
  if (equals > 0 && (text[equals - 1] == '!' || text[equals - 1] == '<' || text[equals - 1] == '>')) return std::nullopt;
  return std::make_pair(text.substr(0, equals), text.substr(equals + 1));
}

// Runs one entry of the dialog: it is remembered in the drop-down list, then evaluated or
// assigned, and the result is added to the list box. An entry is remembered even when its
// evaluation is refused or fails.
void Evaluate(HWND dialog) {
  std::string text = ItemText(dialog, IDC_DBG_EXPRESSION);
  HWND combo = GetDlgItem(dialog, IDC_DBG_EXPRESSION);
  if (!text.empty() && SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str())) == CB_ERR)
    SendMessageA(combo, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  if (!ViewsHaltedNow()) {
    App().prompt->ShowInfo("Program is running");
    return;
  }
  EvalContext c = ViewContext();
  auto assignment = Assignment(text);
  // The evaluator needs its namespace here, because this function in the unnamed namespace has the
  // same name.
  EvalResult r = assignment ? Assign(c, assignment->first, assignment->second) : debugger::Evaluate(c, text);
  if (!r.ok) {
    std::string message = r.error.empty() ? "Error evaluating\n" + text : r.error;
    App().prompt->ShowInfo(message);
    return;
  }
  // The shared registers are taken from the context after an assignment, before RefreshToolWindows
  // below redraws from the view state.
  if (assignment) Views().regs = c.regs;
  HWND list = GetDlgItem(dialog, IDC_DBG_RESULTS);
  std::string first = r.line;
  // For p with the result "{\n  a = 1\n}", feed is 1 and the head is "{", so the first list line
  // reads "p = {". The loop then adds "  a = 1" (7 characters from position 2) and "}", and ends
  // when no further line feed is found.
  std::size_t feed = first.find('\n');
  std::string head = feed == std::string::npos ? first : first.substr(0, feed);
  AddLine(list, assignment ? head : text + " = " + head);
  // An aggregate: its expanded form one text line a list line.
  while (feed != std::string::npos) {
    std::size_t next = first.find('\n', feed + 1);
    AddLine(list, first.substr(feed + 1, next == std::string::npos ? std::string::npos : next - feed - 1));
    feed = next;
  }
  // An assignment changes what the other windows show; a plain evaluation leaves them alone.
  if (assignment) RefreshToolWindows();
  // The next expression typed replaces this one.
  SendMessageA(combo, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
}

INT_PTR CALLBACK EvaluateProc(HWND dialog, UINT message, WPARAM wp, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      SendDlgItemMessageA(dialog, IDC_DBG_EXPRESSION, CB_LIMITTEXT, kExpressionLimit, 0);
      SendDlgItemMessageA(dialog, IDC_DBG_RESULTS, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(ANSI_FIXED_FONT)), FALSE);
      // A list box does not measure its own lines, so the scrollable width is set by hand, in
      // pixels.
      SendDlgItemMessageA(dialog, IDC_DBG_RESULTS, LB_SETHORIZONTALEXTENT, 2000, 0);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        // Enter arrives as IDOK and evaluates, so the dialog stays open for the next expression;
        // only IDCANCEL closes it.
        case IDOK:
        case IDC_DBG_EVALUATE: Evaluate(dialog); return TRUE;
        case IDC_DBG_RESET: SendDlgItemMessageA(dialog, IDC_DBG_RESULTS, LB_RESETCONTENT, 0, 0); return TRUE;
        case IDCANCEL: EndDialog(dialog, 0); return TRUE;
        default: break;
      }
      break;
    default: break;
  }
  return FALSE;
}

std::vector<std::string> ListTexts(HWND list) {
  std::vector<std::string> out;
  int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
  for (int k = 0; k < count; ++k) {
    char text[kWatchTextLimit + 2] = {0};
    // LB_GETTEXT takes no buffer size, so the length is checked first. An entry over the limit is
    // returned as an empty string, which keeps the positions of the others.
    if (SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(k), 0) <= kWatchTextLimit)
      SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(text));
    out.emplace_back(text);
  }
  return out;
}

// Works on the list box alone: additions and deletions reach the real watches only through OK, and
// Cancel drops them.
INT_PTR CALLBACK WatchProc(HWND dialog, UINT message, WPARAM wp, LPARAM) {
  HWND list = GetDlgItem(dialog, IDC_DBG_RESULTS);
  switch (message) {
    case WM_INITDIALOG: {
      const auto& all = Views().watches.Watches();
      // Filled from the last watch to the first, while OK adds the watches again from the top of
      // the list. The order after OK therefore depends on where WatchList::Add places a new entry.
      for (auto it = all.rbegin(); it != all.rend(); ++it)
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(it->text.c_str()));
      SendDlgItemMessageA(dialog, IDC_DBG_WATCH_FIELD, EM_LIMITTEXT, kWatchTextLimit, 0);
      SetFocus(GetDlgItem(dialog, IDC_DBG_WATCH_FIELD));
      // FALSE tells the dialog manager to leave the focus where SetFocus has just put it.
      return FALSE;
    }
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case IDC_DBG_WATCH_ADD: {
          std::string text = ItemText(dialog, IDC_DBG_WATCH_FIELD);
          // Empty texts and texts already listed are not added, but the field is cleared in either
          // case.
          if (!text.empty() &&
              SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str())) == LB_ERR)
            SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
          SetDlgItemTextA(dialog, IDC_DBG_WATCH_FIELD, "");
          SetFocus(GetDlgItem(dialog, IDC_DBG_WATCH_FIELD));
          return TRUE;
        }
        case IDC_DBG_WATCH_DELETE: {
          LRESULT at = SendMessageA(list, LB_GETCURSEL, 0, 0);
          // LB_GETCURSEL gives a negative value when nothing is selected, and then nothing is
          // deleted.
          if (at >= 0) SendMessageA(list, LB_DELETESTRING, static_cast<WPARAM>(at), 0);
          return TRUE;
        }
        case IDOK: {
          // The watches become exactly those of the list, in its order.
          std::vector<std::string> texts = ListTexts(list);
          EndDialog(dialog, 1);
          Views().watches = WatchList();
          for (const std::string& t : texts) (void)SetWatch(t);
          // Needed for an empty list as well, where the loop makes no SetWatch call that would
          // update the window.
          ShowWatchWindow(false);
          return TRUE;
        }
        case IDCANCEL: EndDialog(dialog, 0); return TRUE;
        default: break;
      }
      break;
    default: break;
  }
  return FALSE;
}

INT_PTR CALLBACK ExceptionProc(HWND dialog, UINT message, WPARAM wp, LPARAM lp) {
  switch (message) {
    case WM_INITDIALOG: {
      // The pointer comes from ShowExceptionDialog through DialogBoxParamA and is read only during
      // initialisation; everything shown is copied into the controls as text.
      const StopInfo& s = *reinterpret_cast<const StopInfo*>(lp);
      char text[160];
      std::snprintf(text, sizeof text, "0x%08x %s", s.exceptionCode, ExceptionName(s.exceptionCode).c_str());
      SetDlgItemTextA(dialog, IDC_DBG_EXC_CODE, text);
      std::snprintf(text, sizeof text, "0x%x", s.exceptionFlags);
      SetDlgItemTextA(dialog, IDC_DBG_EXC_FLAGS, text);
      std::snprintf(text, sizeof text, "0x%x", s.address);
      SetDlgItemTextA(dialog, IDC_DBG_EXC_ADDRESS, text);
      std::snprintf(text, sizeof text, "%d", static_cast<int>(s.parameters.size()));
      SetDlgItemTextA(dialog, IDC_DBG_EXC_COUNT, text);
      for (std::uint32_t p : s.parameters) {
        std::snprintf(text, sizeof text, "0x%x", p);
        SendDlgItemMessageA(dialog, IDC_DBG_EXC_PARAMETERS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
      }
      // These registers belong to this halt because Refresh reads them before it opens the dialog.
      SetDlgItemTextA(dialog, IDC_DBG_EXC_REGISTERS, RegisterSummary(Views().regs).c_str());
      SetDlgItemTextA(dialog, IDC_DBG_EXC_TEXT, s.text.c_str());
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) EndDialog(dialog, 0);
      return TRUE;
    default: break;
  }
  return FALSE;
}

}  // namespace

// Adding a watch needs a halted debuggee, since ViewContext dereferences the session. The user is
// told about an error from WatchList::Add, but a refusal because the program runs is silent.
bool SetWatch(const std::string& text) {
  if (!ViewsHaltedNow()) return false;
  EvalContext c = ViewContext();
  std::string error = Views().watches.Add(c, text);
  if (!error.empty()) {
    App().prompt->ShowError(error);
    return false;
  }
  ShowWatchWindow(false);
  return true;
}

void ShowEvaluateDialog() {
  DialogBoxParamA(App().instance, MAKEINTRESOURCEA(IDD_DBG_EVALUATE), App().frame, win32::GuardedDialogProc<EvaluateProc>, 0);
}

void ShowWatchDialog() {
  DialogBoxParamA(App().instance, MAKEINTRESOURCEA(IDD_DBG_WATCHES), App().frame, win32::GuardedDialogProc<WatchProc>, 0);
}

void ShowExceptionDialog(const StopInfo& stop) {
  // The call returns only when the dialog has closed, so passing the address of the caller's stop
  // is enough.
  DialogBoxParamA(App().instance, MAKEINTRESOURCEA(IDD_DBG_EXCEPTION), App().frame, win32::GuardedDialogProc<ExceptionProc>,
                  reinterpret_cast<LPARAM>(&stop));
}

}  // namespace vexal::debugger
