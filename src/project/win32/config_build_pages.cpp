// The pages "General", "Project", "Compiler", "Linker" and "Debugger": their controls filled
// from the live settings and the open project, and written back through the portable pages.
#include <windows.h>

#include <array>

#include "editor/text/editor.h"
#include "editor/view/view_style.h"
#include "platform/file_system.h"
#include "project/config/config_controls.h"
#include "project/config/general_page.h"
#include "project/config/linker_page.h"
#include "project/config/project_pages.h"
#include "project/win32/build_commands.h"
#include "project/win32/config_page_support.h"
#include "shell/output/output_messages.h"
#include "shell/settings/compiler_root.h"
#include "shell/win32/app_record.h"
#include "shell/win32/autosave_link.h"
#include "shell/win32/files_bar.h"
#include "shell/win32/shell.h"
#include "shell/win32/shell_settings.h"

namespace vexal::project::win32 {
namespace {

using namespace config;

// Fills five settings pages and takes their input back. An init function turns the live settings
// or the open project into a plain page value and shows it in the controls; the apply function
// reads the controls into such a value and lets the page's Accept function carry it into the state
// or record. Tables of this type pair a check box with a flag bit and serve both directions. Apply
// functions return false to report that the input was not taken, and pages that need a project do
// nothing without one.
struct FlagControl {
  int control;
  std::int32_t bit;
};

// GeneralApply lists the same bits in boxBits; a box added here must be added there too, or its
// bit could not be cleared.
constexpr std::array kEditorFlagControls = {
    FlagControl{IDC_GEN_BACKUPS, kEditorBackups},
    FlagControl{IDC_GEN_AUTO_INDENT, kEditorAutoIndent},
    FlagControl{IDC_GEN_CHECK_SYNTAX, kEditorCheckSyntaxOnSave},
    FlagControl{IDC_GEN_SMALL_OUTPUT_FONT, kEditorSmallOutputFont},
    FlagControl{IDC_GEN_SAVE_BEFORE_BUILD, kEditorSaveBeforeBuild},
    FlagControl{IDC_GEN_TEST_UP_TO_DATE, kEditorTestUpToDateBeforeDebug},
    FlagControl{IDC_GEN_AUTO_SAVE, kEditorAutoSave},
};

// Only bits with a box of their own. The alignment bits come from the combo box, and the target
// kind belongs to the linker page.
constexpr std::array kCompilerOptionControls = {
    FlagControl{IDC_CC_OPTIMIZE, kOptimize},
    FlagControl{IDC_CC_BROWSE_INFO, kBrowseInfo},
    FlagControl{IDC_CC_DEBUG_INFO, kDebugInfo},
    FlagControl{IDC_CC_STACK_TRACE, kStackTrace},
    FlagControl{IDC_CC_STACK_TRACE_LINES, kStackTraceLines},
    FlagControl{IDC_CC_ASM_LISTING, kAssemblyListing},
    FlagControl{IDC_CC_INTERMEDIATE, kIntermediateLanguage},
    FlagControl{IDC_CC_PENTIUM_PRO, kPentiumPro},
    FlagControl{IDC_CC_WARNINGS_ALL, kAllWarnings},
};

// The order is that of the Alignment values: the combo box index is cast to Alignment and back, so
// the list must not be sorted or rearranged.
constexpr const char* kAlignmentChoices[] = {"none", "2", "4", "8", "16", "default"};

template <std::size_t N>
void ShowFlags(HWND page, const std::array<FlagControl, N>& table, std::int32_t flags) {
  for (const auto& f : table) SetChecked(page, f.control, (flags & f.bit) != 0);
}

// Starts from zero, so a bit outside the table is lost unless the caller adds it. With only
// optimize (4) and debug information (8) checked the result is 12.
template <std::size_t N>
std::int32_t ReadFlags(HWND page, const std::array<FlagControl, N>& table) {
  std::int32_t flags = 0;
  for (const auto& f : table)
    if (Checked(page, f.control)) flags |= f.bit;
  return flags;
}

// Null for a missing record and for one without a name alike, so callers have one test for "no
// project".
ProjectRecord* OpenRecord(ConfigSession& s) { return s.project && s.project->IsOpen() ? s.project : nullptr; }

// ---- General
GeneralState CurrentGeneralState() {
  const AppRecord& app = App();
  const AppSettings& st = Settings();
  GeneralState state;
  // Zeroed, so the folder is an empty string if the call fails.
  char dir[MAX_PATH + 1] = {0};
  GetCurrentDirectoryA(sizeof dir, dir);
  state.currentDir = dir;
  state.compilerRoot = app.compilerRoot;
  state.editorFlags = st.editor.editorFlags;
  state.saveSettings = app.runtimeSave;
  // No flag is kept for the bar; it counts as shown while its window exists.
  state.showFilesBar = FilesBarWindow() != nullptr;
  state.tabSize = static_cast<std::int32_t>(SaneTabWidth(st.editor.tabSize));
  state.subScroll = st.editor.subScroll;
  return state;
}

void GeneralInit(HWND page, ConfigSession&) {
  const GeneralPage g = ShowGeneralPage(CurrentGeneralState());
  ShowFlags(page, kEditorFlagControls, g.editorFlags);
  SetChecked(page, IDC_GEN_SAVE_SETTINGS, g.saveSettings);
  SetChecked(page, IDC_GEN_FILES_BAR, g.showFilesBar);
  SetField(page, IDC_GEN_TAB_SIZE, g.tabSize);
  SetField(page, IDC_GEN_CURRENT_DIR, g.currentDir);
  SetField(page, IDC_GEN_COMPILER_PATH, g.compilerPath);
  // Any value other than the two smooth ones is shown as normal.
  const int scroll = g.subScroll == kScrollVerySmooth ? IDC_GEN_SCROLL_VERY_SMOOTH
                     : g.subScroll == kScrollSmooth   ? IDC_GEN_SCROLL_SMOOTH
                                                      : IDC_GEN_SCROLL_NORMAL;
  // CheckRadioButton clears every button between the two ids, so the ids of this group must stay
  // consecutive.
  CheckRadioButton(page, IDC_GEN_SCROLL_NORMAL, IDC_GEN_SCROLL_VERY_SMOOTH, scroll);
}

// Reads the controls, has them checked, and only then changes anything: when the input is refused,
// the settings and the editor are as before. The effects tell which changes need more than a
// stored value.
bool GeneralApply(HWND page, ConfigSession&) {
  GeneralPage g;
  g.currentDir = FieldText(page, IDC_GEN_CURRENT_DIR);
  g.compilerPath = FieldText(page, IDC_GEN_COMPILER_PATH);
  // Bits of "EditorFlags" this page has no box for stay as they are.
  const std::int32_t boxBits = kEditorBackups | kEditorAutoIndent | kEditorCheckSyntaxOnSave | kEditorSmallOutputFont |
                               kEditorSaveBeforeBuild | kEditorTestUpToDateBeforeDebug | kEditorAutoSave;
  // The stored flags lose the bits that have a box, then gain those that are checked.
  g.editorFlags = (Settings().editor.editorFlags & ~boxBits) | ReadFlags(page, kEditorFlagControls);
  g.saveSettings = Checked(page, IDC_GEN_SAVE_SETTINGS);
  g.showFilesBar = Checked(page, IDC_GEN_FILES_BAR);
  g.tabSize = FieldText(page, IDC_GEN_TAB_SIZE);
  g.subScroll = Checked(page, IDC_GEN_SCROLL_VERY_SMOOTH) ? kScrollVerySmooth
                : Checked(page, IDC_GEN_SCROLL_SMOOTH)    ? kScrollSmooth
                                                          : kScrollNormal;
  // Starts as the current state, against which the accepted page can be compared.
  GeneralState state = CurrentGeneralState();
  GeneralEffects effects;
  if (!Report(page, AcceptGeneralPage(g, RealFileSystem(), state, effects))) return false;

  AppRecord& app = App();
  AppSettings& st = Settings();
  if (effects.newCompilerRoot) {
    SettingsContext context = CurrentSettingsContext();
    // Written before the live settings change, so a failed write leaves the old compiler root in
    // use.
    if (!WriteCompilerKeys(context, state.compilerRoot)) return false;
    // The include path follows the new root and replaces the previous one.
    app.compilerRoot = st.paths.compilerRoot = state.compilerRoot;
    st.paths.includePath = state.compilerRoot + "\\include";
  }
  if (effects.changeDirectory) {
    SetCurrentDirectoryA(state.currentDir.c_str());
    st.paths.currentDir = state.currentDir;
  }
  // The flags live in three places: the stored settings, the application and the editor. All are
  // set together, or code reading another copy would act on old flags.
  st.editor.editorFlags = state.editorFlags;
  app.editorFlags = static_cast<unsigned>(state.editorFlags);
  TheEditor().editorFlags = static_cast<std::uint32_t>(state.editorFlags);
  app.runtimeSave = state.saveSettings;
  st.editor.tabSize = state.tabSize;
  TheEditor().tabWidth = SaneTabWidth(state.tabSize);
  st.editor.subScroll = state.subScroll;
  if (effects.outputFontSwitched && app.outputWindow) {
    // The window is asked for its list font after the flags were stored, and the answer is handed
    // straight back to it as the font to use.
    const LRESULT font = SendMessageA(app.outputWindow, output::kMsgListFont, 0, 0);
    SendMessageA(app.outputWindow, output::kMsgSetFont, static_cast<WPARAM>(font), 0);
  }
  if (effects.autosaveSwitched) {
    // Takes effect at once, without a restart.
    if (state.editorFlags & kEditorAutoSave) StartAutosave();
    else StopAutosave();
  }
  if (effects.filesBarSwitched) {
    // Posted instead of sent, so the bar closes after this function has returned.
    if (state.showFilesBar) ShowFilesBar();
    else if (HWND bar = FilesBarWindow()) PostMessageA(bar, WM_CLOSE, 0, 0);
  }
  // The tab width may have changed, and with it the layout of the text on screen.
  InvalidateCurrentView();
  return true;
}

// ---- Project
void ProjectInit(HWND page, ConfigSession& s) {
  const ProjectPage p = ShowProjectPage(OpenRecord(s), App().debuggeeArguments);
  SetField(page, IDC_PRJ_NAME, p.name);
  SetField(page, IDC_PRJ_KIND, p.kind);
  SetField(page, IDC_PRJ_MAKE_COMMAND, p.makeCommand);
  SetField(page, IDC_PRJ_MAKE_DIR, p.makeDir);
  SetField(page, IDC_PRJ_TARGET, p.target);
  SetField(page, IDC_PRJ_SOURCES_DIR, p.sourcesDir);
  SetField(page, IDC_PRJ_ARGUMENTS, p.arguments);
  // Only these three fields are read back by ProjectApply, so only they are switched with the
  // project.
  for (int control : {IDC_PRJ_MAKE_COMMAND, IDC_PRJ_MAKE_DIR, IDC_PRJ_SOURCES_DIR}) Enable(page, control, p.haveProject);
}

// Without a project there is nothing to store, and true lets the other pages go on.
bool ProjectApply(HWND page, ConfigSession& s) {
  ProjectRecord* record = OpenRecord(s);
  if (!record) return true;
  // Starts from what the record shows, so the fields that are not read from the controls keep
  // their values.
  ProjectPage p = ShowProjectPage(record, App().debuggeeArguments);
  p.makeCommand = FieldText(page, IDC_PRJ_MAKE_COMMAND);
  p.makeDir = FieldText(page, IDC_PRJ_MAKE_DIR);
  p.sourcesDir = FieldText(page, IDC_PRJ_SOURCES_DIR);
  return Report(page, AcceptProjectPage(p, RealFileSystem(), *record));
}

// ---- Compiler
void UpdateStackTraceBoxes(HWND page) {
  // Disabling a box leaves its check mark, so the choice returns when debug information is
  // switched on again. CompilerApply drops the two bits in the meantime.
  const bool debugInfo = Checked(page, IDC_CC_DEBUG_INFO);
  Enable(page, IDC_CC_STACK_TRACE, debugInfo);
  Enable(page, IDC_CC_STACK_TRACE_LINES, debugInfo);
}

void CompilerInit(HWND page, ConfigSession& s) {
  const CompilerPage c = ShowCompilerPage(OpenRecord(s), Settings().paths.includePath);
  SetField(page, IDC_CC_INCLUDES, c.includes);
  SetField(page, IDC_CC_DEFINES, c.defines);
  SetField(page, IDC_CC_ERROR_FILE, c.errorFile);
  ShowFlags(page, kCompilerOptionControls, c.options);
  // The normal button has no bit of its own; it is checked when kAllWarnings is absent.
  SetChecked(page, IDC_CC_WARNINGS_NORMAL, !(c.options & kAllWarnings));
  HWND list = GetDlgItem(page, IDC_CC_ALIGNMENT);
  for (const char* choice : kAlignmentChoices) SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(choice));
  SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(AlignmentOf(c.options)), 0);
  UpdateStackTraceBoxes(page);
  // Disables the page window itself, and with it all its controls.
  if (!c.haveProject) EnableWindow(page, FALSE);
}

