// The "Diff/Merge" dialog of "Differences...": two names chosen from the last ones used, the
// options, and the output file; on Ok it starts the visual comparison, the merge, or writes a
// report or patch script.
#include <algorithm>
#include <deque>
#include <string>

#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/prompt.h"
#include "utils/win32/comparison_host.h"
#include "utils/compare/patch.h"
#include "utils/compare/report.h"
#include "utils/win32/compare_window.h"
#include "utils/win32/compared_files.h"
#include "utils/win32/directory_dialog.h"
#include "base/resource_ids.h"
#include "platform/win32/procedure_guard.h"

namespace vexal {

namespace {

// Collects two names, an output name and options in a modal dialog, checks them and starts the
// matching kind of comparison. ShowDifferencesDialog keeps the DiffRequest on its stack and passes
// its address to DiffProc, where Accept fills it. The dialog ends with IDOK only after Accept
// returned true, so the code behind it relies on those checks. Choices() holds what the next
// dialog is preset with and what LastDifferencesOptions reports.
constexpr size_t kRememberedNames = 10;

// What the dialog remembers between uses in this run.
struct DiffChoices {
  std::deque<std::string> names1, names2;  // newest first
  bool ignoreSpaces = false, ignoreCase = false;
};

// Built on first use and kept until the program ends; until a dialog is accepted the lists are
// empty and both options false.
DiffChoices& Choices() {
  static DiffChoices choices;
  return choices;
}

// The answers of one dialog. `directories` has no check box: Accept derives it from the two names.
// The struct does not keep the other flags from being set together; the order of tests in
// ShowDifferencesDialog decides which one counts.
struct DiffRequest {
  std::string file1, file2, output;
  bool ignoreSpaces = false, ignoreCase = false, resultToFile = false, patch = false, merge = false;
  bool directories = false, cSyntax = false;
};

// Trims blanks and tabs at both ends: for "  a.c " the first kept index is 2 and the last 4, so 3
// characters remain. Text of blanks alone comes back empty, which Accept treats as missing.
std::string ItemText(HWND dialog, int id) {
  char buf[MAX_PATH * 2] = {0};
  GetDlgItemTextA(dialog, id, buf, sizeof buf);
  std::string s = buf;
  const size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

// A name that differs only in case replaces the old entry and moves to the front in its new
// spelling. One name is added per call, so a single pop_back keeps the limit.
void Remember(std::deque<std::string>& names, const std::string& name) {
  auto same = [&](const std::string& n) { return lstrcmpiA(n.c_str(), name.c_str()) == 0; };
  names.erase(std::remove_if(names.begin(), names.end(), same), names.end());
  names.push_front(name);
  if (names.size() > kRememberedNames) names.pop_back();
}

bool HasWildCards(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

void FillCombo(HWND dialog, int id, const std::deque<std::string>& names) {
  HWND combo = GetDlgItem(dialog, id);
  for (const std::string& n : names) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(n.c_str()));
  // The newest name goes into the edit field; without names the field is left alone.
  if (!names.empty()) SetWindowTextA(combo, names.front().c_str());
}

// The checks of Ok; false keeps the dialog open.
bool Accept(HWND dialog, DiffRequest& r) {
  Prompt& prompt = win32::Host().prompt();
  // Each Ok reads all controls again, as the same request is reused after a refusal.
  r.file1 = ItemText(dialog, IDC_DIFF_FILE1);
  r.file2 = ItemText(dialog, IDC_DIFF_FILE2);
  r.output = ItemText(dialog, IDC_DIFF_OUTPUT);
  r.ignoreSpaces = Checked(dialog, IDC_DIFF_IGNORE_SPACES);
  r.ignoreCase = Checked(dialog, IDC_DIFF_IGNORE_CASE);
  r.resultToFile = Checked(dialog, IDC_DIFF_RESULT_FILE);
  r.patch = Checked(dialog, IDC_DIFF_PATCH);
  r.merge = Checked(dialog, IDC_DIFF_MERGE);
  r.cSyntax = Checked(dialog, IDC_DIFF_C_SYNTAX);
  if (r.file1.empty() || r.file2.empty()) {
    MessageBeep(MB_ICONEXCLAMATION);
    return false;
  }
  // Two patterns in one directory, such as src\*.c and src\*.h, are different paths and pass.
  if (win32::SamePath(r.file1, r.file2)) {
    prompt.ShowError("Files with the same name?");
    return false;
  }
  // A merge without an output name is let through here; StartInteractiveMerge passes the empty
  // name on to MergeRefusal.
  if ((r.resultToFile || r.patch) && r.output.empty()) {
    prompt.ShowError("Name of the patch file required");
    return false;
  }
  FileSystem& fs = RealFileSystem();
  for (const std::string* name : {&r.file1, &r.file2}) {
    if (!HasWildCards(*name)) continue;
    const size_t slash = name->find_last_of("\\/");
    const std::string dir = slash == std::string::npos ? std::string(".") : name->substr(0, slash + 1);
    if (!fs.IsDirectory(win32::FullPathOf(dir))) {
      prompt.ShowError("Directory " + dir + " not found");
      return false;
    }
  }
  // A name with wild cards counts as a directory; the loop above has already found that its
  // directory exists.
  const bool dir1 = HasWildCards(r.file1) || fs.IsDirectory(win32::FullPathOf(r.file1));
  const bool dir2 = HasWildCards(r.file2) || fs.IsDirectory(win32::FullPathOf(r.file2));
  // Tested before the mismatch below, so a merge of a file with a directory gets this message.
  if ((dir1 || dir2) && r.merge) {
    prompt.ShowError("Merge works with 2 files only");
    return false;
  }
  if (dir1 != dir2) {
    prompt.ShowError(dir1 ? r.file1 + " is a directory, but " + r.file2 + " is not"
                          : r.file2 + " is a directory, but " + r.file1 + " is not");
    return false;
  }
  // Both flags are equal by now, so one stands for the pair.
  r.directories = dir1;
  return true;
}

INT_PTR CALLBACK DiffProc(HWND dialog, UINT message, WPARAM wp, LPARAM lp) {
  switch (message) {
    case WM_INITDIALOG: {
      // Later messages do not carry the request, so its address is stored in the dialog; the Ok
      // branch tests for null in case it was never set.
      SetWindowLongPtrA(dialog, DWLP_USER, lp);
      DiffChoices& c = Choices();
      FillCombo(dialog, IDC_DIFF_FILE1, c.names1);
      FillCombo(dialog, IDC_DIFF_FILE2, c.names2);
      CheckDlgButton(dialog, IDC_DIFF_IGNORE_SPACES, c.ignoreSpaces ? BST_CHECKED : BST_UNCHECKED);
      CheckDlgButton(dialog, IDC_DIFF_IGNORE_CASE, c.ignoreCase ? BST_CHECKED : BST_UNCHECKED);
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wp) == IDOK) {
        auto* r = reinterpret_cast<DiffRequest*>(GetWindowLongPtrA(dialog, DWLP_USER));
        if (r && Accept(dialog, *r)) EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (LOWORD(wp) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}

// The numbers have no leading zeros: month 3 and minute 7 appear as 3 and 7, so these texts do not
// sort by time.
std::string CmsDate() {
  const LocalTime t = RealClock().LocalNow();
  return std::to_string(t.year) + "." + std::to_string(t.month) + "." + std::to_string(t.day) + "." +
         std::to_string(t.hour) + "." + std::to_string(t.minute) + "." + std::to_string(t.second);
}

void WriteReportFile(const DiffRequest& r) {
  Prompt& prompt = win32::Host().prompt();
  // Unlike the patch script, the report takes the text of an open window in place of the file.
  auto file1 = win32::LoadForComparison(r.file1);
  if (!file1) return;
  auto file2 = win32::LoadForComparison(r.file2);
  if (!file2) return;
  compare::Lines l1 = compare::SplitLines(file1->text), l2 = compare::SplitLines(file2->text);
  compare::DiffResult d = compare::CompareLines(l1, l2, {r.ignoreSpaces, r.ignoreCase});
  if (d.code == 0) {
    prompt.ShowInfo("Files identical");
    return;
  }
  if (d.code != 1) {
    prompt.ShowError(d.error.empty() ? "The comparison of " + r.file1 + " and " + r.file2 + " failed" : d.error);
    return;
  }
  // The input holds pointers to the line lists and the changes, so these locals must live until
  // WriteReport returns.
  compare::ReportInput in{r.file1, r.file2, &l1, &l2, &d.changes, CmsDate()};
  compare::WriteReport(RealFileSystem(), prompt, win32::FullPathOf(r.output), in);
}

}  // namespace

void LastDifferencesOptions(bool& ignoreBlanks, bool& ignoreCase) {
  ignoreBlanks = Choices().ignoreSpaces;
  ignoreCase = Choices().ignoreCase;
}

void ShowDifferencesDialog(ComparisonHost& host, HWND frame) {
  // Comes first, because creating the dialog and the checks in Accept both go through Host().
  win32::UseComparisonHost(host);
  DiffRequest r;
  if (DialogBoxParamA(win32::Host().instance(), MAKEINTRESOURCEA(IDD_DIFF_MERGE), frame, win32::GuardedDialogProc<DiffProc>,
                      reinterpret_cast<LPARAM>(&r)) != IDOK)
    return;
  // Stored before the comparison runs, so the names and options are remembered even if it fails;
  // Cancel has returned above and changes nothing.
  DiffChoices& c = Choices();
  Remember(c.names1, r.file1);
  Remember(c.names2, r.file2);
  c.ignoreSpaces = r.ignoreSpaces;
  c.ignoreCase = r.ignoreCase;
  // Only a notice: the comparison by lines goes ahead. With a merge or a patch the option is
  // passed over silently.
  if (r.cSyntax && !r.merge && !r.patch)
    win32::Host().prompt().ShowInfo("The comparison by C functions is not available in this version: the files are compared "
                           "line by line.");
  // The first match wins. Accept has refused merges of directories, and an empty report name makes
  // the directory dialog show each differing pair instead of writing it.
  if (r.directories) {
    ShowDirectoryComparison(frame, r.file1, r.file2, r.resultToFile ? r.output : std::string(), r.ignoreSpaces,
                            r.ignoreCase);
  } else if (r.merge) {
    StartInteractiveMerge(r.file1, r.file2, r.output, r.ignoreSpaces, r.ignoreCase);
  } else if (r.patch) {
    // A patch script is made from the files as saved: it is applied to files, not windows.
    if (compare::WritePatch(RealFileSystem(), win32::Host().prompt(), win32::FullPathOf(r.file1), win32::FullPathOf(r.file2),
                            win32::FullPathOf(r.output)) == 0)
      win32::Host().prompt().ShowInfo("Files identical");
  } else if (r.resultToFile) {
    WriteReportFile(r);
  } else {
    StartVisualComparison(host, r.file1, r.file2, r.ignoreSpaces, r.ignoreCase);
  }
}

}  // namespace vexal
