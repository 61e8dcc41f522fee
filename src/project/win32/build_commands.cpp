// Make on a worker thread; the results come back to the user-interface thread as a message to
// a window of this part.
#include "project/win32/build_commands.h"
#include "base/message_numbers.h"
#include "base/message_table.h"

#include <windows.h>

#include <memory>
#include <thread>

#include "editor/text/document.h"
#include "editor/text/editor.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/prompt.h"
#include "project/build/build_runner.h"
#include "project/makefile/makefile_text.h"
#include "project/makefile/source_names.h"
#include "project/model/open_project.h"
#include "project/build/default_project.h"
#include "project/makefile/makefile_writer.h"
#include "project/win32/build_dialog_ids.h"
#include "project/win32/build_results_window.h"
#include "project/win32/config_sheet.h"
#include "project/win32/project_build_context.h"
#include "project/win32/project_session.h"
#include "project/win32/win32_make_process.h"
#include "base/resource_ids.h"
#include "shell/commands/command_table.h"
#include "shell/output/win32/output_client.h"
#include "shell/win32/app_record.h"
#include "shell/win32/shell.h"
#include "shell/win32/scanner_link.h"
#include "shell/win32/shell_settings.h"
#include "platform/environment.h"
#include "platform/win32/procedure_guard.h"

namespace vexal::project::win32 {
namespace {

// Runs the build commands on the user-interface thread and make on a worker. A command tests the
// runner's state, prepares the documents and the makefile, takes a snapshot of the project and
// starts the worker. The worker posts its outcome as a heap object to a message-only window, whose
// procedure takes ownership, stores the exit code and shows the lines. A started program is
// awaited by a thread of its own, which reports its exit code through the same window.
constexpr UINT kMsgBuildDone = WM_APP + 24;
constexpr UINT kMsgProgramEnded = WM_APP + 25;
constexpr int kNotUpToDate = 199;

// One runner serves all commands, so its state tells each of them whether a build or a makefile
// generation is under way. The lambda hands it a new make process whenever it asks for one.
BuildRunner& Runner() {
  static BuildRunner runner(RealFileSystem(), RealClock(), [] { return std::make_unique<Win32MakeProcess>(); });
  return runner;
}

// StartWorker calls Runner() before the first Worker(), so the runner is constructed first and
// destroyed last. At program end the destructor of the jthread joins, and the thread is gone
// before the runner it uses.
std::jthread& Worker() {
  static std::jthread worker;
  return worker;
}

// Touched on the user-interface thread only; the worker gets a copy of its own.
BuildSnapshot g_snapshot;  // of the running build, for its results
// The lines of the last make that ended without an error text, followed by a "returned" line for
// each program that ended since. ShowResults falls back on them.
std::vector<std::string> g_lastResults;

void Status(const std::string& text) { output::ShowStatus(text); }

// The item keeps the id IDM_MAKE under both texts, which is why the same command starts a build
// and stops it. A changed menu bar is not redrawn by itself, hence DrawMenuBar.
void SetMakeMenuText(const char* text) {
  HMENU menu = GetMenu(App().frame);
  if (!menu) return;
  ModifyMenuA(menu, IDM_MAKE, MF_BYCOMMAND | MF_STRING, IDM_MAKE, text);
  DrawMenuBar(App().frame);
}

// Handles both posted results on the thread that owns the project and the windows, so neither
// worker has to touch them.
LRESULT SinkProcedure(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  if (message == kMsgBuildDone) {
    // Takes back the object the worker released; it is freed on every way out, also when showing
    // the results throws.
    std::unique_ptr<BuildOutcome> out(reinterpret_cast<BuildOutcome*>(lp));
    SetMakeMenuText("&Make\tF9");
    // Stored before the error test, so a build that failed to run also replaces the -1 set by
    // StartWorker.
    TheProject().lastExitCode = out->exitCode;
    if (!out->error.empty()) {
      App().prompt->ShowError(out->error);
      Status(out->error);
      return 0;
    }
    if (out->diagnostics.tooBig) App().prompt->ShowError("Message file " + g_snapshot.errorFile + " too big");
    g_lastResults = out->resultLines;
    ShowBuildResults(out->resultLines, g_snapshot.makeDir);
    return 0;
  }
  if (message == kMsgProgramEnded) {
    std::unique_ptr<std::string> name(reinterpret_cast<std::string*>(lp));
    // The cast makes large codes negative: 0xC0000005 is shown as -1073741819.
    std::string line = *name + " returned " + std::to_string(static_cast<int>(wp));
    g_lastResults.push_back(line);
    ShowBuildResults(g_lastResults, g_snapshot.makeDir);
    Status(line);
    return 0;
  }
  return DefWindowProcA(window, message, wp, lp);
}

// A C++ exception must not travel through the system code that calls a window procedure, so it
// ends here.
LRESULT CALLBACK SinkProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  try {
    return SinkProcedure(window, message, wp, lp);
  } catch (...) {
    return 0;
  }
}

// Created on first use and kept. The first call has to come from the user-interface thread,
// because a window's messages go to the thread that created it; StartWorker and ExecuteTarget
// therefore fetch the handle before they start their threads. When creation fails the handle stays
// null and the next call tries again.
HWND Sink() {
  static HWND sink = nullptr;
  if (sink) return sink;
  WNDCLASSA wc{};
  wc.lpfnWndProc = SinkProc;
  wc.hInstance = App().instance;
  wc.lpszClassName = "VexalBuildSink";
  RegisterClassA(&wc);
  sink = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, App().instance, nullptr);
  return sink;
}

