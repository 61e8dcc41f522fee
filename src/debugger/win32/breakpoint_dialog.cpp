// The breakpoint dialog ("Edit breakpoints", command 370): the program's functions by module,
// the established breakpoints, and a field for "source, line number". Every change goes
// through the same toggle as F2, so the editor's marks follow.
#include <windows.h>

#include <cctype>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "debugger/dbginfo/debug_info.h"
#include "debugger/engine/step_engine.h"
#include "debugger/win32/debug_session.h"
#include "debugger/win32/debugger_view_ids.h"
#include "debugger/win32/views_state.h"
#include "platform/prompt.h"
#include "platform/win32/procedure_guard.h"
#include "shell/win32/app_record.h"

namespace vexal::debugger {

namespace {

// Module numbers start at 1 in the loops below, so 0 is free to mean no filter.
constexpr LPARAM kAllModules = 0;

// The callback is created empty on first use and stays so until SetBreakpointToggle fills it.
// Calling an empty std::function throws, so Establish and Erase test it first.
std::function<bool(const std::string&, std::uint32_t)>& Toggle() {
  static std::function<bool(const std::string&, std::uint32_t)> toggle;
  return toggle;
}

std::string BaseName(const std::string& path) {
  std::size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Trim(std::string s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.erase(0, 1);
  return s;
}

// The session pointer is used without a test here and elsewhere in the dialog, so a session must
// exist for as long as the dialog is open.
dbginfo::DebugInfo& Info() { return Views().session->Info(); }

// A function's list data: its module in the high half, its index in the low half.
LPARAM FunctionKey(std::uint32_t module, std::size_t index) {
  // Module 3 and index 5 give 0x30005, which ChosenFunction splits again. The index must stay
  // below 65536 or it would spill into the module number.
  return static_cast<LPARAM>(module << 16 | static_cast<std::uint32_t>(index));
}

void FillFunctions(HWND dialog, LPARAM onlyModule) {
  HWND list = GetDlgItem(dialog, IDC_DBG_BP_FUNCTIONS);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  for (int n = 1; n <= Info().ModuleCount(); ++n) {
    const dbginfo::DbgModule* m = Info().Module(static_cast<std::uint32_t>(n));
    // A module without line numbers is left out, since a breakpoint is set by source line.
    if (!m || m->lineNumber.empty() || (onlyModule != kAllModules && onlyModule != n)) continue;
    for (std::size_t k = 0; k < m->functions.size(); ++k) {
      std::string name = SourceFunctionName(m->functions[k].name);
      LRESULT at = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
      // The key is attached at the index the list box returned, which stays right even if the box
      // sorts its entries. A negative result means that the string was not added.
      if (at >= 0) SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(at), FunctionKey(static_cast<std::uint32_t>(n), k));
    }
  }
}

void FillBreakpoints(HWND dialog) {
  HWND list = GetDlgItem(dialog, IDC_DBG_BP_LIST);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  StepEngine& e = Views().session->Engine();
  for (const DbgBreakpoint& b : e.Breakpoints().Records()) {
    // Only breakpoints carrying the user flag are listed. The item data is the breakpoint's
    // number, by which Erase finds the record again.
    if (!b.Has(BP_USER)) continue;
    std::string text = e.BreakpointListEntry(b);
    LRESULT at = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    if (at >= 0) SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(at), b.number);
  }
}

// The function chosen in the list, with its source line; null when none.
dbginfo::DbgFunction* ChosenFunction(HWND dialog) {
  HWND list = GetDlgItem(dialog, IDC_DBG_BP_FUNCTIONS);
  LRESULT at = SendMessageA(list, LB_GETCURSEL, 0, 0);
  if (at < 0) return nullptr;
  auto key = static_cast<std::uint32_t>(SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(at), 0));
  return Info().Function(key >> 16, key & 0xFFFF);
}