void CompilerCommand(HWND page, ConfigSession&, int control, int code) {
  if (code != BN_CLICKED) return;
  if ((control == IDC_CC_STACK_TRACE || control == IDC_CC_STACK_TRACE_LINES) && Checked(page, control))
    SetChecked(page, IDC_CC_DEBUG_INFO, true);
  // Any of the three boxes can change which ones may be used, so the enabling is worked out anew.
  if (control == IDC_CC_DEBUG_INFO || control == IDC_CC_STACK_TRACE || control == IDC_CC_STACK_TRACE_LINES)
    UpdateStackTraceBoxes(page);
}

bool CompilerApply(HWND page, ConfigSession& s) {
  ProjectRecord* record = OpenRecord(s);
  if (!record) return true;
  // Taken from the record first, then overwritten field by field with the controls.
  CompilerPage c = ShowCompilerPage(record, Settings().paths.includePath);
  c.includes = FieldText(page, IDC_CC_INCLUDES);
  c.defines = FieldText(page, IDC_CC_DEFINES);
  c.errorFile = FieldText(page, IDC_CC_ERROR_FILE);
  // Replaces the options instead of adding to them, so a cleared box clears its bit; the alignment
  // taken from the old options goes too and is added again below.
  c.options = ReadFlags(page, kCompilerOptionControls);
  // The boxes of -g3 and -g4 count only while debug information is generated.
  if (!(c.options & kDebugInfo)) c.options &= ~(kStackTrace | kStackTraceLines);
  // CB_GETCURSEL gives -1 without a selection, and then no alignment bit is added. Index 2, for
  // example, is the choice "4".
  const LRESULT choice = SendDlgItemMessageA(page, IDC_CC_ALIGNMENT, CB_GETCURSEL, 0, 0);
  if (choice >= 0) c.options |= AlignmentBit(static_cast<Alignment>(choice));
  // The include folders shown from "includepath" count as typed only when they were changed.
  if (record->stored.state.includes.empty() && c.includes == Settings().paths.includePath) c.includes.clear();
  AcceptCompilerPage(c, *record, s.projectChanged);
  return true;
}

