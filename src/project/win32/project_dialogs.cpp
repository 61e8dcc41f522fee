// Dialog procedures of the project dialogs. No exception leaves a procedure.
#include "project/win32/project_dialogs.h"

#include <windows.h>
#include <commdlg.h>
#include <shlobj.h>

#include <algorithm>
#include <cstring>

#include "platform/prompt.h"
#include "platform/win32/procedure_guard.h"
#include "project/makefile/source_names.h"
#include "project/model/project_record.h"
#include "base/resource_ids.h"
#include "shell/win32/app_record.h"

namespace vexal::project::win32 {
namespace {

// Asks the user for a project name, the definition of a new project, a project's file list or a
// folder. The first three are modal dialogs whose procedure finds its state through DWLP_USER, set
// from the creation parameter; the folder comes from the shell's own browser. The public functions
// at the end put the state on the stack, run the dialog and turn anything but OK into an empty or
// false result. Results are plain values, apart from the new project's definition, which is
// written straight into the caller's object.
std::string ItemText(HWND dialog, int id) {
  char text[1024] = {0};
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

// LB_GETTEXT takes no buffer size, so the length is asked first and one character is added for the
// closing zero, which the final resize removes. An invalid index gives LB_ERR, a negative length,
// and so an empty string.
std::string ListText(HWND list, int index) {
  int length = static_cast<int>(SendMessageA(list, LB_GETTEXTLEN, index, 0));
  if (length < 0) return {};
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  SendMessageA(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length));
  return text;
}

// True for a file as well as for a folder.
bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }
// An existing name counts as success. Just the last level is created, so "C:\A\B" fails while
// "C:\A" is missing.
bool CreateFolder(const std::string& path) {
  return CreateDirectoryA(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

// ---- Open a project ----
struct ChooserState {
  std::string verb;
  // Borrowed from the caller, which waits in the modal call and so keeps the vector alive.
  const std::vector<std::string>* projects;
  std::string preselected;
  std::string chosen;
};

INT_PTR CALLBACK ChooserProcedure(HWND dialog, UINT message, WPARAM wp, LPARAM lp) {
  auto* state = reinterpret_cast<ChooserState*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      // DWLP_USER is still empty at this point, so the state must come from the message parameter.
      state = reinterpret_cast<ChooserState*>(lp);
      SetWindowLongPtrA(dialog, DWLP_USER, lp);
      SetDlgItemTextA(dialog, IDOK, state->verb.c_str());
      HWND list = GetDlgItem(dialog, IDC_PROJECT_NAMES);
      for (const auto& name : *state->projects) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
      if (!state->preselected.empty()) {
        // Starting at -1 searches the whole list. A name that is not found, such as that of a
        // project no longer listed, leaves nothing selected.
        LRESULT at = SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                  reinterpret_cast<LPARAM>(state->preselected.c_str()));
        if (at != LB_ERR) SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
      }
      return TRUE;
    }
    case WM_COMMAND: {
      int id = LOWORD(wp);
      // A double click on a name does the same as pressing OK.
      bool choose = id == IDOK || (id == IDC_PROJECT_NAMES && HIWORD(wp) == LBN_DBLCLK);
      if (choose) {
        HWND list = GetDlgItem(dialog, IDC_PROJECT_NAMES);
        int at = static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0));
        if (at == LB_ERR) return TRUE;  // nothing selected: nothing happens
        // The text is read back from the list box because a sorting list box need not keep the
        // order of the projects vector, so the index cannot be used there.
        state->chosen = ListText(list, at);
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (id == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    }
    default:
      return FALSE;
  }
}


// ---- Definition of a new project ----
struct NewProjectState {
  NewProjectChoice* choice;
  const std::vector<std::string>* projects;
};

// Pairs each radio button with the project kind it stands for. Create uses 0 for "none chosen", so
// no kind in this table may be 0.
constexpr std::pair<int, std::int32_t> kKinds[] = {
    {IDC_NEWPRJ_WINDOWS, kWindowsApplication}, {IDC_NEWPRJ_CONSOLE, kConsoleApplication},
    {IDC_NEWPRJ_DLL, kDll}, {IDC_NEWPRJ_LIBRARY, kStaticLibrary}};

void Error(const std::string& text) { App().prompt->ShowError(text); }

