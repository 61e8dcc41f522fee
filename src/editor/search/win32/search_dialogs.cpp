// The search dialogs; see search_dialogs.h. Each "FindFlags" bit has its control (or pair of
// radio buttons) in a small table per dialog, so reading and setting the flags is one loop.
#include "editor/search/win32/search_dialogs.h"

#include "platform/win32/procedure_guard.h"
#include "base/resource_ids.h"
#include "shell/win32/app_record.h"

namespace vexal::search::win32 {
namespace {

// Shows the find, replace and confirmation boxes and carries their values to and from the search
// session. Find and replace share one dialog procedure: it fills the controls from the session
// when the box opens and writes them back only on OK, so cancelling leaves the session as it was.
// Rows of this type tie a flag bit to its controls, and ShowFlags and ReadFlags walk them in
// opposite directions. The confirmation box touches no session state; it returns a button number,
// which AskReplace turns into a Confirmation.
struct FlagControl {
  std::uint16_t bit;
  int on;   // checked: the bit is set
  int off;  // the other radio button of the pair; 0 for a check box
};

// Forwards has no row, because ReadFlags derives it from the backwards bit. A new option needs a
// row here to be shown and read.
constexpr FlagControl kFindControls[] = {
    {kFindAllWindows, IDC_FIND_ALL_WINDOWS, IDC_FIND_CURRENT_WINDOW},
    {kFindRegex, IDC_FIND_REGEX, IDC_FIND_EXACT},
    {kFindIgnoreCase, IDC_FIND_IGNORE_CASE, IDC_FIND_CASE_SENSITIVE},
    {kFindBackwards, IDC_FIND_BACKWARDS, IDC_FIND_FORWARDS},
    {kFindWrap, IDC_FIND_WRAP, 0},
    {kFindWholeWords, IDC_FIND_WHOLE_WORDS, 0},
    {kFindIconized, IDC_FIND_ICONIZED, 0},
    {kFindSimilar, IDC_FIND_SIMILAR, 0},
};

// The replace box has its own control numbers for case, direction and wrap, and adds confirmation
// and the function limit, so the two tables cannot be merged.
constexpr FlagControl kReplaceControls[] = {
    {kFindAllWindows, IDC_FIND_ALL_WINDOWS, IDC_FIND_CURRENT_WINDOW},
    {kFindRegex, IDC_FIND_REGEX, IDC_FIND_EXACT},
    {kFindIgnoreCase, IDC_REPLACE_IGNORE_CASE, IDC_REPLACE_RESPECT_CASE},
    {kFindBackwards, IDC_REPLACE_BACKWARDS, IDC_REPLACE_FORWARDS},
    {kFindWrap, IDC_REPLACE_WRAP, 0},
    {kFindConfirm, IDC_REPLACE_CONFIRM, 0},
    {kFindWholeWords, IDC_FIND_WHOLE_WORDS, 0},
    {kFindIconized, IDC_FIND_ICONIZED, 0},
    {kFindByFunction, IDC_REPLACE_BY_FUNCTION, 0},
    {kFindSimilar, IDC_FIND_SIMILAR, 0},
};

// Lives on the stack of the function that shows the box. That is long enough, because
// DialogBoxParamA returns only after the box has closed.
struct DialogState {
  SearchDialogData* data;
  bool replace;
};

// Both buttons of a pair are set explicitly, since CheckDlgButton changes only the button it is
// given.
template <std::size_t N>
void ShowFlags(HWND dlg, const FlagControl (&controls)[N], std::uint16_t flags) {
  for (const auto& c : controls) {
    const bool set = flags & c.bit;
    CheckDlgButton(dlg, c.on, set ? BST_CHECKED : BST_UNCHECKED);
    if (c.off) CheckDlgButton(dlg, c.off, set ? BST_UNCHECKED : BST_CHECKED);
  }
}

// Starts from the flags passed in and changes only bits that have a row, plus the direction. So OK
// in the find box keeps the confirm and by-function settings, which only the replace box shows.
template <std::size_t N>
std::uint16_t ReadFlags(HWND dlg, const FlagControl (&controls)[N], std::uint16_t flags) {
  for (const auto& c : controls) {
    if (IsDlgButtonChecked(dlg, c.on) == BST_CHECKED) flags |= c.bit;
    else flags &= static_cast<std::uint16_t>(~c.bit);
  }
  // The direction is one of two.
  if (flags & kFindBackwards) flags &= static_cast<std::uint16_t>(~kFindForwards);
  else flags |= kFindForwards;
  return flags;
}

std::string ControlText(HWND dlg, int id) {
  HWND control = GetDlgItem(dlg, id);
  const int length = GetWindowTextLengthA(control);
  // One character more than the length, for the terminating zero that GetWindowTextA writes: 5
  // characters need a buffer of 6, and the resize then drops the zero again.
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  GetWindowTextA(control, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(length));
  return text;
}

void FillCombo(HWND dlg, int id, const std::string& current, const std::vector<std::string>& history) {
  HWND combo = GetDlgItem(dlg, id);
  for (const auto& h : history) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(h.c_str()));
  // The edit field is set apart from the list, as the current text need not be in the history.
  SetWindowTextA(combo, current.c_str());
}

INT_PTR CALLBACK SearchDialogProc(HWND dlg, UINT message, WPARAM wp, LPARAM lp) {
  auto* state = reinterpret_cast<DialogState*>(GetWindowLongPtrA(dlg, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      state = reinterpret_cast<DialogState*>(lp);
      // Stored for the later messages, which do not carry the pointer. Messages sent before this
      // one find `state` null, so it may be used only here and in WM_COMMAND.
      SetWindowLongPtrA(dlg, DWLP_USER, lp);
      SearchSession& s = *state->data->session;
      FillCombo(dlg, IDC_FIND_TEXT, s.text, s.history);
      if (state->replace) {
        FillCombo(dlg, IDC_REPLACE_TEXT, s.replacement, s.replacementHistory);
        ShowFlags(dlg, kReplaceControls, s.flags);
        HWND list = GetDlgItem(dlg, IDC_REPLACE_FUNCTIONS);
        for (const auto& f : state->data->functions) SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.c_str()));
        // The row number serves as the index into `functions`, both here and when OK reads it
        // back, so the list must keep the order in which the names were added.
        if (state->data->function >= 0) SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(state->data->function), 0);
        if (state->data->functions.empty()) {
          EnableWindow(list, FALSE);
          EnableWindow(GetDlgItem(dlg, IDC_REPLACE_BY_FUNCTION), FALSE);
          // Unchecked as well as disabled, because ReadFlags would still read a checked box and
          // keep the bit.
          CheckDlgButton(dlg, IDC_REPLACE_BY_FUNCTION, BST_UNCHECKED);
        }
      } else {
        ShowFlags(dlg, kFindControls, s.flags);
      }
      // A range from 0 to -1 selects the whole text, so typing replaces it.
      SendDlgItemMessageA(dlg, IDC_FIND_TEXT, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
      SetFocus(GetDlgItem(dlg, IDC_FIND_TEXT));
      // FALSE tells the dialog manager to keep the focus just set; TRUE would let it choose a
      // control itself.
      return FALSE;
    }
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case IDOK: {
          SearchSession& s = *state->data->session;
          s.text = ControlText(dlg, IDC_FIND_TEXT);
          if (state->replace) {
            s.replacement = ControlText(dlg, IDC_REPLACE_TEXT);
            s.flags = ReadFlags(dlg, kReplaceControls, s.flags);
            state->data->function = static_cast<int>(SendDlgItemMessageA(dlg, IDC_REPLACE_FUNCTIONS, CB_GETCURSEL, 0, 0));
            // CB_GETCURSEL gives -1 when no row is chosen. Without a function there is nothing to
            // limit the replace to, so the bit is cleared.
            if (state->data->function < 0) s.flags &= static_cast<std::uint16_t>(~kFindByFunction);
          } else {
            s.flags = ReadFlags(dlg, kFindControls, s.flags);
          }
          EndDialog(dlg, IDOK);
          return TRUE;
        }
        case IDCANCEL:
          EndDialog(dlg, IDCANCEL);
          return TRUE;
        case IDC_FIND_HELP:
          WinHelpA(App().frame, App().helpFile.empty() ? "vexal.hlp" : App().helpFile.c_str(), HELP_CONTEXT, IDD_FIND);
          return TRUE;
        default:
          return FALSE;
      }
    default:
      return FALSE;
  }
}

