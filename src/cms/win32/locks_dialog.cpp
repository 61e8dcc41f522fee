// The locks dialog; see locks_dialog.h.
#include "cms/win32/locks_dialog.h"

#include "cms/archive/cms_reader.h"
#include "cms/ops/cms_names.h"
#include "cms/ops/cms_operations.h"
#include "cms/versions/versions_forms.h"
#include "cms/win32/dialog_template.h"
#include "cms/win32/revision_dialogs.h"
#include "platform/win32/procedure_guard.h"

namespace vexal::cms::win32 {

namespace {

// Lists the locks found in the archives of a project's files and lets the user release or set
// them. Collect reads the archives into rows and Show turns the rows into list lines, so a line's
// number is also its row's index. Each of the three lock buttons acts through Administer and then
// usually collects and shows again, since the archives, not the rows, hold the true state.
// ShowLocks must collect before it runs the dialog, because the opening message only shows what is
// there.
constexpr WORD kIdList = 800, kIdUnlock = 801, kIdUnlockAll = 802, kIdLock = 803;

// One lock, not one file: a file with two locks gives two rows. The file is kept as a project
// path, the form that the lock requests are given.
struct LockRow {
  std::string file, login, revision;
};

struct LocksData {
  CmsSession* session;
  const VersionsProject* project;
  std::vector<LockRow> rows;
};

// Files whose archive cannot be read or parsed are passed over without a message, so one of them
// does not keep the others from being listed.
void Collect(LocksData& data) {
  data.rows.clear();
  CmsSession& s = *data.session;
  for (const auto& f : data.project->files) {
    const std::string path = JoinPath(s.cmsDir, BaseName(f));
    std::string bytes;
    if (s.fs.ReadFile(path, bytes)) continue;
    CmsArchive a;
    CmsDiagnostics diag;
    if (!ReadCmsArchive(bytes, path, a, diag)) continue;
    for (const auto& l : a.locks) data.rows.push_back({ProjectPath(*data.project, f), l.login, l.number});
  }
}

void Show(HWND d, const LocksData& data) {
  std::vector<std::string> lines;
  for (const auto& r : data.rows) lines.push_back(BaseName(r.file) + "  " + r.login + "  " + r.revision);
  // This line has no LockRow behind it, so a selected row is not proof that there is a lock.
  if (lines.empty()) lines.push_back("There are no locks set.");
  FillList(d, kIdList, lines);
}

// Unlocks the caller's lock of one listed module.
void UnlockRow(LocksData& data, const LockRow& row) {
  // A lock held under another login is only reported, and the archive is left alone.
  if (row.login != data.session->login) {
    data.session->prompt.ShowInfo(row.revision + " still locked by " + row.login);
    return;
  }
  Administer(*data.session, LockRequest(row.file, row.revision, true));
}

INT_PTR CALLBACK LocksProc(HWND d, UINT message, WPARAM wp, LPARAM lp) {
  auto* data = reinterpret_cast<LocksData*>(GetWindowLongPtrA(d, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(d, DWLP_USER, lp);
      Show(d, *reinterpret_cast<LocksData*>(lp));
      return TRUE;
    case WM_COMMAND: {
      const std::vector<int> rows = SelectedRows(d, kIdList);
      // Guards against the placeholder line: when it is selected the row is 0 and the size is 0,
      // so nothing counts as chosen.
      const bool chosen = !rows.empty() && rows.front() < static_cast<int>(data->rows.size());
      switch (LOWORD(wp)) {
        case kIdUnlock:
          if (chosen) UnlockRow(*data, data->rows[static_cast<size_t>(rows.front())]);
          // Runs even when nothing was chosen, so the button also picks up locks changed elsewhere
          // in the meantime.
          Collect(*data);
          Show(d, *data);
          return TRUE;
        case kIdUnlockAll: {
          // Only rows of the caller's login reach UnlockRow, so its message about another holder
          // does not appear once for each foreign lock.
          const std::vector<LockRow> all = data->rows;
          for (const auto& r : all)
            if (r.login == data->session->login) UnlockRow(*data, r);
          Collect(*data);
          Show(d, *data);
          return TRUE;
        }
        case kIdLock: {
          std::vector<std::string> files;
          for (const auto& f : data->project->files) files.push_back(ProjectPath(*data->project, f));
          // Without a chosen lock, the project's first file is offered. In a project without files
          // the name is empty and the command ends here.
          const std::string file = chosen ? data->rows[static_cast<size_t>(rows.front())].file
                                          : (files.empty() ? std::string() : files.front());
          if (file.empty()) return TRUE;
          auto revision = ChooseRevisions(d, *data->session, file, false, "Choose a version from a CMS file");
          // The last argument of LockRequest tells locking (false) from unlocking (true, in
          // UnlockRow). Without a chosen revision nothing is locked.
          if (revision && !revision->empty()) Administer(*data->session, LockRequest(file, revision->front(), false));
          Collect(*data);
          Show(d, *data);
          return TRUE;
        }
        case IDOK:
        case IDCANCEL:
          EndDialog(d, IDOK);
          return TRUE;
        default:
          break;
      }
      break;
    }
    default:
      break;
  }
  return FALSE;
}

}  // namespace

void ShowLocks(HWND owner, CmsSession& session, const VersionsProject& project) {
  LocksData data{&session, &project, {}};
  Collect(data);
  DialogLayout layout{"Locks", 260, 170, {}};
  layout.List(7, 7, 246, 130, kIdList, false)
      .Button(7, 148, 50, kIdUnlock, "Unlock")
      .Button(61, 148, 50, kIdUnlockAll, "Unlock all")
      .Button(115, 148, 50, kIdLock, "Lock")
      .Button(203, 148, 50, IDCANCEL, "Close", true);
  RunDialog(owner, layout, vexal::win32::GuardedDialogProc<LocksProc>, reinterpret_cast<LPARAM>(&data));
}

}  // namespace vexal::cms::win32
