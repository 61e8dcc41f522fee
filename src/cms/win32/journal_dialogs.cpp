// The review of the journal; see journal_dialogs.h.
#include "cms/win32/journal_dialogs.h"

#include "cms/ops/cms_names.h"
#include "cms/views/journal_review.h"
#include "cms/win32/dialog_template.h"
#include "platform/win32/procedure_guard.h"

namespace vexal::cms::win32 {

namespace {

// Shows the CMS journal in a list, narrowed by four combo boxes. ShowJournalReview gathers the
// modules and users to choose from and runs the dialog. On opening, the procedure fills the combos
// and then calls Review, which reads the journal file, builds a filter from the current choices
// and shows the resulting titles, lines and count. No journal text is kept between calls, so the
// display reflects the file as it was at the last reading.
constexpr WORD kIdModule = 400, kIdUser = 401, kIdMonth = 402, kIdOperation = 403, kIdTitles = 404, kIdList = 405,
               kIdCount = 406;

// Lives on the stack of ShowJournalReview, which is enough because the dialog is modal. The two
// lists are needed only to fill the combos.
struct ReviewData {
  CmsSession* session;
  std::vector<std::string> modules, users;
};

// The entry for no filter is added last and selected: after three modules it stands in row 3,
// which equals entries.size(). This relies on the combo being unsorted.
void FillCombo(HWND d, int id, const std::vector<std::string>& entries) {
  for (const auto& e : entries) SendDlgItemMessageA(d, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(e.c_str()));
  SendDlgItemMessageA(d, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kAnyFilter));
  SendDlgItemMessageA(d, id, CB_SETCURSEL, entries.size(), 0);
}

std::string Chosen(HWND d, int id) {
  const LRESULT row = SendDlgItemMessageA(d, id, CB_GETCURSEL, 0, 0);
  // Without a selection the filter lets everything through rather than matching an empty name.
  if (row == CB_ERR) return kAnyFilter;
  char text[600] = {0};
  SendDlgItemMessageA(d, id, CB_GETLBTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text));
  return text;
}

// Each change of a filter reads the whole journal again.
void Review(HWND d, ReviewData& data) {
  CmsSession& s = *data.session;
  std::string log;
  const std::string path = JoinPath(s.cmsDir, kJournalName);
  // A missing journal counts as an empty one. On other read errors the message takes the place of
  // the count, and the list keeps its earlier lines.
  if (FileError e = s.fs.ReadFile(path, log); e && e.kind != FileError::NotFound) {
    SetItemText(d, kIdCount, path + ": " + e.message);
    return;
  }
  JournalFilter f;
  f.module = Chosen(d, kIdModule);
  f.user = Chosen(d, kIdUser);
  f.month = Chosen(d, kIdMonth);
  f.operation = Chosen(d, kIdOperation);
  JournalReview r = ReviewJournal(log, f);
  SetItemText(d, kIdTitles, r.titles);
  // Drawing is off while the list is refilled so that it does not flicker. Turning it on again
  // does not repaint what was missed, hence the InvalidateRect.
  SendDlgItemMessageA(d, kIdList, WM_SETREDRAW, FALSE, 0);
  FillList(d, kIdList, r.lines);
  SendDlgItemMessageA(d, kIdList, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(GetDlgItem(d, kIdList), nullptr, TRUE);
  SetItemText(d, kIdCount, r.CountLine());
}

INT_PTR CALLBACK ReviewProc(HWND d, UINT message, WPARAM wp, LPARAM lp) {
  auto* data = reinterpret_cast<ReviewData*>(GetWindowLongPtrA(d, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowLongPtrA(d, DWLP_USER, lp);
      data = reinterpret_cast<ReviewData*>(lp);
      HFONT fixed = static_cast<HFONT>(GetStockObject(ANSI_FIXED_FONT));
      // The titles and the list need the same fixed-width font for their columns to line up.
      SendDlgItemMessageA(d, kIdList, WM_SETFONT, reinterpret_cast<WPARAM>(fixed), FALSE);
      SendDlgItemMessageA(d, kIdTitles, WM_SETFONT, reinterpret_cast<WPARAM>(fixed), FALSE);
      FillCombo(d, kIdModule, data->modules);
      FillCombo(d, kIdUser, data->users);
      FillCombo(d, kIdMonth, std::vector<std::string>(std::begin(kMonthNames), std::end(kMonthNames)));
      FillCombo(d, kIdOperation, std::vector<std::string>(std::begin(kJournalOperations), std::end(kJournalOperations)));
      // Must come after the combos are filled, because Review reads their selection. Setting a
      // selection from code sends no CBN_SELCHANGE, so the first display needs this call.
      Review(d, *data);
      return TRUE;
    }
    case WM_COMMAND:
      if (HIWORD(wp) == CBN_SELCHANGE) {
        Review(d, *data);
        return TRUE;
      }
      if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) {
        EndDialog(d, IDOK);
        return TRUE;
      }
      break;
    default:
      break;
  }
  return FALSE;
}

}  // namespace

void ShowJournalReview(HWND owner, CmsSession& session, const VersionsProject& project) {
  ReviewData data{&session, {}, {}};
  for (const auto& f : project.files) data.modules.push_back(BaseName(f));
  // The caller's login comes first and is skipped in the loop: for the login "ann" and the users
  // ann and bob, the list is ann, bob.
  data.users.push_back(session.login);
  for (const auto& u : project.users)
    if (u != session.login) data.users.push_back(u);
  DialogLayout layout{"Review of CMS operations", 400, 230, {}};
  layout.Label(7, 7, 90, "Module")
      .Label(102, 7, 90, "User")
      .Label(197, 7, 90, "Month")
      .Label(292, 7, 90, "Operation")
      .Combo(7, 18, 90, kIdModule)
      .Combo(102, 18, 90, kIdUser)
      .Combo(197, 18, 90, kIdMonth)
      .Combo(292, 18, 90, kIdOperation)
      .Label(7, 36, 386, "", kIdTitles)
      .List(7, 47, 386, 150, kIdList, false)
      .Label(7, 201, 300, "", kIdCount)
      .Button(343, 210, 50, IDOK, "Close", true);
  RunDialog(owner, layout, vexal::win32::GuardedDialogProc<ReviewProc>, reinterpret_cast<LPARAM>(&data));
}

}  // namespace vexal::cms::win32