INT_PTR CALLBACK ConfirmProc(HWND dlg, UINT message, WPARAM wp, LPARAM lp) {
  switch (message) {
    case WM_INITDIALOG: {
      // Below the caret's line when the box would hide the match.
      const auto* caret = reinterpret_cast<const POINT*>(lp);
      RECT r;
      GetWindowRect(dlg, &r);
      // Both are screen coordinates, with a margin of 8 pixels. A box from 300 to 400 moves when
      // the caret is at 292 to 408; a caret at 350 puts its top at 374. The left edge and the size
      // stay.
      if (caret && caret->y >= r.top - 8 && caret->y <= r.bottom + 8) {
        const int height = r.bottom - r.top;
        SetWindowPos(dlg, nullptr, r.left, caret->y + 24, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        (void)height;
      }
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case IDC_CONFIRM_YES:
        case IDC_CONFIRM_NO:
        case IDC_CONFIRM_ALL:
        case IDCANCEL:
          EndDialog(dlg, LOWORD(wp));
          return TRUE;
        // Enter can arrive as IDOK, which counts as Yes.
        case IDOK:
          EndDialog(dlg, IDC_CONFIRM_YES);
          return TRUE;
        default:
          return FALSE;
      }
    default:
      return FALSE;
  }
}

}  // namespace