// True means the command must not go on. A running make is not refused here, because Make answers
// that state by asking it to stop.
bool Refused() {
  if (App().debugging) return true;
  if (!RequireProject()) return true;
  if (Runner().state() == BuildState::Generating) {
    App().prompt->ShowError("Makefile is being generated. Wait till that finishes.");
    return true;
  }
  return false;
}

// A name with a backslash anywhere is taken as a path and left alone; a bare "app.exe" with the
// make folder "C:\work\obj" becomes "C:\work\obj\app.exe".
std::string MakeFolderPath(const std::string& name) {
  const std::string& dir = TheProject().stored.state.makeDir;
  return name.find('\\') != std::string::npos || dir.empty() ? name : dir + "\\" + name;
}

// Steps before the worker: the documents, the makefile, the settings. False: do not build.
bool PrepareBuild() {
  if (!QueryCloseAll()) return false;
  ProjectRecord& p = TheProject();
  if (!p.stored.state.hasMakeSettings || p.stored.state.makeDir.empty() ||
      !RealFileSystem().Exists(p.stored.state.makeDir + "\\makefile")) {
    if (App().prompt->Ask("Makefile doesn't exist. Generate it?", Buttons::YesNo) != Answer::Yes) return false;
    // The state is Generating while the makefile is written, so Refused and BuildBusy hold other
    // commands back. End() comes before the result is tested, so a failed generation does not
    // leave the runner busy.
    if (!Runner().TryBegin(BuildState::Generating)) return false;
    bool ok = GenerateProjectMakefile();
    Runner().End();
    if (!ok) return false;
  }
  if (App().runtimeSave) SaveSettings();
  return true;
}

