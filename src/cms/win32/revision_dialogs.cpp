// Revision lists, the change log and a file's journal; see revision_dialogs.h.
#include "cms/win32/revision_dialogs.h"
#include "base/message_numbers.h"
#include "base/message_table.h"

#include "cms/archive/cms_reader.h"
#include "cms/ops/cms_names.h"
#include "cms/ops/cms_operations.h"
#include "cms/ops/semaphore.h"
#include "cms/views/revision_records.h"
#include "cms/win32/dialog_template.h"
#include "cms/win32/revision_description_dialog.h"
#include "platform/win32/procedure_guard.h"

namespace vexal::cms::win32 {

namespace {

// Shows the revisions, change log and journal of a CMS file, and returns the revisions a user
// picks. The functions that take a file start with ReadForDisplay, which shows its own errors, so
// they simply return when it fails. Each then passes a data struct on its stack by address to its
// dialog procedure. The journal can open the revision list and a description editor on top of
// itself, and rereads the archive after a successful edit. Several dialogs use the same control
// ids, which works because each looks them up in its own window.
constexpr WORD kIdModule = 200, kIdLast = 201, kIdDefault = 202, kIdList = 203, kIdLog = 204, kIdDetails = 205,
               kIdEditDescription = 206, kIdSee = 207;

// Ends each line with CR LF, the last one too. Line feeds inside a line are not converted, so text
// with several lines must go through WithCrLf first.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\r\n";
  return text;
}

// Puts a CR before each LF for display in an edit control: "a\nb" becomes "a\r\nb". The input must
// not hold CR LF already, or the CR would be doubled.
std::string WithCrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// The list shows records in their own order, so a row is an index into them. The chosen numbers
// are filled on OK.
struct ChooseData {
  std::string file, title;
  CmsArchive archive;
  std::vector<RevisionRecord> records;
  bool two = false;
  std::vector<std::string> chosen;
  std::string refusal;
};

INT_PTR CALLBACK ChooseProc(HWND d, UINT message, WPARAM wp, LPARAM lp) {
  auto* data = reinterpret_cast<ChooseData*>(GetWindowLongPtrA(d, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowLongPtrA(d, DWLP_USER, lp);
      data = reinterpret_cast<ChooseData*>(lp);
      SetItemText(d, kIdModule, BaseName(data->file));
      SetItemText(d, kIdLast, "Last revision: " + data->archive.head);
      // An empty defaultBranch means that the head serves as the default, so the head is shown in
      // its place.
      SetItemText(d, kIdDefault, "Default revision: " +
                                     (data->archive.defaultBranch.empty() ? data->archive.head : data->archive.defaultBranch));
      HFONT fixed = static_cast<HFONT>(GetStockObject(ANSI_FIXED_FONT));
      SendDlgItemMessageA(d, kIdList, WM_SETFONT, reinterpret_cast<WPARAM>(fixed), FALSE);
      FillList(d, kIdList, RevisionListLines(data->records));
      // Preselects the first row so that OK works at once. LB_SETCURSEL applies only to
      // single-selection lists, so the list for two revisions starts with nothing selected.
      if (!data->two) SendDlgItemMessageA(d, kIdList, LB_SETCURSEL, 0, 0);
      return TRUE;
    }
    case WM_COMMAND:
      // A double click on a row counts as OK and passes the same checks.
      if (LOWORD(wp) == IDOK || (LOWORD(wp) == kIdList && HIWORD(wp) == LBN_DBLCLK)) {
        // A refused attempt leaves the dialog open, so numbers collected by it must be dropped
        // before the next one.
        data->chosen.clear();
        for (int row : SelectedRows(d, kIdList))
          if (row >= 0 && row < static_cast<int>(data->records.size()))
            data->chosen.push_back(data->records[static_cast<size_t>(row)].number);
        // Only three or more are refused here. With two set, none, one or two revisions get
        // through, so the caller has to look at the count.
        if (data->two && data->chosen.size() > 2) {
          MessageBoxA(d, "Select two revisions", GetMessageText(msg::kInformationCaption).c_str(), MB_OK | MB_ICONINFORMATION);
          return TRUE;
        }
        if (!data->two && data->chosen.empty()) {
          MessageBoxA(d, "No revisions selected", GetMessageText(msg::kInformationCaption).c_str(), MB_OK | MB_ICONINFORMATION);
          return TRUE;
        }
        EndDialog(d, IDOK);
        return TRUE;
      }
      if (LOWORD(wp) == kIdDetails) {
        std::vector<int> rows = SelectedRows(d, kIdList);
        if (rows.empty()) {
          MessageBoxA(d, "No revisions selected", GetMessageText(msg::kInformationCaption).c_str(), MB_OK | MB_ICONINFORMATION);
          return TRUE;
        }
        // Passes the whole list with the selected position, so the details dialog can step to the
        // neighbouring records. Stepping there does not move the selection here.
        ShowRevisionDescription(d, data->records, static_cast<size_t>(rows.front()));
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

struct LogData {
  std::string file;
  std::vector<RevisionRecord> records;
};

// With no valid selection the log already on display stays. The row is used as an index, so the
// list must hold one line per record in the same order, as LogProc fills it.
void ShowSelectedLog(HWND d, const LogData& data) {
  std::vector<int> rows = SelectedRows(d, kIdList);
  if (rows.empty() || rows.front() >= static_cast<int>(data.records.size())) return;
  SetItemText(d, kIdLog, WithCrLf(data.records[static_cast<size_t>(rows.front())].log));
}

INT_PTR CALLBACK LogProc(HWND d, UINT message, WPARAM wp, LPARAM lp) {
  auto* data = reinterpret_cast<LogData*>(GetWindowLongPtrA(d, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(d, DWLP_USER, lp);
      data = reinterpret_cast<LogData*>(lp);
      SetItemText(d, kIdModule, BaseName(data->file));
      {
        std::vector<std::string> numbers;
        for (const auto& r : data->records) numbers.push_back(r.number + "  " + r.date + "  " + r.author);
        FillList(d, kIdList, numbers);
      }
      // Setting the selection by message sends no LBN_SELCHANGE, so the first log is shown by the
      // explicit call that follows.
      SendDlgItemMessageA(d, kIdList, LB_SETCURSEL, 0, 0);
      ShowSelectedLog(d, *data);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wp) == kIdList && HIWORD(wp) == LBN_SELCHANGE) {
        ShowSelectedLog(d, *data);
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

// Holds finished text, with its line ends already CR LF.
struct LinesData {
  std::string text;
};

// The data is needed only while the dialog is set up, so unlike the other procedures this one
// stores nothing in DWLP_USER.
INT_PTR CALLBACK LinesProc(HWND d, UINT message, WPARAM wp, LPARAM lp) {
  switch (message) {
    case WM_INITDIALOG:
      SetItemText(d, kIdLog, reinterpret_cast<LinesData*>(lp)->text);
      return TRUE;
    case WM_COMMAND:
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

// The archive is a copy read when the journal opens; it is read again only after the description
// has been changed. The session stays at hand for the buttons.
struct JournalData {
  CmsSession* session;
  std::string file;
  CmsArchive archive;
};

// Builds the whole text anew from the copy in memory and does not touch the file, so the caller
// must refresh the archive first if the file has changed.
void FillJournal(HWND d, const JournalData& j) {
  const CmsArchive& a = j.archive;
  std::string names, locks, access;
  // Each name brings its own blanks and semicolon, as in "  R1: 1.3;", while locks and logins get
  // a separator only from the second one on.
  for (const auto& s : a.symbols) names += "  " + s.name + ": " + s.number + ";";
  for (const auto& l : a.locks) locks += (locks.empty() ? "" : "  ") + l.login + " " + l.number;
  for (const auto& login : a.access) access += (access.empty() ? "" : " ") + login;
  // Two of these lines are derived: the default version falls back to the head when no default
  // branch is set, and the multi user mode is "yes" exactly when the access list is empty.
  std::vector<std::string> lines{"CMS file: " + JoinPath(j.session->cmsDir, BaseName(j.file)),
                                 "Last version: " + a.head,
                                 "Default version: " + (a.defaultBranch.empty() ? a.head : a.defaultBranch),
                                 "Names:" + names,
                                 "Locks: " + locks,
                                 std::string("Mode multi user: ") + (a.access.empty() ? "yes" : "no"),
                                 "Access list: " + access,
                                 "Number of revisions: " + std::to_string(a.deltas.size()),
                                 "Description:",
                                 WithCrLf(a.description)};
  SetItemText(d, kIdLog, Joined(lines));
}

// Carries the text into the editor and back out again.
struct EditData {
  std::string text;
};

// Replaces the text only on OK and ends with the id of the button, so the caller can tell OK from
// Cancel. The control must be read before EndDialog, while it still exists.
INT_PTR CALLBACK EditDescriptionProc(HWND e, UINT m, WPARAM w, LPARAM l) {
  auto* ed = reinterpret_cast<EditData*>(GetWindowLongPtrA(e, DWLP_USER));
  if (m == WM_INITDIALOG) {
    SetWindowLongPtrA(e, DWLP_USER, l);
    SetItemText(e, kIdLog, reinterpret_cast<EditData*>(l)->text);
    return TRUE;
  }
  if (m == WM_COMMAND && (LOWORD(w) == IDOK || LOWORD(w) == IDCANCEL)) {
    if (LOWORD(w) == IDOK) ed->text = ItemText(e, kIdLog);
    EndDialog(e, LOWORD(w));
    return TRUE;
  }
  return FALSE;
}

INT_PTR CALLBACK JournalProc(HWND d, UINT message, WPARAM wp, LPARAM lp) {
  auto* j = reinterpret_cast<JournalData*>(GetWindowLongPtrA(d, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(d, DWLP_USER, lp);
      FillJournal(d, *reinterpret_cast<JournalData*>(lp));
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wp) == kIdSee) {
        // The chosen revision is dropped: from here the list serves only for looking, for instance
        // through its Details button.
        ChooseRevisions(d, *j->session, j->file, false, "Choose a version from a CMS file");
        return TRUE;
      }
      if (LOWORD(wp) == kIdEditDescription) {
        DialogLayout edit{"Description", 260, 120, {}};
        edit.Text(7, 7, 246, 86, kIdLog, false).Button(149, 100, 50, IDOK, "OK", true).Button(203, 100, 50, IDCANCEL, "Cancel");
        // Converted for the edit control; the loop after OK takes each CR out again, so a
        // description of "a\nb" goes back as "a\nb".
        EditData data{WithCrLf(j->archive.description)};
        if (RunDialog(d, edit, vexal::win32::GuardedDialogProc<EditDescriptionProc>, reinterpret_cast<LPARAM>(&data)) == IDOK) {
          AdminRequest r;
          r.file = j->file;
          r.flags = kAdminDescription;
          for (char c : data.text)
            if (c != '\r') r.description += c;
          // The archive is read again only if the change succeeded. After a failure the journal is
          // refilled from the old copy and still shows the old description.
          if (Administer(*j->session, r)) ReadForDisplay(*j->session, j->file, j->archive);
          FillJournal(d, *j);
        }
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

// Checks the module name, then whether it is in use, then reads and parses the file. Only the base
// name of the given path counts: the CMS file is looked for in the session's cmsDir, whatever
// folder the working file is in. On a name, semaphore or read failure the error has been shown
// before false is returned, so callers add no message.
bool ReadForDisplay(CmsSession& s, const std::string& file, CmsArchive& archive) {
  const std::string module = BaseName(file);
  if (std::string problem = CheckModuleName(module); !problem.empty()) {
    s.prompt.ShowError(problem);
    return false;
  }
  // Tested before the file is opened, so a module in use is refused without reading it.
  if (Semaphore(s, module).InUse()) {
    s.prompt.ShowError(InUseMessage(s, module));
    return false;
  }
  const std::string path = JoinPath(s.cmsDir, module);
  std::string bytes;
  if (FileError e = s.fs.ReadFile(path, bytes)) {
    // A missing file gets the message from the table; other failures show the path with the
    // error's own text.
    s.prompt.ShowError(e.kind == FileError::NotFound ? FormatMessageText(msg::kFileNotFound, path) : path + ": " + e.message);
    return false;
  }
  CmsDiagnostics diag;
  const bool ok = ReadCmsArchive(bytes, path, archive, diag);
  // Only the first message is shown. It appears whatever the result is, so a read that succeeds
  // can still bring one up.
  if (!diag.messages.empty()) s.prompt.ShowError(diag.messages.front().text);
  return ok;
}

// Returns nothing if the file can't be read, has no revisions or the user cancels. Otherwise, with
// two false there is at least one number, so front() may be used; with two true there are none to
// two.
std::optional<std::vector<std::string>> ChooseRevisions(HWND owner, CmsSession& s, const std::string& file, bool two,
                                                        const std::string& title) {
  ChooseData data;
  data.file = file;
  data.two = two;
  if (!ReadForDisplay(s, file, data.archive)) return std::nullopt;
  data.records = ReadRevisionRecords(data.archive);
  if (data.records.empty()) {
    s.prompt.ShowInfo("No revisions present");
    return std::nullopt;
  }
  DialogLayout layout{title, 320, 190, {}};
  layout.Label(7, 7, 300, "", kIdModule)
      .Label(7, 19, 150, "", kIdLast)
      .Label(160, 19, 150, "", kIdDefault)
      .List(7, 32, 306, 130, kIdList, two)
      .Button(7, 168, 50, kIdDetails, "Details")
      .Button(209, 168, 50, IDOK, "OK", true)
      .Button(263, 168, 50, IDCANCEL, "Cancel");
  if (RunDialog(owner, layout, vexal::win32::GuardedDialogProc<ChooseProc>, reinterpret_cast<LPARAM>(&data)) != IDOK)
    return std::nullopt;
  return data.chosen;
}

// The archive is needed only to get the records, so it stays out of the dialog's data. A file
// without revisions gets a message and no dialog.
void ShowChangeLog(HWND owner, CmsSession& s, const std::string& file) {
  LogData data;
  data.file = file;
  CmsArchive a;
  if (!ReadForDisplay(s, file, a)) return;
  data.records = ReadRevisionRecords(a);
  if (data.records.empty()) {
    s.prompt.ShowInfo("No revisions present");
    return;
  }
  DialogLayout layout{"Change log", 320, 200, {}};
  layout.Label(7, 7, 300, "", kIdModule)
      .Label(7, 19, 300, "Versions------------Annotations")
      .List(7, 31, 130, 140, kIdList, false)
      .Text(142, 31, 171, 140, kIdLog, true)
      .Button(263, 178, 50, IDOK, "Close", true);
  RunDialog(owner, layout, vexal::win32::GuardedDialogProc<LogProc>, reinterpret_cast<LPARAM>(&data));
}

// Opens even for a file without revisions, unlike the change log, and then reports their number as
// 0.
void ShowJournalOfFile(HWND owner, CmsSession& s, const std::string& file) {
  JournalData data{&s, file, {}};
  if (!ReadForDisplay(s, file, data.archive)) return;
  DialogLayout layout{"Code Management System: Journal", 320, 200, {}};
  layout.Text(7, 7, 306, 164, kIdLog, true)
      .Button(7, 178, 50, kIdSee, "See...")
      .Button(61, 178, 50, kIdEditDescription, "Edit desc.")
      .Button(263, 178, 50, IDOK, "Close", true);
  RunDialog(owner, layout, vexal::win32::GuardedDialogProc<JournalProc>, reinterpret_cast<LPARAM>(&data));
}

// Shows lines the caller has ready, without reading a CMS file. They are joined as they are, so a
// line with a bare LF inside would not break there.
void ShowLines(HWND owner, const std::string& title, const std::vector<std::string>& lines) {
  LinesData data{Joined(lines)};
  DialogLayout layout{title, 320, 200, {}};
  layout.Text(7, 7, 306, 164, kIdLog, true).Button(263, 178, 50, IDOK, "Close", true);
  RunDialog(owner, layout, vexal::win32::GuardedDialogProc<LinesProc>, reinterpret_cast<LPARAM>(&data));
}

}  // namespace vexal::cms::win32