// True only for OK. Cancelling and a box that could not be created both give false, and the caller
// then leaves everything unchanged.
bool ShowFindDialog(HWND owner, SearchDialogData& data) {
  DialogState state{&data, false};
  return DialogBoxParamA(App().instance, MAKEINTRESOURCEA(IDD_FIND), owner, vexal::win32::GuardedDialogProc<SearchDialogProc>,
                         reinterpret_cast<LPARAM>(&state)) == IDOK;
}

// On true, `data.function` holds the chosen row, or a negative number when none was chosen.
bool ShowReplaceDialog(HWND owner, SearchDialogData& data) {
  DialogState state{&data, true};
  return DialogBoxParamA(App().instance, MAKEINTRESOURCEA(IDD_REPLACE), owner,
                         vexal::win32::GuardedDialogProc<SearchDialogProc>, reinterpret_cast<LPARAM>(&state)) == IDOK;
}

Confirmation AskReplace(HWND owner, HWND documentWindow) {
  POINT caret{0, 0};
  POINT* at = nullptr;
  if (documentWindow && GetCaretPos(&caret)) {
    // GetCaretPos gives client coordinates, while ConfirmProc compares with the box's screen
    // rectangle. Without a window or a caret position `at` stays null and the box is not moved.
    ClientToScreen(documentWindow, &caret);
    at = &caret;
  }
  const INT_PTR answer = DialogBoxParamA(App().instance, MAKEINTRESOURCEA(IDD_CONFIRM_REPLACE), owner,
                                         vexal::win32::GuardedDialogProc<ConfirmProc>, reinterpret_cast<LPARAM>(at));
  switch (answer) {
    case IDC_CONFIRM_YES: return Confirmation::Yes;
    case IDC_CONFIRM_NO: return Confirmation::No;
    case IDC_CONFIRM_ALL: return Confirmation::All;
    // Takes in the Cancel button, Escape and a box that failed to open, so a replace-all stops
    // when no answer could be had.
    default: return Confirmation::Cancel;
  }
}

}  // namespace vexal::search::win32