// Claims the runner first: when TryBegin fails, the snapshot, the exit code and the menu text of
// the running build stay as they are.
void StartWorker() {
  ProjectRecord& p = TheProject();
  if (!Runner().TryBegin()) return;
  // Copied here because the user may change the project while make runs; the worker works from its
  // copy and does not read the project.
  g_snapshot = SnapshotOf(p);
  p.lastExitCode = -1;
  SetMakeMenuText("Stop build");
  Status("Building " + p.name());
  HWND sink = Sink();
  // A thread that has finished stays joinable until it is joined. The state can be idle while the
  // previous worker is still posting its result, and this waits for it.
  if (Worker().joinable()) Worker().join();
  BuildSnapshot snapshot = g_snapshot;
  // Everything is captured by value, as this function returns long before the thread ends. An
  // exception leaving the noexcept lambda would end the program, so Run is called inside a try.
  Worker() = std::jthread([snapshot, sink]() noexcept {
    auto out = std::make_unique<BuildOutcome>();
    try {
      *out = Runner().Run(snapshot);
    } catch (...) {
      out->error = "The build failed: out of memory";
      // Without this the state could stay at Making after an exception, and later commands would
      // find the runner busy.
      Runner().End();
    }
    // From here SinkProcedure owns the outcome.
    PostMessageA(sink, kMsgBuildDone, 0, reinterpret_cast<LPARAM>(out.release()));
  });
}

// During a make the command only requests the stop and returns; the worker still posts its
// outcome, and that sets the menu text back.
void Make() {
  if (Refused()) return;
  if (Runner().state() == BuildState::Making) {
    Runner().RequestStop();
    return;
  }
  if (PrepareBuild()) StartWorker();
}

// Reads the diagnostics file again from disk, so results can be shown for a project that was not
// built in this session.
void ShowResults() {
  if (!RequireProject()) return;
  if (Runner().state() != BuildState::Idle) {
    App().prompt->ShowError(GetMessageText(msg::kWaitForMake));
    return;
  }
  BuildSnapshot b = SnapshotOf(TheProject());
  std::string bytes;
  // A true result of ReadFile means failure here: the make folder is tried only after the name as
  // given, and the message comes only when both fail.
  if (RealFileSystem().ReadFile(b.errorFile, bytes) && RealFileSystem().ReadFile(MakeFolderPath(BaseName(b.errorFile)), bytes)) {
    ShowBuildResults({"Diagnostics file " + b.errorFile + " doesn't exist"}, b.makeDir);
    return;
  }
  auto lines = SplitDiagnostics(bytes).lines;
  if (lines.empty() && !g_lastResults.empty()) lines = g_lastResults;
  ShowBuildResults(lines, b.makeDir);
}

bool NeedsMakeSettings() {
  if (!RequireProject()) return false;
  if (!TheProject().stored.state.hasMakeSettings) {
    App().prompt->ShowError("Make parameters not defined");
    return false;
  }
  return true;
}

// Deletes the executable so that make has to link it again.
void Link() {
  if (App().debugging || !NeedsMakeSettings()) return;
  const std::string& exe = TheProject().stored.state.exe;
  if (exe.empty()) {
    App().prompt->ShowError("Executable name not defined\nChange this in the linker options");
    return;
  }
  std::string target = MakeFolderPath(exe);
  // A missing executable is no obstacle. Access denied is, for instance while the program runs,
  // since the linker could not replace the file either.
  if (!DeleteFileA(target.c_str()) && GetLastError() == ERROR_ACCESS_DENIED) {
    App().prompt->ShowError("Impossible to erase " + target);
    return;
  }
  Make();
}

// Works by deletion: make compiles each source whose object is gone. An object that was already
// missing is not counted, and a refused one does not stop the loop.
void RebuildAll() {
  if (App().debugging || !NeedsMakeSettings()) return;
  ProjectRecord& p = TheProject();
  // The objects the makefile names: the compiled sources with their last extension replaced.
  std::vector<std::string> objects;
  for (const auto& f : p.stored.data.files) {
    SourceRole role = RoleOf(p, f.name);
    if (role == SourceRole::Compiled || role == SourceRole::AsmOrFortran) objects.push_back(ObjectName(f.name));
  }
  if (objects.empty()) {
    App().prompt->ShowError("No object files defined in this project");
    return;
  }
  p.objects = objects;
  int deleted = 0;
  bool toldRefusal = false;
  for (const auto& o : objects) {
    std::string path = MakeFolderPath(o);
    if (DeleteFileA(path.c_str())) ++deleted;
    else if (GetLastError() == ERROR_ACCESS_DENIED && !toldRefusal) {
      App().prompt->ShowError("Impossible to delete " + path);
      toldRefusal = true;
    }
  }
  if (deleted > 0) Status(std::to_string(deleted) + " object files deleted");
  Make();
}

