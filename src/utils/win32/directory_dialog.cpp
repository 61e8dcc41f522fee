// The comparison of two directories; see directory_dialog.h.
#include "utils/win32/directory_dialog.h"

#include <vector>

#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/prompt.h"
#include "utils/win32/comparison_host.h"
#include "utils/compare/directory_compare.h"
#include "utils/compare/report.h"
#include "utils/compare_ui/comparison_text.h"
#include "utils/win32/changes_dialog.h"
#include "utils/win32/compared_files.h"
#include "base/resource_ids.h"
#include "platform/win32/procedure_guard.h"

namespace vexal {

namespace {

// Lists the names found in one directory only and in both, then compares the common files pair by
// pair on request. ShowDirectoryComparison gathers the names before the dialog opens and keeps the
// request on its stack during the modal run, so the pointer stored in the dialog stays valid. The
// list box of common names is the working list: RemoveSelected deletes from it and Details reads
// it, while `found` stays unchanged. ComparePair then writes to the report or opens the "Diff"
// dialog.
struct DirectoryRequest {
  std::string dir1, dir2, pattern1, pattern2, report;
  std::string shown1, shown2;  // the directories as the user named them, for the captions
  bool ignoreBlanks = false, ignoreCase = false;
  compare::DirectoryComparison found;
};

// The directory (full and as named) and the pattern of a name: a pattern only when the last
// part has wild cards.
void SplitPattern(const std::string& name, std::string& dir, std::string& shown, std::string& pattern) {
  const size_t slash = name.find_last_of("\\/");
  const std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
  if (last.find_first_of("*?") == std::string::npos) {
    shown = name;
    dir = win32::FullPathOf(name);
    pattern = "*.*";
    return;
  }
  shown = slash == std::string::npos ? std::string() : name.substr(0, slash);
  // Keeps the separator that the caption name drops: without it C:\*.c would mean the current
  // directory of drive C, not its root.
  dir = win32::FullPathOf(slash == std::string::npos ? std::string(".") : name.substr(0, slash + 1));
  pattern = last;
}

// Adds no second separator after a root such as C:\. An empty directory gives the bare name, as in
// the captions of a pattern typed without a directory.
std::string Join(const std::string& dir, const std::string& name) {
  return dir.empty() || dir.back() == '\\' || dir.back() == '/' ? dir + name : dir + "\\" + name;
}

void Fill(HWND dialog, int id, const std::vector<std::string>& names) {
  for (const std::string& n : names) SendDlgItemMessageA(dialog, id, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(n.c_str()));
}

std::string CmsDate() {
  const LocalTime t = RealClock().LocalNow();
  return std::to_string(t.year) + "." + std::to_string(t.month) + "." + std::to_string(t.day) + "." +
         std::to_string(t.hour) + "." + std::to_string(t.minute) + "." + std::to_string(t.second);
}

// One pair: 0 identical, 1 different (reported or shown), 2 failed.
int ComparePair(HWND dialog, const DirectoryRequest& r, const std::string& name) {
  const std::string a = Join(r.dir1, name), b = Join(r.dir2, name);
  // This first comparison lets identical pairs pass silently, where ShowChangesDialog would report
  // "Files identical" for each. That dialog gets the paths and returns the same 0, 1 and 2, so its
  // result is passed on.
  if (r.report.empty()) {
    std::string bytes1, bytes2;
    FileSystem& fs = RealFileSystem();
    // A ReadFile result that tests true is an error; if the first file fails, the second is not
    // read.
    if (fs.ReadFile(a, bytes1) || fs.ReadFile(b, bytes2)) return 2;
    const std::string t1 = compare::WithLfEnds(bytes1), t2 = compare::WithLfEnds(bytes2);
    compare::DiffResult d = compare::CompareLines(compare::SplitLines(t1), compare::SplitLines(t2),
                                                  {r.ignoreBlanks, r.ignoreCase});
    if (d.code == 0) return 0;
    if (d.code != 1) return 2;
    return ShowChangesDialog(dialog, a, b, Join(r.shown1, name), Join(r.shown2, name), r.ignoreBlanks,
                             r.ignoreCase);
  }
  // The report also uses the files on disk, not the text of open windows.
  std::string bytes1, bytes2;
  FileSystem& fs = RealFileSystem();
  if (fs.ReadFile(a, bytes1) || fs.ReadFile(b, bytes2)) return 2;
  const std::string t1 = compare::WithLfEnds(bytes1), t2 = compare::WithLfEnds(bytes2);
  compare::Lines l1 = compare::SplitLines(t1), l2 = compare::SplitLines(t2);
  compare::DiffResult d = compare::CompareLines(l1, l2, {r.ignoreBlanks, r.ignoreCase});
  if (d.code == 0) return 0;
  if (d.code != 1) return 2;
  // The files were read by full path, but the report names them as the user typed the directories.
  compare::ReportInput in{Join(r.shown1, name), Join(r.shown2, name), &l1, &l2, &d.changes, CmsDate()};
  // WriteReport returns 0 for success, while 0 means identical here, so success becomes 1 and any
  // other result 2.
  return compare::WriteReport(fs, win32::Host().prompt(), r.report, in) == 0 ? 1 : 2;
}

void Details(HWND dialog, const DirectoryRequest& r) {
  HWND list = GetDlgItem(dialog, IDC_DIRDIFF_BOTH);
  const int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
  // The names are copied before the first comparison, so the dialogs shown on the way cannot
  // disturb the walk through the list.
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    char buf[MAX_PATH + 1] = {0};
    // LB_GETTEXT takes no buffer size, so the length is asked first: up to 259 characters and the
    // final zero fit the 261 bytes.
    if (SendMessageA(list, LB_GETTEXTLEN, i, 0) < MAX_PATH) SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(buf));
    names.emplace_back(buf);
  }
  for (const std::string& name : names) {
    // Only a failure asks; any answer but Yes drops the remaining pairs. Identical and differing
    // pairs go straight on to the next.
    if (ComparePair(dialog, r, name) == 2 &&
        win32::Host().prompt().Ask("Diff of " + name + " failed. Continue?", Buttons::YesNo) != Answer::Yes)
      return;
  }
}