// Gives early notice when the focus leaves the name field. An empty name passes silently, so the
// user can move on and fill it in later. A duplicate clears the field, while a badly formed name
// stays there to be corrected. Create repeats these checks, as this one does not hold the user in
// the field.
void CheckName(HWND dialog, const NewProjectState& state) {
  std::string name = ItemText(dialog, IDC_NEWPRJ_NAME);
  if (name.empty()) return;
  if (std::find(state.projects->begin(), state.projects->end(), name) != state.projects->end()) {
    Error("A project with name \"" + name + "\" is already defined");
    SetDlgItemTextA(dialog, IDC_NEWPRJ_NAME, "");
    return;
  }
  if (std::string problem = ProjectNameProblem(name); !problem.empty()) Error(problem);
}

// Derives the output folder from the directory: "C:\WORK\" gives "C:\WORK\ocm". It replaces
// whatever the output field held, and an empty directory leaves that field as it is.
void FollowDirectory(HWND dialog) {
  std::string dir = ItemText(dialog, IDC_NEWPRJ_DIRECTORY);
  while (dir.size() > 3 && dir.back() == '\\') dir.pop_back();
  if (!dir.empty()) SetDlgItemTextA(dialog, IDC_NEWPRJ_OUTPUT, (dir + "\\ocm").c_str());
}

// The checks of "&Create", in order; true when the dialog may end.
bool Create(HWND dialog, NewProjectState& state) {
  // Writes directly into the caller's object, so a failed attempt can leave some fields changed.
  // The caller must read them as a result only when the dialog ended with OK.
  NewProjectChoice& c = *state.choice;
  c.name = ItemText(dialog, IDC_NEWPRJ_NAME);
  if (c.name.empty()) {
    Error("The project name is empty");
    return false;
  }
  if (std::string problem = ProjectNameProblem(c.name); !problem.empty()) {
    Error(problem);
    return false;
  }
  if (std::find(state.projects->begin(), state.projects->end(), c.name) != state.projects->end()) {
    Error("A project with name \"" + c.name + "\" is already defined");
    return false;
  }
  std::string dir = ItemText(dialog, IDC_NEWPRJ_DIRECTORY);
  if (dir.empty()) {
    Error("You have to give a project path!");
    return false;
  }
  while (dir.size() > 3 && dir.back() == '\\') dir.pop_back();
  // Cleared first so that a kind from an earlier failed attempt cannot pass the test below.
  c.kind = 0;
  for (auto [id, kind] : kKinds)
    if (IsDlgButtonChecked(dialog, id) == BST_CHECKED) c.kind = kind;
  if (c.kind == 0) {
    Error("Choose the type of the project");
    return false;
  }
  std::string output = ItemText(dialog, IDC_NEWPRJ_OUTPUT);
  // An emptied output field falls back to the same folder name that FollowDirectory proposes.
  if (output.empty()) output = dir + "\\ocm";
  // Folders are created once the name, directory and kind have passed, so a simple input error
  // leaves nothing on disk. A refusal after this point does not remove a folder already made.
  if (!Exists(dir) && !CreateFolder(dir)) {
    Error("Creation of " + dir + " impossible");
    return false;
  }
  // An existing output folder may hold other files, so the user has to confirm it; a missing one
  // is created without asking.
  if (Exists(output)) {
    if (App().prompt->Ask("Directory " + output + " exists. Use it anyway?", Buttons::YesNo) != Answer::Yes) return false;
  } else if (!CreateFolder(output)) {
    Error("Creation of " + output + " impossible");
    return false;
  }
  // This moves the whole process, not just the dialog. CurrentDirectoryPath, which other code uses
  // when a project has no sources folder, gives the new project's folder from here on.
  SetCurrentDirectoryA(dir.c_str());
  c.versioning = IsDlgButtonChecked(dialog, IDC_NEWPRJ_VERSIONING) == BST_CHECKED;
  if (c.versioning) {
    std::string cms = dir + "\\CMS";
    if (EqualNoCase(cms, dir)) {
      Error("Cms directory should be different from current directory");
      return false;
    }
    if (!Exists(cms) && !CreateFolder(cms)) {
      Error("Creation of " + cms + " impossible");
      return false;
    }
  }
  c.multiUser = IsDlgButtonChecked(dialog, IDC_NEWPRJ_MULTI_USER) == BST_CHECKED;
  c.workingDirectory = dir;
  c.outputFolder = output;
  return true;
}