// Returns 0 when there is no line, which Add treats as failure. BuildLineSlice has to succeed
// before lineSlice is read, so the order of the tests matters.
std::uint32_t FirstLine(dbginfo::DbgFunction& f) {
  const dbginfo::DbgModule* m = Info().Module(f.module);
  if (!m || !Info().BuildLineSlice(f) || f.lineSlice.first >= m->lineNumber.size()) return 0;
  return m->lineNumber[f.lineSlice.first];
}

// With no function chosen the text stays empty, which wipes the address of an earlier choice.
void ShowAddress(HWND dialog) {
  dbginfo::DbgFunction* f = ChosenFunction(dialog);
  const dbginfo::DbgModule* m = f ? Info().Module(f->module) : nullptr;
  char text[300] = "";
  if (f && m) std::snprintf(text, sizeof text, "Address: %x %s: %u", f->start, BaseName(m->sourceFile).c_str(), FirstLine(*f));
  SetDlgItemTextA(dialog, IDC_DBG_BP_ADDRESS, text);
}

// Sets a breakpoint at the nearest line with code, unless one is there already.
bool Establish(std::uint32_t module, std::uint32_t line) {
  const dbginfo::DbgModule* m = Info().Module(module);
  // The cast to 16 bits loses nothing for a typed line, because Add refuses numbers from 65536 up.
  dbginfo::LineAndAddress nearest = m ? Info().NearestLineWithCode(module, static_cast<std::uint16_t>(line))
                                   : dbginfo::LineAndAddress{};
  if (!m || !nearest.address || !Toggle()) return false;
  // The toggle would remove a breakpoint that already exists, so finding one counts as success and
  // nothing is called.
  if (Views().session->Engine().Breakpoints().FindByModuleLine(module, nearest.line, true)) return true;
  // The line passed on is the nearest one with code, which can differ from the line asked for.
  return Toggle()(m->sourceFile, nearest.line);
}

// Text in the field takes precedence over the function chosen in the list; the function is used
// only when the field is blank.
void Add(HWND dialog) {
  char field[300] = {0};
  GetDlgItemTextA(dialog, IDC_DBG_BP_FIELD, field, sizeof field);
  std::string text = Trim(field);
  bool ok = false;
  if (!text.empty()) {
    // "source, line number" (a colon or a blank also separates them).
    std::size_t cut = text.find_last_of(",: ");
    std::string source = cut == std::string::npos ? "" : Trim(text.substr(0, cut));
    std::string number = cut == std::string::npos ? "" : Trim(text.substr(cut + 1));
    char* end = nullptr;
    unsigned long line = number.empty() ? 0 : std::strtoul(number.c_str(), &end, 10);
    std::uint32_t module = source.empty() ? 0 : Info().ModuleOfSourceFile(source);
    // The number must be used up to its last character, so "12a" is refused, as is a missing
    // number, for which end stays null.
    ok = module && line > 0 && line < 65536 && end && !*end && Establish(module, static_cast<std::uint32_t>(line));
    // The field is cleared only on success, so that a refused entry can be corrected.
    if (ok) SetDlgItemTextA(dialog, IDC_DBG_BP_FIELD, "");
  } else if (dbginfo::DbgFunction* f = ChosenFunction(dialog)) {
    std::uint32_t line = FirstLine(*f);
    ok = line && Establish(f->module, line);
  } else {
    App().prompt->ShowInfo("Select a function to establish a breakpoint there");
    return;
  }
  if (!ok) App().prompt->ShowError("Impossible to establish the breakpoint");
  FillBreakpoints(dialog);
}

// Takes the breakpoint away through the same toggle as F2.
void Erase(int number) {
  // A number that no longer exists gives a null b and hence a null m, so testing m also guards the
  // use of b->line.
  DbgBreakpoint* b = Views().session->Engine().Breakpoints().Find(number);
  const dbginfo::DbgModule* m = b ? Info().Module(b->module) : nullptr;
  if (m && Toggle()) (void)Toggle()(m->sourceFile, b->line);
}

