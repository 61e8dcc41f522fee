// The put and get dialogs; see put_get_dialogs.h.
#include "cms/win32/put_get_dialogs.h"
#include "base/message_numbers.h"
#include "base/message_table.h"

#include "cms/archive/line_ends.h"
#include "cms/ops/cms_names.h"
#include "cms/ops/revision_compare.h"
#include "cms/win32/dialog_template.h"
#include "platform/win32/procedure_guard.h"
#include "utils/win32/changes_dialog.h"

namespace vexal::cms::win32 {

namespace {

// Asks for the details of putting and getting, for one file or for several, and returns the
// answers without carrying out the operation. Each Ask function lays out a dialog, passes a
// structure on its own stack to the procedure and gives back an optional that is empty unless the
// user chose OK. The procedures fill the controls from that structure on opening and write the
// answers into it on OK. The two dialogs for several files share one procedure. The put dialog can
// also compare the working file with its stored revision before the user decides.
constexpr WORD kIdFile = 300, kIdAuthor = 301, kIdRevision = 302, kIdName = 303, kIdQuiet = 304, kIdKeep = 305,
               kIdLock = 306, kIdMessage = 307, kIdSeeModifications = 308, kIdOutput = 309, kIdOverwrite = 310,
               kIdList = 311, kIdIgnore = 312;

// A multi-line edit control breaks lines with CR LF, while the texts passed on use LF alone:
// "a\r\nb" becomes "a\nb".
std::string NoCr(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != '\r') out += c;
  return out;
}

// The form carries the suggested values in and the answers out. The session is there only for the
// comparison with the stored revision.
struct PutData {
  CmsSession* session;
  PutForm form;
};

// Compares the working file with its last revision in the "Diff" dialog.
void SeeModifications(HWND d, CmsSession& s, const std::string& file) {
  // Without an archive in the CMS directory there is nothing to compare with, so this is told as
  // information and not as an error.
  if (!s.fs.Exists(JoinPath(s.cmsDir, BaseName(file)))) {
    MessageBoxA(d, "No previous revision", GetMessageText(msg::kInformationCaption).c_str(), MB_OK | MB_ICONINFORMATION);
    return;
  }
  compare::DiffOptions options;
  options.ignoreBlanks = true;
  RevisionComparison c;
  // Called for the stored text and its title; the differences themselves are shown by
  // ShowChangesDialog, which works on files.
  CompareRevisions(s, file, {}, options, c);
  if (!c.ok) {
    MessageBoxA(d, c.error.c_str(), "Error", MB_OK | MB_ICONERROR);
    return;
  }
  char dir[MAX_PATH] = {0}, name[MAX_PATH] = {0};
  GetTempPathA(MAX_PATH, dir);
  // The unique number 0 makes Windows choose an unused name and create the empty file, which the
  // next step overwrites.
  GetTempFileNameA(dir, "vxc", 0, name);
  // The stored text is converted to its working form first, since it is compared with a working
  // file.
  if (FileError e = s.fs.WriteFile(name, StoredToWorking(c.text1))) {
    MessageBoxA(d, e.message.c_str(), "Error", MB_OK | MB_ICONERROR);
    return;
  }
  ShowChangesDialog(d, name, file, c.title1, file, true, false);
  // Must wait until ShowChangesDialog has returned, because the dialog is given the file's name
  // and not its text.
  IgnoreFailure(s.fs.Remove(name));  // a temporary file
}

INT_PTR CALLBACK PutProc(HWND d, UINT message, WPARAM wp, LPARAM lp) {
  auto* data = reinterpret_cast<PutData*>(GetWindowLongPtrA(d, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(d, DWLP_USER, lp);
      data = reinterpret_cast<PutData*>(lp);
      SetItemText(d, kIdFile, data->form.file);
      SetItemText(d, kIdAuthor, data->form.author);
      SetItemText(d, kIdRevision, data->form.revision);
      SetItemText(d, kIdName, data->form.name);
      SetChecked(d, kIdQuiet, data->form.quiet);
      SetChecked(d, kIdKeep, data->form.keepSource);
      SetChecked(d, kIdLock, data->form.lock);
      SetFocus(GetDlgItem(d, kIdMessage));
      // FALSE keeps the focus on the description set above. TRUE would let Windows move it to the
      // first control in tab order, the file name.
      return FALSE;
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case kIdSeeModifications:
          // Takes the name now in the field, which the user may have changed since the dialog
          // opened.
          SeeModifications(d, *data->session, ItemText(d, kIdFile));
          return TRUE;
        case IDOK:
          // The form is written only on OK, so comparing or cancelling leaves it as it was passed
          // in.
          data->form.file = ItemText(d, kIdFile);
          data->form.author = ItemText(d, kIdAuthor);
          data->form.revision = ItemText(d, kIdRevision);
          data->form.name = ItemText(d, kIdName);
          data->form.quiet = Checked(d, kIdQuiet);
          data->form.keepSource = Checked(d, kIdKeep);
          data->form.lock = Checked(d, kIdLock);
          data->form.message = NoCr(ItemText(d, kIdMessage));
          EndDialog(d, IDOK);
          return TRUE;
        case IDCANCEL:
          EndDialog(d, IDCANCEL);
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

// Works directly on the caller's GetForm. The file name is shown but not read back, because its
// field is read-only.
INT_PTR CALLBACK GetProc(HWND d, UINT message, WPARAM wp, LPARAM lp) {
  auto* form = reinterpret_cast<GetForm*>(GetWindowLongPtrA(d, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(d, DWLP_USER, lp);
      form = reinterpret_cast<GetForm*>(lp);
      SetItemText(d, kIdFile, form->file);
      SetItemText(d, kIdRevision, form->revision);
      SetItemText(d, kIdOutput, form->outputDirectory);
      SetChecked(d, kIdQuiet, form->quiet);
      SetChecked(d, kIdLock, form->lock);
      SetChecked(d, kIdOverwrite, form->overwrite);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wp) == IDOK) {
        form->revision = ItemText(d, kIdRevision);
        form->outputDirectory = ItemText(d, kIdOutput);
        form->quiet = Checked(d, kIdQuiet);
        form->lock = Checked(d, kIdLock);
        form->overwrite = Checked(d, kIdOverwrite);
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

// Shared by Put all and Get several. The files go in as the full list and come out as the user's
// choice, and multiple decides how that choice is made.
struct ListChoice {
  std::vector<std::string> files;
  std::string text;  // description, or output folder
  bool multiple = false;
};

INT_PTR CALLBACK ListChoiceProc(HWND d, UINT message, WPARAM wp, LPARAM lp) {
  auto* c = reinterpret_cast<ListChoice*>(GetWindowLongPtrA(d, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(d, DWLP_USER, lp);
      c = reinterpret_cast<ListChoice*>(lp);
      FillList(d, kIdList, c->files);
      SetItemText(d, kIdOutput, c->text);
      // With multiple set, the list opens with its rows selected, so that OK without further
      // clicks takes the files offered.
      if (c->multiple) SendDlgItemMessageA(d, kIdList, LB_SELITEMRANGE, TRUE, MAKELPARAM(0, c->files.size()));
      return TRUE;
    case WM_COMMAND:
      // This button is laid out only by Put all, where files are left out by removing them from
      // the list.
      if (LOWORD(wp) == kIdIgnore) {
        std::vector<int> rows = SelectedRows(d, kIdList);
        // Runs from the last selected row to the first, because each removal shifts the rows after
        // it. From a, b, c, d with rows 1 and 3 selected, d goes first and then b, leaving a and
        // c. The vector and the list box lose the same row each time, so their indexes stay equal.
        for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
          c->files.erase(c->files.begin() + *it);
          SendDlgItemMessageA(d, kIdList, LB_DELETESTRING, static_cast<WPARAM>(*it), 0);
        }
        return TRUE;
      }
      if (LOWORD(wp) == IDOK) {
        // For Get several the selected rows are the answer, and selecting none gives an empty
        // list. For Put all the selection only serves the Ignore button, and every file still
        // listed is returned.
        if (c->multiple) {
          std::vector<std::string> chosen;
          for (int row : SelectedRows(d, kIdList)) chosen.push_back(c->files[static_cast<size_t>(row)]);
          c->files = chosen;
        }
        c->text = NoCr(ItemText(d, kIdOutput));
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

// The form is taken by value and moved into the dialog's data, so the caller's copy does not
// change. Any result other than IDOK, a failed dialog included, gives nullopt.
std::optional<PutForm> AskPut(HWND owner, CmsSession& session, PutForm form) {
  PutData data{&session, std::move(form)};
  DialogLayout layout{"Put", 300, 214, {}};
  layout.Label(7, 9, 60, "File:")
      .Edit(70, 7, 223, kIdFile)
      .Label(7, 25, 60, "Author:")
      .Edit(70, 23, 100, kIdAuthor)
      .Label(7, 41, 60, "Version number:")
      .Edit(70, 39, 60, kIdRevision)
      .Label(140, 41, 60, "Symbolic name:")
      .Edit(200, 39, 93, kIdName)
      .Check(7, 57, 80, kIdQuiet, "No messages")
      .Check(90, 57, 100, kIdKeep, "Do not erase source")
      .Check(200, 57, 60, kIdLock, "Lock")
      .Label(7, 73, 200, "Description of the modifications")
      .Text(7, 85, 286, 100, kIdMessage, false)
      .Button(7, 192, 80, kIdSeeModifications, "See modifications...")
      .Button(189, 192, 50, IDOK, "OK", true)
      .Button(243, 192, 50, IDCANCEL, "Cancel");
  if (RunDialog(owner, layout, vexal::win32::GuardedDialogProc<PutProc>, reinterpret_cast<LPARAM>(&data)) != IDOK)
    return std::nullopt;
  return data.form;
}

// The dialog edits the by-value parameter in place, which lives until the modal call has returned.
std::optional<GetForm> AskGetOptions(HWND owner, GetForm form) {
  DialogLayout layout{"CMS: get a version", 260, 112, {}};
  // The style given for the file field replaces the default of Edit, so ES_AUTOHSCROLL has to be
  // repeated beside ES_READONLY.
  layout.Label(7, 9, 60, "File:")
      .Edit(70, 7, 183, kIdFile, ES_AUTOHSCROLL | ES_READONLY)
      .Label(7, 25, 60, "Revision:")
      .Edit(70, 23, 60, kIdRevision)
      .Label(7, 41, 60, "Output directory:")
      .Edit(70, 39, 183, kIdOutput)
      .Check(7, 57, 80, kIdQuiet, "No messages")
      .Check(90, 57, 50, kIdLock, "Lock")
      .Check(145, 57, 110, kIdOverwrite, "Overwrite existing file")
      .Button(149, 90, 50, IDOK, "OK", true)
      .Button(203, 90, 50, IDCANCEL, "Cancel");
  if (RunDialog(owner, layout, vexal::win32::GuardedDialogProc<GetProc>, reinterpret_cast<LPARAM>(&form)) != IDOK)
    return std::nullopt;
  return form;
}

std::optional<PutAllChoice> AskPutAll(HWND owner, const std::vector<std::string>& files) {
  // The false here does not limit the list box, which still allows several rows to be selected for
  // Ignore. It makes OK return the whole remaining list.
  ListChoice c{files, "", false};
  DialogLayout layout{"Put all modified files", 300, 210, {}};
  layout.Label(7, 7, 286, "Modules needing an update")
      .List(7, 19, 286, 100, kIdList, true)
      .Button(7, 122, 70, kIdIgnore, "Ignore module")
      .Label(7, 140, 200, "Description")
      .Text(7, 151, 286, 34, kIdOutput, false)
      .Button(189, 190, 50, IDOK, "OK", true)
      .Button(243, 190, 50, IDCANCEL, "Cancel");
  if (RunDialog(owner, layout, vexal::win32::GuardedDialogProc<ListChoiceProc>, reinterpret_cast<LPARAM>(&c)) != IDOK)
    return std::nullopt;
  return PutAllChoice{c.files, c.text};
}

std::optional<GetAllChoice> AskGetAll(HWND owner, const std::vector<std::string>& files, const std::string& folder) {
  // The folder is offered as the output directory and comes back, as edited, in the same text
  // member that holds the description in Put all.
  ListChoice c{files, folder, true};
  DialogLayout layout{"Get several modules", 300, 190, {}};
  layout.Label(7, 7, 286, "Modules")
      .List(7, 19, 286, 120, kIdList, true)
      .Label(7, 145, 70, "Output directory:")
      .Edit(80, 143, 213, kIdOutput)
      .Button(189, 168, 50, IDOK, "OK", true)
      .Button(243, 168, 50, IDCANCEL, "Cancel");
  if (RunDialog(owner, layout, vexal::win32::GuardedDialogProc<ListChoiceProc>, reinterpret_cast<LPARAM>(&c)) != IDOK)
    return std::nullopt;
  return GetAllChoice{c.files, c.text};
}

}  // namespace vexal::cms::win32