// The result of the dialog is the id of the button that closed it, and CompileFile compares that
// id. The text behind lp is a local of the caller, which is sound because the dialog is modal.
INT_PTR CALLBACK CompileFileProc(HWND dialog, UINT message, WPARAM wp, LPARAM lp) {
  if (message == WM_INITDIALOG) {
    SetDlgItemTextA(dialog, IDC_COMPILE_FILE_TEXT, reinterpret_cast<const char*>(lp));
    return TRUE;
  }
  if (message == WM_COMMAND) {
    const int id = LOWORD(wp);
    if (id == IDC_COMPILE_FILE_ADD || id == IDC_COMPILE_FILE_NEW_PROJECT || id == IDCANCEL) EndDialog(dialog, id);
    return TRUE;
  }
  return FALSE;
}

std::vector<std::string> FunctionNamesOf(Document& doc) {
  std::vector<std::string> names;
  Scanner().Scan(doc);
  for (const auto& f : Scanner().Functions(doc)) names.push_back(f.name);
  return names;
}

// The default project of the active document becomes the open project, with its makefile.
bool OpenDefaultProject(Document& doc) {
  DefaultProject d = DefaultProjectFor(doc.name(), FunctionNamesOf(doc), Settings().projects);
  // No record and no error text means that the project was not made and there is nothing to tell.
  if (!d.record) {
    if (!d.error.empty()) App().prompt->ShowError(d.error);
    return false;
  }
  ProjectRecord& p = TheProject();
  p = std::move(*d.record);
  p.stored.data.users = {UpperAscii(RealEnvironment().UserName())};
  (void)ChangeDirectory(p.stored.state.projectPath);
  BuildContext build;
  if (!ApplyMakeDefaults(p, build.context)) {
    // The record was already moved into the open project. Resetting it empties the name, and with
    // it IsOpen() becomes false again.
    p = ProjectRecord{};
    App().prompt->ShowError("Error generating the make file");
    return false;
  }
  Settings().projects.push_back(p.name());
  SaveProject();
  ProjectChanged();
  if (!GenerateProjectMakefile()) {
    App().prompt->ShowError("Error generating the make file");
    return false;
  }
  RebuildExecuteEntry();
  return true;
}

// The document's own object goes, so make compiles it again.
bool DeleteObjectOf(const std::string& name) {
  // ObjectName replaces an extension, so a name without one is refused. Only the base name is
  // searched, or a dot in a folder name would count.
  if (BaseName(name).find('.') == std::string::npos) {
    App().prompt->ShowError("Error in object file name " + name);
    return false;
  }
  // The result is ignored, since an object that does not exist is already what make needs.
  DeleteFileA(MakeFolderPath(ObjectName(name)).c_str());
  return true;
}