void RemoveSelected(HWND dialog) {
  HWND list = GetDlgItem(dialog, IDC_DIRDIFF_BOTH);
  // Runs from the end because a deletion moves later items down: after deleting item 2, item 3
  // becomes 2 and an upward loop would skip it. The test > 0 also rules out LB_ERR, which is
  // negative.
  for (int i = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0)) - 1; i >= 0; --i)
    if (SendMessageA(list, LB_GETSEL, i, 0) > 0) SendMessageA(list, LB_DELETESTRING, i, 0);
}

INT_PTR CALLBACK DirectoryProc(HWND dialog, UINT message, WPARAM wp, LPARAM lp) {
  auto* r = reinterpret_cast<DirectoryRequest*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowLongPtrA(dialog, DWLP_USER, lp);
      // `r` was read before the line above stored the pointer, so in this message the request has
      // to come from lp.
      const auto& found = reinterpret_cast<DirectoryRequest*>(lp)->found;
      Fill(dialog, IDC_DIRDIFF_ONLY_FIRST, found.onlyFirst);
      Fill(dialog, IDC_DIRDIFF_ONLY_SECOND, found.onlySecond);
      Fill(dialog, IDC_DIRDIFF_BOTH, found.both);
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case IDC_DIRDIFF_DETAILS:
          if (r) Details(dialog, *r);
          return TRUE;
        case IDC_DIRDIFF_REMOVE:
          RemoveSelected(dialog);
          return TRUE;
        // Ok and Cancel both just close the dialog; its result is not used.
        case IDCANCEL:
        case IDOK:
          EndDialog(dialog, 0);
          return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}

}  // namespace

void ShowDirectoryComparison(HWND owner, const std::string& name1, const std::string& name2,
                             const std::string& report, bool ignoreBlanks, bool ignoreCase) {
  DirectoryRequest r;
  SplitPattern(name1, r.dir1, r.shown1, r.pattern1);
  SplitPattern(name2, r.dir2, r.shown2, r.pattern2);
  // An empty name stays empty, since ComparePair takes that as the sign to show pairs in the
  // dialog. Any other is resolved once, so all pairs use the same report path.
  r.report = report.empty() ? report : win32::FullPathOf(report);
  r.ignoreBlanks = ignoreBlanks;
  r.ignoreCase = ignoreCase;
  r.found = compare::CompareDirectories(RealFileSystem(), r.dir1, r.pattern1, r.dir2, r.pattern2);
  // With an error there are no lists worth showing, so the dialog is not opened.
  if (!r.found.error.empty()) {
    win32::Host().prompt().ShowError(r.found.error);
    return;
  }
  DialogBoxParamA(win32::Host().instance(), MAKEINTRESOURCEA(IDD_DIRECTORY_DIFF), owner, win32::GuardedDialogProc<DirectoryProc>,
                  reinterpret_cast<LPARAM>(&r));
}

}  // namespace vexal