// ---- Linker
TargetKind CheckedKind(HWND page) {
  // Tested in the same order as the bits in TargetKindOf, with Windows as the remaining case in
  // both.
  if (Checked(page, IDC_LNK_STATIC_LIBRARY)) return TargetKind::StaticLibrary;
  if (Checked(page, IDC_LNK_DLL)) return TargetKind::Dll;
  if (Checked(page, IDC_LNK_CONSOLE)) return TargetKind::Console;
  return TargetKind::Windows;
}

// The reverse of CheckedKind; a new kind needs a case in both.
int KindControl(TargetKind kind) {
  switch (kind) {
    case TargetKind::StaticLibrary: return IDC_LNK_STATIC_LIBRARY;
    case TargetKind::Dll: return IDC_LNK_DLL;
    case TargetKind::Console: return IDC_LNK_CONSOLE;
    case TargetKind::Windows: break;
  }
  return IDC_LNK_WINDOWS;
}

// A temporary page with only the kind filled in answers which controls apply, so the rules stay in
// LinkerPage and are not repeated here.
void UpdateLinkerControls(HWND page) {
  LinkerPage shown;
  shown.kind = CheckedKind(page);
  Enable(page, IDC_LNK_ENTRY, shown.entryEnabled());
  for (int control : {IDC_LNK_LIBRARIES, IDC_LNK_MAP_FILE, IDC_LNK_NO_DEBUG_INFO})
    Enable(page, control, shown.linkControlsEnabled());
}