// Ends in an ordinary make of the whole project: the active file is compiled because its object is
// deleted first, and make decides about the rest. During a make this command refuses instead of
// stopping it.
void CompileFile() {
  if (App().debugging) return;
  if (Runner().state() == BuildState::Generating) {
    App().prompt->ShowError("Makefile is being generated. Wait till that finishes.");
    return;
  }
  if (Runner().state() == BuildState::Making) {
    App().prompt->ShowError("Wait till make finishes");
    return;
  }
  Editor& ed = TheEditor();
  if (!ed.view().window) return;
  Document& doc = ed.document();
  // A copy, because the new-project route closes the project and opens the document again, after
  // which `doc` may no longer be valid.
  const std::string name = doc.name();
  bool member = false;
  if (HaveProject())
    for (const auto& path : ViewOf(TheProject()).filePaths) member = member || EqualNoCase(path, name);
  switch (RouteForCompile(HaveProject(), member)) {
    case CompileRoute::CreateDefaultProject:
      if (!OpenDefaultProject(doc)) return;
      break;
    case CompileRoute::AskAddOrNewProject: {
      const std::string text = LowerAscii(name) + " is not a file of the project " + TheProject().name() + ".";
      const INT_PTR choice = DialogBoxParamA(App().instance, MAKEINTRESOURCEA(IDD_COMPILE_FILE), App().frame,
                                             vexal::win32::GuardedDialogProc<CompileFileProc>,
                                             reinterpret_cast<LPARAM>(text.c_str()));
      if (choice == IDC_COMPILE_FILE_ADD) {
        ProjectRecord& p = TheProject();
        p.stored.data.files.push_back({FileEntryFor(name, p.stored.state.sourcesDir), {}});
        SaveProject();
        ProjectChanged();
        if (!GenerateProjectMakefile()) return;
      } else if (choice == IDC_COMPILE_FILE_NEW_PROJECT) {
        if (!CloseTheProject()) return;
        if (!OpenDocument("\"" + name + "\"")) return;
        // Fetches the document anew from the editor for the same reason.
        if (!OpenDefaultProject(TheEditor().document())) return;
      } else {
        return;
      }
      break;
    }
    case CompileRoute::CompileInProject:
      break;
  }
  ProjectRecord& p = TheProject();
  if (!p.stored.state.hasMakeSettings) {
    BuildContext build;
    if (!ApplyMakeDefaults(p, build.context)) return;
  }
  if (!DeleteObjectOf(name)) return;
  if (PrepareBuild()) StartWorker();
}

