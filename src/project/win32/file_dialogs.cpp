// Dialog procedures of the file properties and file processor dialogs. The rules for what the
// fields mean live in project/makefile/file_processor_edit; these procedures only show and read
// them. No exception leaves a procedure: they run under the procedure guard.
#include "project/win32/file_dialogs.h"

#include <windows.h>

#include <cstdio>

#include "editor/text/editor.h"
#include "platform/win32/procedure_guard.h"
#include "platform/prompt.h"
#include "project/makefile/file_processor_edit.h"
#include "project/makefile/source_names.h"
#include "project/model/open_project.h"
#include "project/win32/project_ids.h"
#include "project/win32/project_session.h"
#include "shell/win32/app_record.h"

namespace vexal::project::win32 {
namespace {

// Runs two modal dialogs through one template procedure that is parameterised by a state type, a
// function that fills the controls and a function that accepts OK. The caller keeps the state on
// its own stack, and its address travels through the dialog's creation parameter into DWLP_USER.
// Accepting the properties dialog edits the open project in place and leaves a flag that tells the
// caller to save. Accepting the processor dialog just fills the state, from which the caller
// builds the entry it returns.
constexpr int kFieldCapacity = 2048;

std::string ItemText(HWND dialog, int id) {
  char text[kFieldCapacity] = {0};
  // Longer input is cut to 2047 characters, since the call keeps room for the closing zero.
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

void Error(const std::string& text) { App().prompt->ShowError(text); }

// The entry of the open project's file list that names `path`, or nothing.
std::optional<std::string> ProjectEntryOf(const std::string& path) {
  if (!HaveProject()) return std::nullopt;
  const ProjectRecord& p = TheProject();
  // An empty sources folder stands for the current directory, so the result can depend on where
  // the process is at that moment.
  std::string folder = p.stored.state.sourcesDir.empty() ? CurrentDirectoryPath() : p.stored.state.sourcesDir;
  for (const auto& f : p.stored.data.files)
    if (EqualNoCase(ProjectFilePath(folder, f.name), path)) return f.name;
  return std::nullopt;
}

// The document of that name and the view that shows it, when it is open in a window.
struct OpenFile {
  Document* document = nullptr;
  EditView* view = nullptr;
};

// A document can be found while the view stays null, so callers must test both. The active view is
// preferred because its cursor is the one the user is looking at; other views are tried after it.
OpenFile FindOpenFile(const std::string& path) {
  OpenFile found;
  for (const auto& d : TheEditor().documents())
    if (EqualNoCase(d->name(), path)) found.document = d.get();
  if (!found.document) return found;
  Editor& ed = TheEditor();
  if (&ed.document() == found.document && ed.view().window) found.view = &ed.view();
  // Once a view is set, the null test makes the remaining rounds do nothing, so the first view
  // with a window wins.
  for (const auto& v : ed.views())
    if (!found.view && &v->document() == found.document && v->window) found.view = v.get();
  return found;
}

std::string FileFacts(const std::string& path, std::string& date) {
  WIN32_FILE_ATTRIBUTE_DATA info{};
  // On failure the date still gets a value through the reference, so both fields of the dialog
  // have text to show.
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &info)) {
    date = "-";
    return "The file does not exist on disk yet";
  }
  FILETIME local{};
  SYSTEMTIME st{};
  FileTimeToLocalFileTime(&info.ftLastWriteTime, &local);
  FileTimeToSystemTime(&local, &st);
  char text[64];
  std::snprintf(text, sizeof text, "%02u.%02u.%04u %02u:%02u:%02u", st.wDay, st.wMonth, st.wYear, st.wHour, st.wMinute,
                st.wSecond);
  date = text;
  // The cast must come before the shift, because shifting a 32-bit value by 32 is undefined. A
  // high part of 1 and a low part of 0 give 4294967296 bytes.
  ULONGLONG size = (static_cast<ULONGLONG>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  return std::to_string(size) + " bytes";
}

// ---- Information about '%s' ----
struct PropertiesState {
  std::string path;
  std::optional<std::string> entry;  // the project's entry for the file
  bool changed = false;
};

void FillProperties(HWND dialog, PropertiesState& state) {
  // The lower-case copy is for display; the lookups below use the path as it was given.
  std::string shown = LowerAscii(state.path);
  SetWindowTextA(dialog, ("Information about '" + BaseName(shown) + "'").c_str());
  SetDlgItemTextA(dialog, IDC_FILEPROP_PATH, shown.c_str());
  std::string date;
  SetDlgItemTextA(dialog, IDC_FILEPROP_SIZE, FileFacts(state.path, date).c_str());
  SetDlgItemTextA(dialog, IDC_FILEPROP_DATE, date.c_str());
  OpenFile open = FindOpenFile(state.path);
  std::string lines = "-", cursor = "not open in an editor window";
  if (open.document) {
    lines = std::to_string(open.document->lineCount());
    if (open.view && open.view->dot.line() && !open.document->IsHeader(open.view->dot.line())) {
      const TextLine& line = *open.view->dot.line();
      // One is added to the display column, so a result of 0 is shown as column 1.
      cursor = "line " + std::to_string(open.document->LineNumberOf(&line)) + ", column " +
               std::to_string(TheEditor().DisplayColumn(line, open.view->dot.offset()) + 1);
    } else {
      cursor = "line 1, column 1";
    }
    if (open.document->flags & kDocModified) lines += " (modified)";
  }
  SetDlgItemTextA(dialog, IDC_FILEPROP_LINES, lines.c_str());
  SetDlgItemTextA(dialog, IDC_FILEPROP_CURSOR, cursor.c_str());
  if (state.entry) {
    ProcessorFields fields = ShownProcessorFields(TheProject(), *state.entry);
    SetDlgItemTextA(dialog, IDC_FILEPROP_COMMAND, fields.command.c_str());
    SetDlgItemTextA(dialog, IDC_FILEPROP_OUTPUT, fields.output.c_str());
  } else {
    // Without a project entry there is nothing to store the Make fields in, so they are disabled
    // together with their labels.
    for (int id : {IDC_FILEPROP_COMMAND, IDC_FILEPROP_OUTPUT, IDC_FILEPROP_COMMAND_LABEL, IDC_FILEPROP_OUTPUT_LABEL})
      EnableWindow(GetDlgItem(dialog, id), FALSE);
    SetDlgItemTextA(dialog, IDC_FILEPROP_NOT_IN_PROJECT,
                    HaveProject() ? "The file is not part of the project." : "No project is open.");
  }
}

// "OK": the Make fields go into the project; false keeps the dialog open.
bool AcceptProperties(HWND dialog, PropertiesState& state) {
  // With no entry, OK simply closes the dialog; changed stays false and the caller saves nothing.
  if (!state.entry) return true;
  ProcessorFields typed{ItemText(dialog, IDC_FILEPROP_COMMAND), ItemText(dialog, IDC_FILEPROP_OUTPUT)};
  // The question is passed in as a callback, which keeps message boxes out of the code that
  // applies the rules.
  ProcessorEditResult result = ApplyProcessorFields(TheProject(), *state.entry, typed, [] {
    return App().prompt->Ask("Delete this file processor?", Buttons::YesNo) == Answer::Yes;
  });
  if (result.change == ProcessorChange::Refused) {
    Error(result.problem);
    // The dialog stays open, so the focus goes to the output field if that is empty and otherwise
    // to the command.
    SetFocus(GetDlgItem(dialog, typed.output.empty() ? IDC_FILEPROP_OUTPUT : IDC_FILEPROP_COMMAND));
    return false;
  }
  state.changed = result.change != ProcessorChange::None;
  return true;
}

// ---- File processor ----
struct ProcessorState {
  std::string input;
  ProcessorFields fields;
};

void InitProcessor(HWND dialog, ProcessorState& state) {
  SetDlgItemTextA(dialog, IDC_FILEPROC_INPUT, state.input.c_str());
}

bool AcceptProcessor(HWND dialog, ProcessorState& state) {
  ProcessorFields typed{ItemText(dialog, IDC_FILEPROC_COMMAND), ItemText(dialog, IDC_FILEPROC_OUTPUT)};
  if (std::string problem = RequiredProcessorProblem(typed); !problem.empty()) {
    Error(problem);
    // The trimmed command decides the focus here, whereas the properties dialog above tests the
    // text as typed.
    SetFocus(GetDlgItem(dialog, TrimmedFields(typed).command.empty() ? IDC_FILEPROC_COMMAND : IDC_FILEPROC_OUTPUT));
    return false;
  }
  // Stored as typed; AskFileProcessor trims it once the dialog has ended.
  state.fields = typed;
  return true;
}

// A dialog with OK and Cancel over a state: `Init` fills it, `Accept` decides whether OK ends it.
template <class State, void (*Init)(HWND, State&), bool (*Accept)(HWND, State&)>
INT_PTR CALLBACK OkCancelProcedure(HWND dialog, UINT message, WPARAM wp, LPARAM lp) {
  // Null until WM_INITDIALOG has run. Earlier messages, such as WM_SETFONT, take the default
  // branch and never use it.
  auto* state = reinterpret_cast<State*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      // Stored before Init so that messages sent while the controls are being filled already find
      // the state.
      SetWindowLongPtrA(dialog, DWLP_USER, lp);
      Init(dialog, *reinterpret_cast<State*>(lp));
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wp) == IDOK) {
        if (Accept(dialog, *state)) EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (LOWORD(wp) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

// DialogBoxParamA returns after the dialog has closed, so a state on the caller's stack lives long
// enough. A dialog that could not be created returns 0 or -1, which callers treat like Cancel
// because they compare with IDOK.
INT_PTR Show(int dialogId, DLGPROC procedure, void* state) {
  return DialogBoxParamA(App().instance, MAKEINTRESOURCEA(dialogId), App().frame, procedure, reinterpret_cast<LPARAM>(state));
}

}  // namespace

void ShowFileProperties(const std::string& path) {
  PropertiesState state;
  state.path = path;
  if (state.path.empty()) {
    Editor& ed = TheEditor();
    if (!ed.view().window) return;  // no document window
    state.path = ed.document().name();
  }
  // Looked up before the dialog opens, since the entry decides whether the Make fields can be
  // edited.
  state.entry = ProjectEntryOf(state.path);
  if (Show(IDD_FILE_PROPERTIES,
           vexal::win32::GuardedDialogProc<OkCancelProcedure<PropertiesState, FillProperties, AcceptProperties>>,
           &state) == IDOK &&
      state.changed) {
    (void)SaveProject();
    ProjectChanged();
  }
}

std::optional<FileProcessorEntry> AskFileProcessor(const std::string& entry) {
  ProcessorState state;
  // The input is worked out before the dialog is shown and goes unchanged into the returned entry;
  // without a project it is the entry in lower case.
  state.input = HaveProject() ? ProcessorInput(TheProject(), entry) : LowerAscii(entry);
  if (Show(IDD_FILE_PROCESSOR,
           vexal::win32::GuardedDialogProc<OkCancelProcedure<ProcessorState, InitProcessor, AcceptProcessor>>,
           &state) != IDOK)
    return std::nullopt;
  ProcessorFields kept = TrimmedFields(state.fields);
  return FileProcessorEntry{state.input, kept.command, kept.output};
}

}  // namespace vexal::project::win32