INT_PTR CALLBACK BreakpointProc(HWND dialog, UINT message, WPARAM wp, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      HWND modules = GetDlgItem(dialog, IDC_DBG_BP_MODULES);
      SendMessageA(modules, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("(all)"));
      SendMessageA(modules, CB_SETITEMDATA, 0, kAllModules);
      for (int n = 1; n <= Info().ModuleCount(); ++n) {
        const dbginfo::DbgModule* m = Info().Module(static_cast<std::uint32_t>(n));
        // This is the same test as in FillFunctions, so no module is offered whose function list
        // would be skipped.
        if (!m || m->lineNumber.empty()) continue;
        std::string name = BaseName(m->sourceFile);
        LRESULT at = SendMessageA(modules, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        if (at >= 0) SendMessageA(modules, CB_SETITEMDATA, static_cast<WPARAM>(at), n);
      }
      SendMessageA(modules, CB_SETCURSEL, 0, 0);
      // Selecting an entry by message sends no CBN_SELCHANGE, so the first fill has to be made
      // here.
      FillFunctions(dialog, kAllModules);
      FillBreakpoints(dialog);
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case IDC_DBG_BP_MODULES:
          if (HIWORD(wp) == CBN_SELCHANGE) {
            HWND modules = GetDlgItem(dialog, IDC_DBG_BP_MODULES);
            LRESULT at = SendMessageA(modules, CB_GETCURSEL, 0, 0);
            // Index 0 is the "(all)" entry and a negative index means no selection; both show the
            // functions of all listed modules.
            FillFunctions(dialog, at > 0 ? SendMessageA(modules, CB_GETITEMDATA, static_cast<WPARAM>(at), 0) : kAllModules);
            // Refilling the list drops its selection, so this call blanks the address line.
            ShowAddress(dialog);
          }
          return TRUE;
        case IDC_DBG_BP_FUNCTIONS:
          if (HIWORD(wp) == LBN_SELCHANGE) ShowAddress(dialog);
          // A double click does the same as the Add button, so text left in the field still wins
          // over the clicked function.
          if (HIWORD(wp) == LBN_DBLCLK) Add(dialog);
          return TRUE;
        // Enter adds a breakpoint and leaves the dialog open; only IDCANCEL ends it.
        case IDOK:
        case IDC_DBG_BP_ADD: Add(dialog); return TRUE;
        case IDC_DBG_BP_ERASE: {
          HWND list = GetDlgItem(dialog, IDC_DBG_BP_LIST);
          LRESULT at = SendMessageA(list, LB_GETCURSEL, 0, 0);
          if (at >= 0) Erase(static_cast<int>(SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(at), 0)));
          FillBreakpoints(dialog);
          return TRUE;
        }
        case IDC_DBG_BP_CLEAR: {
          // The numbers are gathered first because Erase changes the breakpoint records through
          // the toggle, which must not happen while a loop is walking over them.
          std::vector<int> numbers;
          for (const DbgBreakpoint& b : Views().session->Engine().Breakpoints().Records())
            if (b.Has(BP_USER)) numbers.push_back(b.number);
          for (int n : numbers) Erase(n);
          FillBreakpoints(dialog);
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

}  // namespace

// Until a callable is set here, the dialog still opens and lists breakpoints, but Establish
// returns false and Erase does nothing.
void SetBreakpointToggle(std::function<bool(const std::string& file, std::uint32_t line)> toggle) {
  Toggle() = std::move(toggle);
}

// The dialog is modal, so this call returns only after EndDialog. The session must be there
// beforehand, because WM_INITDIALOG already reads its debug information.
void ShowBreakpointDialog() {
  DialogBoxParamA(App().instance, MAKEINTRESOURCEA(IDD_DBG_BREAKPOINTS), App().frame,
                  win32::GuardedDialogProc<BreakpointProc>, 0);
}

}  // namespace vexal::debugger