void LinkerInit(HWND page, ConfigSession& s) {
  const LinkerPage l = ShowLinkerPage(OpenRecord(s));
  SetField(page, IDC_LNK_OUTPUT, l.output);
  SetField(page, IDC_LNK_LIBRARIES, l.libraries);
  SetField(page, IDC_LNK_ENTRY, l.entry);
  SetField(page, IDC_LNK_ARGUMENTS, l.arguments);
  SetChecked(page, IDC_LNK_NO_DEBUG_INFO, l.noDebugInfo);
  SetChecked(page, IDC_LNK_MAP_FILE, l.mapFile);
  // Runs after the fields are set and before UpdateLinkerControls, which reads the checked button
  // to decide what is enabled.
  CheckRadioButton(page, IDC_LNK_WINDOWS, IDC_LNK_STATIC_LIBRARY, KindControl(l.kind));
  UpdateLinkerControls(page);
  if (!l.haveProject) EnableWindow(page, FALSE);
}

// A range test, so the ids of the target buttons must lie together, from the Windows button to the
// static library one.
void LinkerCommand(HWND page, ConfigSession&, int control, int code) {
  if (code == BN_CLICKED && control >= IDC_LNK_WINDOWS && control <= IDC_LNK_STATIC_LIBRARY) UpdateLinkerControls(page);
}

