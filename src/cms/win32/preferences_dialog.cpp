// The CMS preferences dialog; see preferences_dialog.h.
#include "cms/win32/preferences_dialog.h"

#include "cms/versions/preferences_form.h"
#include "cms/versions/versions_project.h"
#include "cms/win32/dialog_template.h"
#include "cms/win32/versions_host.h"
#include "platform/win32/procedure_guard.h"
#include "shell/settings/project_settings.h"
#include "shell/win32/app_record.h"
#include "shell/win32/shell_settings.h"

namespace vexal::cms::win32 {

namespace {

// Edits the CMS options of the open project and stores them once they are accepted.
// ShowCmsPreferences copies the options out of the project's data, and the dialog works on that
// copy. On opening, the procedure turns the options into a form of check boxes and a directory; on
// OK it reads the form back and has it checked and applied. Only after the dialog has closed with
// OK are the options written to the project, so Cancel leaves the project's data untouched.
constexpr WORD kIdGetLock = 5801, kIdGetQuiet = 5802, kIdGetOverwrite = 5803, kIdPutKeep = 5804, kIdPutQuiet = 5805,
               kIdPutLock = 5806, kIdReadOnly = 5807, kIdUseLogin = 5808, kIdCaseUnsensitive = 5809,
               kIdDirectory = 5810;

// Ties a check box to a member of PreferencesForm, so that loading and reading back can run over
// the same table.
struct Box {
  WORD id;
  bool PreferencesForm::*field;
};
// A new check box needs a row here as well as a Check call in the layout. Without the row it would
// be shown but neither set nor read.
constexpr Box kBoxes[] = {{kIdGetLock, &PreferencesForm::getLock},         {kIdGetQuiet, &PreferencesForm::getQuiet},
                          {kIdGetOverwrite, &PreferencesForm::getOverwrite}, {kIdPutKeep, &PreferencesForm::putKeep},
                          {kIdPutQuiet, &PreferencesForm::putQuiet},       {kIdPutLock, &PreferencesForm::putLock},
                          {kIdReadOnly, &PreferencesForm::readOnly},       {kIdUseLogin, &PreferencesForm::useLogin},
                          {kIdCaseUnsensitive, &PreferencesForm::caseUnsensitive}};

// The preferences go in with the current values and carry the accepted ones out. The directory is
// needed to convert between preferences and form in both directions.
struct PreferencesData {
  std::string projectDirectory;
  CmsPreferences prefs;
};

INT_PTR CALLBACK PreferencesProc(HWND d, UINT message, WPARAM wp, LPARAM lp) {
  auto* data = reinterpret_cast<PreferencesData*>(GetWindowLongPtrA(d, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowLongPtrA(d, DWLP_USER, lp);
      // The pointer fetched above is still null during this message, so it is taken from lp.
      data = reinterpret_cast<PreferencesData*>(lp);
      const PreferencesForm form = PreferencesFormFor(data->prefs, data->projectDirectory);
      for (const Box& b : kBoxes) SetChecked(d, b.id, form.*b.field);
      SetItemText(d, kIdDirectory, form.cmsDirectory);
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wp) == IDOK) {
        // Starts from an empty form, not from the one shown at opening, so the controls are the
        // source of the nine switches and the directory.
        PreferencesForm form;
        for (const Box& b : kBoxes) form.*b.field = Checked(d, b.id);
        form.cmsDirectory = ItemText(d, kIdDirectory);
        std::string refusal;
        // A refused form keeps the dialog open with what the user entered and puts the focus on
        // the directory field. EndDialog is reached only after the form is accepted.
        if (!ApplyPreferencesForm(form, data->projectDirectory, data->prefs, refusal)) {
          MessageBoxA(d, refusal.c_str(), "Error", MB_OK | MB_ICONERROR);
          SetFocus(GetDlgItem(d, kIdDirectory));
          return TRUE;
        }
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

// The values are matched by position, so their order must follow the members of CmsPreferences.
// The options and the directory here are the same six that are written back after OK.
CmsPreferences PreferencesOf(const ProjectData& d) {
  return {d.getOptions, d.putOptions, d.fileOptions, d.lockOptions, d.usersOptions, d.cmsDirectory};
}

}  // namespace

void ShowCmsPreferences(HWND owner) {
  // Has to come first: the project is dereferenced right below.
  if (!OpenProject()) {  // also reads the project's data the first time
    App().prompt->ShowInfo(kNoVersioning);
    return;
  }
  PreferencesData data{Settings().project->state.projectPath, PreferencesOf(Settings().project->data)};
  DialogLayout layout{"CMS: Preferences", 260, 196, {}};
  layout.Label(7, 7, 120, "Get")
      .Check(14, 19, 110, kIdGetLock, "Lock always")
      .Check(14, 31, 110, kIdGetQuiet, "No messages")
      .Check(14, 43, 110, kIdGetOverwrite, "Overwrite existing files")
      .Label(133, 7, 120, "Put")
      .Check(140, 19, 110, kIdPutKeep, "Keep source")
      .Check(140, 31, 110, kIdPutQuiet, "No messages")
      .Check(140, 43, 110, kIdPutLock, "Lock always")
      .Label(7, 63, 120, "Files")
      .Check(14, 75, 110, kIdReadOnly, "Read only")
      .Label(133, 63, 120, "Login")
      .Check(140, 75, 110, kIdUseLogin, "Use")
      .Label(7, 95, 120, "Users")
      .Check(14, 107, 110, kIdCaseUnsensitive, "Case unsensitive")
      .Label(7, 127, 120, "CMS directory:")
      .Edit(7, 139, 246, kIdDirectory)
      .Button(149, 172, 50, IDOK, "OK", true)
      .Button(203, 172, 50, IDCANCEL, "Cancel");
  // Everything but IDOK ends here, which covers Cancel as well as a dialog that could not be
  // created.
  if (RunDialog(owner, layout, vexal::win32::GuardedDialogProc<PreferencesProc>, reinterpret_cast<LPARAM>(&data)) != IDOK)
    return;
  const CmsPreferences& p = data.prefs;
  // The change is handed over as a function that sets just these six members and leaves the rest
  // of the project's data as it finds it. An option added to PreferencesOf must be added here too,
  // or its edits would be lost.
  const bool saved = ChangeProjectData(
      [&](ProjectData& d) {
        d.getOptions = p.getOptions;
        d.putOptions = p.putOptions;
        d.fileOptions = p.fileOptions;
        d.lockOptions = p.lockOptions;
        d.usersOptions = p.usersOptions;
        d.cmsDirectory = p.cmsDirectory;
      },
      kProjectFilesAndUsers);
  if (!saved) App().prompt->ShowError("The CMS preferences could not be written into the project's settings");
}

}  // namespace vexal::cms::win32