INT_PTR CALLBACK NewProjectProcedure(HWND dialog, UINT message, WPARAM wp, LPARAM lp) {
  auto* state = reinterpret_cast<NewProjectState*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      state = reinterpret_cast<NewProjectState*>(lp);
      SetWindowLongPtrA(dialog, DWLP_USER, lp);
      SetDlgItemTextA(dialog, IDC_NEWPRJ_NAME, state->choice->name.c_str());
      SetDlgItemTextA(dialog, IDC_NEWPRJ_DIRECTORY, state->choice->workingDirectory.c_str());
      // Fills the output field from the preset directory, so the dialog opens with a complete
      // proposal.
      FollowDirectory(dialog);
      // Clears every button whose id lies between the first two ids and checks the last one, so
      // the ids of this group must be consecutive in the resource.
      CheckRadioButton(dialog, IDC_NEWPRJ_SINGLE_USER, IDC_NEWPRJ_MULTI_USER, IDC_NEWPRJ_SINGLE_USER);
      CheckDlgButton(dialog, IDC_NEWPRJ_CONSOLE, BST_CHECKED);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case IDC_NEWPRJ_NAME:
          // Edit fields also report every change of their text; the check waits until the focus
          // leaves so that half-typed names raise no message.
          if (HIWORD(wp) == EN_KILLFOCUS) CheckName(dialog, *state);
          return TRUE;
        case IDC_NEWPRJ_DIRECTORY:
          if (HIWORD(wp) == EN_KILLFOCUS) FollowDirectory(dialog);
          return TRUE;
        case IDC_NEWPRJ_BROWSE:
          if (auto folder = ChooseFolder(dialog, "Working directory")) {
            SetDlgItemTextA(dialog, IDC_NEWPRJ_DIRECTORY, folder->c_str());
            // Setting the text from code causes no focus change, so the output folder has to be
            // updated explicitly.
            FollowDirectory(dialog);
          }
          return TRUE;
        case IDOK:
          if (Create(dialog, *state)) EndDialog(dialog, IDOK);
          return TRUE;
        case IDCANCEL:
          EndDialog(dialog, IDCANCEL);
          return TRUE;
        default:
          return FALSE;
      }
    default:
      return FALSE;
  }
}


// ---- Project files ----
struct FilesState {
  // Holds the initial list on the way in and, after OK, the edited list on the way out.
  std::vector<std::string> names;
  std::string folder;
};

void AddChosenFiles(HWND dialog, FilesState& state) {
  // One buffer must hold the folder and all the names of a multiple selection, hence the size. Its
  // first zero also tells the dialog that there is no initial file name.
  std::vector<char> buffer(64 * 1024, '\0');
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = dialog;
  ofn.lpstrFilter = "Sources (*.c;*.h;*.rc;*.asm;*.f;*.def;*.lib;*.obj;*.res)\0*.c;*.h;*.rc;*.asm;*.f;*.def;*.lib;*.obj;*.res\0All files (*.*)\0*.*\0";
  ofn.lpstrFile = buffer.data();
  ofn.nMaxFile = static_cast<DWORD>(buffer.size());
  ofn.lpstrInitialDir = state.folder.c_str();
  ofn.lpstrTitle = "Add files to the project";
  ofn.Flags = OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
  if (!GetOpenFileNameA(&ofn)) return;
  // One name: the full path. Several: the folder, then the names, each ended by a zero.
  std::vector<std::string> parts;
  // An empty string ends the list. "C:\SRC", "A.C" and "B.C" give three parts and then the paths
  // "C:\SRC\A.C" and "C:\SRC\B.C".
  for (const char* p = buffer.data(); *p; p += std::strlen(p) + 1) parts.emplace_back(p);
  std::vector<std::string> paths;
  if (parts.size() == 1) paths = parts;
  else
    for (std::size_t i = 1; i < parts.size(); ++i) paths.push_back(parts[0] + "\\" + parts[i]);
  HWND list = GetDlgItem(dialog, IDC_PRJFILES_LIST);
  // Taken by value because the path is shortened and changed to upper case below.
  for (auto path : paths) {
    std::string prefix = state.folder + "\\";
    if (path.size() > prefix.size() && EqualNoCase(path.substr(0, prefix.size()), prefix)) path = path.substr(prefix.size());
    path = UpperAscii(path);
    // Choosing a file that is already listed adds nothing.
    if (SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(path.c_str())) == LB_ERR)
      SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(path.c_str()));
  }
}