// make -q in the make folder: 199 means work is left. Runs make again when the user wants.
bool UpToDateOrRebuilt() {
  ProjectRecord& p = TheProject();
  if (!p.stored.state.hasMakeSettings || !(App().editorFlags & kEditorTestUpToDateBeforeDebug)) return true;
  ProcessSpec spec;
  spec.program = App().compilerRoot + "\\bin\\make.exe";
  spec.args = {"-q"};
  spec.workDir = p.stored.state.makeDir;
  ProcessResult r = RealProcessRunner().Run(spec);
  // A make that could not start, or ended with any other code, does not keep the program from
  // running.
  if (!r.started || r.exitCode != kNotUpToDate) return true;
  std::string exe = p.stored.state.dbgExeName.empty() ? p.stored.state.exe : p.stored.state.dbgExeName;
  // Answering No runs the program as it is.
  if (App().prompt->Ask(exe + " is not up-to-date.\nRebuild?", Buttons::YesNo) != Answer::Yes) return true;
  Make();
  MSG msg;
  // Keeps the windows alive while make runs, so the user can still choose Stop build. Once the
  // state is idle the thread has little left to do, and joining it makes sure its message is in
  // the queue before the loop below.
  while (Runner().state() != BuildState::Idle || Worker().joinable()) {
    if (Runner().state() == BuildState::Idle && Worker().joinable()) {
      Worker().join();
      break;
    }
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    } else {
      Sleep(10);
    }
  }
  // The results message is posted when the worker ends: let it arrive.
  while (PeekMessageA(&msg, Sink(), 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  // StartWorker set -1 and the message just dispatched replaced it, so a build with a nonzero exit
  // code does not start the program.
  return p.lastExitCode == 0;
}

void ExecuteTarget() {
  if (App().debugging || !NeedsMakeSettings()) return;
  if (Runner().state() != BuildState::Idle) {
    App().prompt->ShowError(GetMessageText(msg::kWaitForMake));
    return;
  }
  if (!UpToDateOrRebuilt()) return;
  ProjectRecord& p = TheProject();
  std::string program = MakeFolderPath(p.stored.state.exe);
  std::vector<std::string> args = SplitArguments(App().debuggeeArguments);
  std::string dir = p.stored.state.dbgDir.empty() ? p.stored.state.makeDir : p.stored.state.dbgDir;
  std::string line = BuildWindowsCommandLine(program, args);
  // CreateProcessA takes a non-const command line, so it gets a buffer of its own with a closing
  // zero.
  std::vector<char> buffer(line.begin(), line.end());
  buffer.push_back(0);
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  // A console program gets its own window, as this program has no console to lend it.
  DWORD flags = p.kind() == TargetKind::Console ? CREATE_NEW_CONSOLE : 0;
  if (!CreateProcessA(program.c_str(), buffer.data(), nullptr, nullptr, FALSE, flags | NORMAL_PRIORITY_CLASS, nullptr,
                      dir.empty() ? nullptr : dir.c_str(), &si, &pi)) {
    App().prompt->ShowError("Impossible to execute '" + line + "'\nError code " + std::to_string(GetLastError()));
    return;
  }
  // Only the process handle is needed further; the waiting thread closes that one.
  CloseHandle(pi.hThread);
  HWND sink = Sink();
  std::string shown = LowerAscii(BaseName(program));
  // Detached, since the program may run for as long as the user likes and nothing here waits for
  // it.
  std::thread([process = pi.hProcess, sink, shown]() noexcept {
    WaitForSingleObject(process, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    CloseHandle(process);
    try {
      PostMessageA(sink, kMsgProgramEnded, static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(new std::string(shown)));
    } catch (...) {
    }
  }).detach();
}

}  // namespace

// Finds the menu by the item IDM_MAKE instead of by position, so the order of the menus does not
// matter; GetMenuState returns 0xFFFFFFFF for an item that is not there. The function can be
// called repeatedly: an existing item is changed, otherwise one is inserted before Link.
void RebuildExecuteEntry() {
  HMENU bar = App().mainMenu;
  HMENU compiler = nullptr;
  for (int i = 0; bar && i < GetMenuItemCount(bar) && !compiler; ++i)
    if (HMENU sub = GetSubMenu(bar, i); sub && GetMenuState(sub, IDM_MAKE, MF_BYCOMMAND) != 0xFFFFFFFF) compiler = sub;
  if (!compiler) return;
  const bool present = GetMenuState(compiler, IDM_EXECUTE_TARGET, MF_BYCOMMAND) != 0xFFFFFFFF;
  const std::string exe = HaveProject() ? TheProject().stored.state.exe : std::string();
  // Libraries and DLLs cannot be started by themselves, so the item goes.
  if (exe.empty() || TheProject().kind() == TargetKind::StaticLibrary || TheProject().kind() == TargetKind::Dll) {
    if (present) DeleteMenu(compiler, IDM_EXECUTE_TARGET, MF_BYCOMMAND);
  } else {
    const std::string text = "&Execute " + LowerAscii(BaseName(exe));
    if (present) ModifyMenuA(compiler, IDM_EXECUTE_TARGET, MF_BYCOMMAND | MF_STRING, IDM_EXECUTE_TARGET, text.c_str());
    else InsertMenuA(compiler, IDM_LINK, MF_BYCOMMAND | MF_STRING, IDM_EXECUTE_TARGET, text.c_str());
  }
  DrawMenuBar(App().frame);
}

bool BuildBusy() { return Runner().state() != BuildState::Idle; }

// The commands are registered without need of a document; CompileFile tests for a view itself.
void AddBuildCommands(CommandTable& table) {
  auto add = [&table](int id, void (*run)()) { table.Add(id, CommandOwner::Build, DocumentNeed::None, run); };
  add(IDM_MAKE, Make);
  add(IDM_SHOW_RESULTS, ShowResults);
  add(IDM_LINK, Link);
  add(IDM_REBUILD_ALL, RebuildAll);
  add(IDM_COMPILE_FILE, CompileFile);
  add(IDM_EXECUTE_TARGET, ExecuteTarget);
  AddConfigCommands(table);
}

}  // namespace vexal::project::win32