bool LinkerApply(HWND page, ConfigSession& s) {
  ProjectRecord* record = OpenRecord(s);
  if (!record) return true;
  LinkerPage l = ShowLinkerPage(record);
  l.output = FieldText(page, IDC_LNK_OUTPUT);
  l.libraries = FieldText(page, IDC_LNK_LIBRARIES);
  l.entry = FieldText(page, IDC_LNK_ENTRY);
  l.arguments = FieldText(page, IDC_LNK_ARGUMENTS);
  l.noDebugInfo = Checked(page, IDC_LNK_NO_DEBUG_INFO);
  l.mapFile = Checked(page, IDC_LNK_MAP_FILE);
  l.kind = CheckedKind(page);
  // Only ever set here, not cleared, so a change noted earlier in the session is kept.
  if (AcceptLinkerPage(l, *record, s.projectChanged)) s.targetChanged = true;
  return true;
}

// ---- Debugger
DebuggerState CurrentDebuggerState() {
  const DebuggerSettings& d = Settings().debugger;
  // Arguments of the running session win over the stored ones. The values are given by position,
  // so their order must match the fields of DebuggerState.
  return {App().debuggeeArguments.empty() ? d.arguments : App().debuggeeArguments, d.directory, d.exeName, d.flags};
}

void DebuggerInit(HWND page, ConfigSession& s) {
  const DebuggerPage d = ShowDebuggerPage(CurrentDebuggerState(), OpenRecord(s));
  SetField(page, IDC_DBG_ARGUMENTS, d.arguments);
  SetField(page, IDC_DBG_DIRECTORY, d.directory);
  SetField(page, IDC_DBG_EXECUTABLE, d.executable);
  SetChecked(page, IDC_DBG_TRAP_ALL, d.trapAll);
}

// Unlike the project, compiler and linker pages this one also applies without a project: the
// record passed on may be null, and the general debugger settings are stored in either case.
bool DebuggerApply(HWND page, ConfigSession& s) {
  DebuggerPage d{FieldText(page, IDC_DBG_ARGUMENTS), FieldText(page, IDC_DBG_DIRECTORY),
                 FieldText(page, IDC_DBG_EXECUTABLE), Checked(page, IDC_DBG_TRAP_ALL)};
  DebuggerState state = CurrentDebuggerState();
  AcceptDebuggerPage(d, state, OpenRecord(s));
  DebuggerSettings& stored = Settings().debugger;
  stored.arguments = state.arguments;
  stored.directory = state.directory;
  stored.exeName = state.executable;
  stored.flags = state.flags;
  // Both copies are set. If this one kept its old text, CurrentDebuggerState would prefer it, and
  // cleared arguments would come back.
  App().debuggeeArguments = state.arguments;
  return true;
}

}  // namespace

// The order is init, apply, command. Only the compiler and linker pages react while the user
// clicks, so the others leave the third handler at its default.
const PageHandlers kGeneralHandlers{GeneralInit, GeneralApply};
const PageHandlers kProjectHandlers{ProjectInit, ProjectApply};
const PageHandlers kCompilerHandlers{CompilerInit, CompilerApply, CompilerCommand};
const PageHandlers kLinkerHandlers{LinkerInit, LinkerApply, LinkerCommand};
const PageHandlers kDebuggerHandlers{DebuggerInit, DebuggerApply};

}  // namespace vexal::project::win32
