// The search of versions dialog; see query_dialog.h.
#include "cms/win32/query_dialog.h"
#include "base/message_numbers.h"
#include "base/message_table.h"

#include "cms/ops/cms_names.h"
#include "cms/versions/versions_forms.h"
#include "cms/views/version_search.h"
#include "cms/win32/dialog_template.h"
#include "cms/win32/release_dialogs.h"
#include "platform/win32/procedure_guard.h"

namespace vexal::cms::win32 {

namespace {

// Runs one dialog in which a single VersionSearch is narrowed step by step. ShowVersionSearch
// reads the project's CMS files into a QueryData on its own stack and hands the address to
// QueryProc, which keeps it in DWLP_USER. The buttons change that search and then call Show, which
// refills the list and the two count lines from it. The edit fields are read when Search is
// pressed and are not kept anywhere else.
constexpr WORD kIdStart = 700, kIdEnd = 701, kIdLocker = 702, kIdFrom = 703, kIdTo = 704, kIdRelease = 705,
               kIdSearch = 706, kIdEliminate = 707, kIdReset = 708, kIdList = 709, kIdVersions = 710, kIdFiles = 711;

struct QueryData {
  VersionSearch search;
};

// Must follow each change of the search: Eliminate uses the selected row as an index into Hits(),
// so a stale list would point at the wrong hit.
void Show(HWND d, const VersionSearch& search) {
  FillList(d, kIdList, search.Lines());
  SetItemText(d, kIdVersions, search.VersionsLine());
  SetItemText(d, kIdFiles, search.FilesLine());
}

// The dates go first because they alone can be refused; on a refusal no other criterion is applied
// and the list stays as it was. Reset is not called here, so a second Search works on the same
// search object as the first.
void Narrow(HWND d, VersionSearch& search) {
  std::string error;
  if (!search.NarrowByDates(ItemText(d, kIdStart), ItemText(d, kIdEnd), error)) {
    MessageBoxA(d, error.c_str(), "Error", MB_OK | MB_ICONERROR);
    return;
  }
  search.NarrowByLocker(ItemText(d, kIdLocker));
  search.NarrowByRange(ItemText(d, kIdFrom), ItemText(d, kIdTo));
  const std::string release = ItemText(d, kIdRelease);
  // An empty field skips this step. The name must match exactly, including case.
  if (!release.empty()) {
    bool found = false;
    for (const auto& r : ProjectReleases())
      if (r.name == release) {
        search.NarrowByRelease(r);
        found = true;
      }
    // The dates, locker and range have been applied by now, so an unknown release still leaves
    // those steps in force and Show displays them.
    if (!found) MessageBoxA(d, ("Release " + release + " not found").c_str(), GetMessageText(msg::kInformationCaption).c_str(), MB_OK | MB_ICONINFORMATION);
  }
  Show(d, search);
}

INT_PTR CALLBACK QueryProc(HWND d, UINT message, WPARAM wp, LPARAM lp) {
  // Null until WM_INITDIALOG has stored lp, so that case reads lp itself.
  auto* data = reinterpret_cast<QueryData*>(GetWindowLongPtrA(d, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(d, DWLP_USER, lp);
      Show(d, reinterpret_cast<QueryData*>(lp)->search);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case kIdSearch:
          Narrow(d, data->search);
          return TRUE;
        case kIdEliminate: {
          std::vector<int> rows = SelectedRows(d, kIdList);
          if (!rows.empty()) {
            // Row 3 of the list stands for Hits()[3]; the whole module of that hit is passed on,
            // not just the one revision.
            data->search.Eliminate(data->search.Hits()[static_cast<size_t>(rows.front())].module);
            Show(d, data->search);
          }
          return TRUE;
        }
        case kIdReset:
          data->search.Reset();
          Show(d, data->search);
          return TRUE;
        case IDOK:
        // Both ids end the dialog alike, as the caller ignores the result.
        case IDCANCEL:
          EndDialog(d, IDOK);
          return TRUE;
        default:
          break;
      }
      break;
    default:
      break;
  }
  return FALSE;
}

}  // namespace

void ShowVersionSearch(HWND owner, CmsSession& s, const VersionsProject& project) {
  QueryData data;
  std::vector<std::string> files;
  for (const auto& f : project.files) files.push_back(ProjectPath(project, f));
  std::string error;
  // Reading comes before the layout, so a failure shows its reason and opens no dialog.
  if (!data.search.Read(s, files, error)) {
    s.prompt.ShowInfo(error);
    return;
  }
  DialogLayout layout{"Search of versions", 320, 220, {}};
  layout.Label(7, 9, 60, "Start (yy/mm/dd):")
      .Edit(70, 7, 60, kIdStart)
      .Label(140, 9, 60, "End (yy/mm/dd):")
      .Edit(203, 7, 60, kIdEnd)
      .Label(7, 25, 60, "Locked by:")
      .Edit(70, 23, 60, kIdLocker)
      .Label(140, 25, 60, "Release:")
      .Edit(203, 23, 60, kIdRelease)
      .Label(7, 41, 60, "Versions from:")
      .Edit(70, 39, 60, kIdFrom)
      .Label(140, 41, 60, "to:")
      .Edit(203, 39, 60, kIdTo)
      .Button(268, 7, 45, kIdSearch, "Search", true)
      .Button(268, 23, 45, kIdEliminate, "Eliminate")
      .Button(268, 39, 45, kIdReset, "Reset")
      .List(7, 57, 306, 130, kIdList, false)
      .Label(7, 191, 120, "", kIdVersions)
      .Label(130, 191, 120, "", kIdFiles)
      .Button(263, 200, 50, IDCANCEL, "Close");
  RunDialog(owner, layout, vexal::win32::GuardedDialogProc<QueryProc>, reinterpret_cast<LPARAM>(&data));
}

}  // namespace vexal::cms::win32