INT_PTR CALLBACK FilesProcedure(HWND dialog, UINT message, WPARAM wp, LPARAM lp) {
  auto* state = reinterpret_cast<FilesState*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      state = reinterpret_cast<FilesState*>(lp);
      SetWindowLongPtrA(dialog, DWLP_USER, lp);
      HWND list = GetDlgItem(dialog, IDC_PRJFILES_LIST);
      for (const auto& n : state->names) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(n.c_str()));
      return TRUE;
    }
    case WM_COMMAND: {
      HWND list = GetDlgItem(dialog, IDC_PRJFILES_LIST);
      switch (LOWORD(wp)) {
        case IDC_PRJFILES_ADD:
          AddChosenFiles(dialog, *state);
          return TRUE;
        case IDC_PRJFILES_REMOVE:
          // Runs from the end because deleting an entry moves the later ones down: after removing
          // entry 2, the old entry 3 would be skipped by a rising index.
          for (int i = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0)) - 1; i >= 0; --i)
            if (SendMessageA(list, LB_GETSEL, i, 0) > 0) SendMessageA(list, LB_DELETESTRING, i, 0);
          return TRUE;
        case IDOK: {
          // The names are replaced on OK alone, so the removals and additions made so far live
          // just in the list box and vanish on Cancel.
          state->names.clear();
          int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
          for (int i = 0; i < count; ++i) state->names.push_back(ListText(list, i));
          EndDialog(dialog, IDOK);
          return TRUE;
        }
        case IDCANCEL:
          EndDialog(dialog, IDCANCEL);
          return TRUE;
        default:
          return FALSE;
      }
    }
    default:
      return FALSE;
  }
}


}  // namespace

std::optional<std::string> ChooseProject(const std::string& verb, const std::vector<std::string>& projects,
                                         const std::string& preselected) {
  ChooserState state{verb, &projects, preselected, {}};
  INT_PTR r = DialogBoxParamA(App().instance, MAKEINTRESOURCEA(IDD_PROJECT_CHOOSER), App().frame, vexal::win32::GuardedDialogProc<ChooserProcedure>,
                              reinterpret_cast<LPARAM>(&state));
  // An empty name in the list counts as no choice, so callers never receive an empty project name.
  if (r != IDOK || state.chosen.empty()) return std::nullopt;
  return state.chosen;
}

bool DefineNewProject(NewProjectChoice& choice, const std::vector<std::string>& projects) {
  // Both pointers refer to the caller's objects, which stay valid while the modal dialog runs.
  NewProjectState state{&choice, &projects};
  return DialogBoxParamA(App().instance, MAKEINTRESOURCEA(IDD_NEW_PROJECT), App().frame, vexal::win32::GuardedDialogProc<NewProjectProcedure>,
                         reinterpret_cast<LPARAM>(&state)) == IDOK;
}

std::optional<std::vector<std::string>> EditProjectFiles(const std::vector<std::string>& names, const std::string& folder) {
  // The dialog works on copies, so the caller's list is untouched until it uses the returned one.
  FilesState state{names, folder};
  if (DialogBoxParamA(App().instance, MAKEINTRESOURCEA(IDD_PROJECT_FILES), App().frame, vexal::win32::GuardedDialogProc<FilesProcedure>,
                      reinterpret_cast<LPARAM>(&state)) != IDOK)
    return std::nullopt;
  return state.names;
}

std::optional<std::string> ChooseFolder(HWND owner, const std::string& title) {
  BROWSEINFOA bi{};
  bi.hwndOwner = owner;
  bi.lpszTitle = title.c_str();
  // Limits the choice to real file system folders, since other shell items have no path to return.
  bi.ulFlags = BIF_RETURNONLYFSDIRS;
  PIDLIST_ABSOLUTE list = SHBrowseForFolderA(&bi);
  if (!list) return std::nullopt;
  char path[MAX_PATH + 1] = {0};
  bool ok = SHGetPathFromIDListA(list, path) != FALSE;
  // The shell hands over ownership of the item list. It is freed before the result is tested, so
  // the failing exit does not leak it.
  CoTaskMemFree(list);
  if (!ok) return std::nullopt;
  return std::string(path);
}

}  // namespace vexal::project::win32
