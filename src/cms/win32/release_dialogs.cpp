// The release dialogs; see release_dialogs.h.
#include "cms/win32/release_dialogs.h"
#include "base/message_numbers.h"
#include "base/message_table.h"

#include "cms/ops/cms_names.h"
#include "cms/versions/versions_forms.h"
#include "cms/win32/dialog_template.h"
#include "cms/win32/revision_dialogs.h"
#include "platform/win32/procedure_guard.h"
#include "cms/win32/versions_host.h"
#include "shell/settings/project_settings.h"
#include "shell/win32/app_record.h"
#include "shell/win32/shell_settings.h"

namespace vexal::cms::win32 {

namespace {

// Saves, fetches and browses the releases kept in the project's settings. For saving, a draft of
// entries is edited in SaveProc, turned into a CmsRelease by MakeRelease, added to the list from
// ProjectReleases and written back by StoreProjectReleases. Fetching and browsing share
// ChooseReleaseProc over a copy of that list, but only GetReleaseDialog acts on the choice. Each
// dialog's data lives on the stack of the function that opens it and reaches the procedure by
// address through DWLP_USER.
constexpr WORD kIdList = 500, kIdName = 501, kIdDescription = 502, kIdChange = 503, kIdIgnore = 504, kIdOutput = 505,
               kIdOverwrite = 506, kIdDetails = 507;

// Windows edit controls separate lines with CR LF; this leaves LF alone, so "a\r\nb" is stored as
// "a\nb".
std::string NoCr(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != '\r') out += c;
  return out;
}

// The reverse of NoCr, for text going into an edit control, which breaks lines at CR LF. The input
// must hold no CR yet: "a\nb" becomes "a\r\nb", but "a\r\nb" would get a second CR.
std::string WithCrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// Keeps the order of the entries, so a list row is also the index of its entry.
std::vector<std::string> Shown(const std::vector<ReleaseEntry>& entries) {
  std::vector<std::string> lines;
  for (const auto& e : entries) lines.push_back(e.Shown());
  return lines;
}

// The session and project are borrowed from SaveReleaseDialog. The entries are edited in place
// while the dialog is open; on Cancel the caller returns without using them.
struct SaveData {
  CmsSession* session;
  const VersionsProject* project;
  std::vector<ReleaseEntry> entries;
  std::string name, description;
};

INT_PTR CALLBACK SaveProc(HWND d, UINT message, WPARAM wp, LPARAM lp) {
  // Null until WM_INITDIALOG stores lp, which is why that case assigns it again.
  auto* data = reinterpret_cast<SaveData*>(GetWindowLongPtrA(d, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowLongPtrA(d, DWLP_USER, lp);
      data = reinterpret_cast<SaveData*>(lp);
      // A fixed pitch keeps columns padded with blanks in line. It is a stock object, so nobody
      // has to delete it.
      HFONT fixed = static_cast<HFONT>(GetStockObject(ANSI_FIXED_FONT));
      SendDlgItemMessageA(d, kIdList, WM_SETFONT, reinterpret_cast<WPARAM>(fixed), FALSE);
      FillList(d, kIdList, Shown(data->entries));
      return TRUE;
    }
    case WM_COMMAND: {
      const std::vector<int> rows = SelectedRows(d, kIdList);
      switch (LOWORD(wp)) {
        case kIdChange:
          if (!rows.empty()) {
            ReleaseEntry& e = data->entries[static_cast<size_t>(rows.front())];
            // Asks for a single revision in a dialog on top of this one. The reference e stays
            // valid meanwhile, since entries is not resized until the choice is back.
            auto chosen = ChooseRevisions(d, *data->session, ProjectPath(*data->project, e.file), false,
                                          "Choose a version from a CMS file");
            // Cancel, or picking the revision the entry already has, changes nothing, so the
            // changed mark is set only by a different choice.
            if (chosen && !chosen->empty() && chosen->front() != e.revision) {
              e.revision = chosen->front();
              e.changed = true;
              FillList(d, kIdList, Shown(data->entries));
            }
          }
          return TRUE;
        case kIdIgnore:
          if (!rows.empty()) {
            // Later entries move up: after dropping row 1 of three, the old row 2 is row 1. The
            // list is refilled at once so that rows and indexes agree again. Only the draft
            // shrinks, not the project.
            data->entries.erase(data->entries.begin() + rows.front());
            FillList(d, kIdList, Shown(data->entries));
          }
          return TRUE;
        case IDOK:
          data->name = ItemText(d, kIdName);
          data->description = NoCr(ItemText(d, kIdDescription));
          // Without a name the dialog stays open, since EndDialog is not reached, and the user can
          // type one without losing the edited entries.
          if (data->name.empty()) {
            MessageBoxA(d, "Release name required", GetMessageText(msg::kInformationCaption).c_str(), MB_OK | MB_ICONINFORMATION);
            return TRUE;
          }
          EndDialog(d, IDOK);
          return TRUE;
        case IDCANCEL:
          EndDialog(d, IDCANCEL);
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

// The field chosen is an index into releases, with -1 for none. It is set on OK together with
// output and overwrite, so after Cancel they keep their starting values.
struct ChooseReleaseData {
  std::vector<CmsRelease> releases;
  int chosen = -1;
  std::string output;
  bool overwrite = false;
  bool forGet = false;
};

// With no row selected the old text stays. A line from DescribeRelease may itself contain line
// feeds, so each is converted before its own CR LF is added.
void ShowDetails(HWND d, const ChooseReleaseData& data) {
  std::vector<int> rows = SelectedRows(d, kIdList);
  if (rows.empty()) return;
  std::string text;
  for (const auto& line : DescribeRelease(data.releases[static_cast<size_t>(rows.front())])) text += WithCrLf(line) + "\r\n";
  SetItemText(d, kIdDetails, text);
}

INT_PTR CALLBACK ChooseReleaseProc(HWND d, UINT message, WPARAM wp, LPARAM lp) {
  auto* data = reinterpret_cast<ChooseReleaseData*>(GetWindowLongPtrA(d, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowLongPtrA(d, DWLP_USER, lp);
      data = reinterpret_cast<ChooseReleaseData*>(lp);
      std::vector<std::string> names;
      for (const auto& r : data->releases) names.push_back(r.name);
      FillList(d, kIdList, names);
      // LB_SETCURSEL sends no LBN_SELCHANGE, so the details of the first release have to be filled
      // in by the ShowDetails call below.
      SendDlgItemMessageA(d, kIdList, LB_SETCURSEL, 0, 0);
      SetItemText(d, kIdOutput, data->output);
      ShowDetails(d, *data);
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wp) == kIdList && HIWORD(wp) == LBN_SELCHANGE) {
        ShowDetails(d, *data);
        return TRUE;
      }
      if (LOWORD(wp) == IDOK) {
        std::vector<int> rows = SelectedRows(d, kIdList);
        // OK without a selection gives -1, which GetReleaseDialog tests before it uses the value
        // as an index.
        data->chosen = rows.empty() ? -1 : rows.front();
        data->output = ItemText(d, kIdOutput);
        data->overwrite = Checked(d, kIdOverwrite);
        EndDialog(d, IDOK);
        return TRUE;
      }
      if (LOWORD(wp) == IDCANCEL) {
        EndDialog(d, IDCANCEL);
        return TRUE;
      }
      break;
    default:
      break;
  }
  return FALSE;
}

}  // namespace

// Returns copies, so changing the result alters nothing until StoreProjectReleases is called. With
// no open project the list is empty, and the dialogs then say that no releases are defined. The
// braces fill the fields by position, so their order must match CmsRelease, and likewise the other
// way round when storing.
std::vector<CmsRelease> ProjectReleases() {
  std::vector<CmsRelease> out;
  if (!Settings().project) return out;
  for (const auto& r : Settings().project->data.releases) out.push_back({r.name, r.author, r.date, r.description, r.files});
  return out;
}

// Replaces the project's whole list. A caller must pass each release that is to be kept, not just
// the new one.
void StoreProjectReleases(const std::vector<CmsRelease>& releases) {
  std::vector<vexal::ReleaseEntry> entries;
  for (const auto& r : releases) entries.push_back({r.name, r.author, r.date, r.description, r.files});
  // Written at once: the releases live in the project's key, not only in this run.
  if (!ChangeProjectData([&](vexal::ProjectData& d) { d.releases = entries; }, kProjectReleases))
    App().prompt->ShowError("The releases could not be written into the project's settings");
}

void SaveReleaseDialog(HWND owner, CmsSession& s, const VersionsProject& project) {
  SaveData data{&s, &project, {}, {}, {}};
  std::vector<std::string> files, problems;
  for (const auto& f : project.files) files.push_back(ProjectPath(project, f));
  data.entries = DraftRelease(s, files, problems);
  // Printed before the test for an empty draft, so the reasons are visible even when no dialog
  // opens. Problems alone do not stop the command as long as some entries remain.
  for (const auto& p : problems) s.output.Line(p);
  if (data.entries.empty()) {
    s.prompt.ShowInfo("No files of this project have revisions");
    return;
  }
  DialogLayout layout{"Save release", 320, 220, {}};
  layout.List(7, 7, 306, 110, kIdList, false)
      .Button(7, 120, 70, kIdChange, "Change version...")
      .Button(81, 120, 70, kIdIgnore, "Ignore module")
      .Label(7, 140, 50, "Name:")
      .Edit(60, 138, 120, kIdName)
      .Label(7, 154, 100, "Description:")
      .Text(7, 165, 306, 30, kIdDescription, false)
      .Button(209, 200, 50, IDOK, "OK", true)
      .Button(263, 200, 50, IDCANCEL, "Cancel");
  if (RunDialog(owner, layout, vexal::win32::GuardedDialogProc<SaveProc>, reinterpret_cast<LPARAM>(&data)) != IDOK)
    return;
  CmsRelease release;
  std::string error;
  // Runs before the stored list is touched, so a failure only prints its error and the list is not
  // written.
  if (!MakeRelease(s, data.name, data.description, data.entries, release, error)) {
    s.output.Line(error);
    return;
  }
  // Fetched after the dialog has closed, so the new release is added to the list as it stands now.
  std::vector<CmsRelease> releases = ProjectReleases();
  AddRelease(releases, release);
  StoreProjectReleases(releases);
  s.output.Line("Release " + release.name + " saved: " + std::to_string(release.files.size()) + " files");
}

void GetReleaseDialog(HWND owner, CmsSession& s) {
  ChooseReleaseData data;
  data.releases = ProjectReleases();
  data.forGet = true;
  if (data.releases.empty()) {
    s.prompt.ShowInfo("No releases defined");
    return;
  }
  DialogLayout layout{"Get a release", 320, 200, {}};
  layout.List(7, 7, 110, 150, kIdList, false)
      .Text(122, 7, 191, 150, kIdDetails, true)
      .Label(7, 163, 70, "Output directory:")
      .Edit(80, 161, 233, kIdOutput)
      .Check(7, 180, 130, kIdOverwrite, "Overwrite existing files")
      .Button(209, 180, 50, IDOK, "OK", true)
      .Button(263, 180, 50, IDCANCEL, "Cancel");
  // Cancel and OK without a selection both end the command silently.
  if (RunDialog(owner, layout, vexal::win32::GuardedDialogProc<ChooseReleaseProc>, reinterpret_cast<LPARAM>(&data)) !=
          IDOK ||
      data.chosen < 0)
    return;
  // Tested after the dialog has closed, so an empty folder ends the command and the user has to
  // start it again.
  if (data.output.empty()) {
    s.prompt.ShowInfo("Output directory required");
    return;
  }
  const CmsRelease& r = data.releases[static_cast<size_t>(data.chosen)];
  ReleaseGetResult got = GetRelease(s, r, data.output, data.overwrite);
  // A partial result is reported, not treated as an error: 5 files fetched out of 7 gives "5 of 7
  // files of release ...".
  s.output.Line(std::to_string(got.got) + " of " + std::to_string(r.files.size()) + " files of release " + r.name +
                " got into " + data.output);
}

// There is no session here, hence the plain message box. The result of the dialog is ignored, as
// browsing changes nothing.
void ShowReleasesDialog(HWND owner) {
  ChooseReleaseData data;
  data.releases = ProjectReleases();
  if (data.releases.empty()) {
    MessageBoxA(owner, "No releases defined", GetMessageText(msg::kInformationCaption).c_str(), MB_OK | MB_ICONINFORMATION);
    return;
  }
  DialogLayout layout{"Browse the releases", 320, 190, {}};
  layout.List(7, 7, 110, 160, kIdList, false)
      .Text(122, 7, 191, 160, kIdDetails, true)
      .Button(263, 172, 50, IDCANCEL, "Close", true);
  RunDialog(owner, layout, vexal::win32::GuardedDialogProc<ChooseReleaseProc>, reinterpret_cast<LPARAM>(&data));
}

}  // namespace vexal::cms::win32
