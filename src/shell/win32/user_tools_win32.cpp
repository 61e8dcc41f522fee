// User tools and "Execute a program": the "$NAME$" expansion comes from the portable part;
// here the values are gathered, the process is started and its output is opened.
#include "shell/win32/user_tools_win32.h"

#include <cstdio>
#include <string>

#include "editor/input/words.h"
#include "editor/text/editor.h"
#include "platform/process_runner.h"
#include "platform/prompt.h"
#include "shell/commands/user_tools.h"
#include "base/message_table.h"
#include "shell/win32/app_record.h"
#include "shell/win32/dialogs.h"
#include "shell/win32/input_dialog.h"
#include "shell/win32/shell.h"
#include "shell/win32/shell_settings.h"

namespace vexal {

namespace {

std::string CurrentDirectory() {
  char dir[MAX_PATH + 1] = {0};
  GetCurrentDirectoryA(sizeof dir, dir);
  return dir;
}

// Passing 0 makes Windows choose a unique name and create the empty file at once, so the name is
// taken. It is registered with the editor, whose DeleteTemporaryFiles runs at closing. An empty
// result means no file could be made.
std::string TemporaryOutputFile() {
  char folder[MAX_PATH + 1] = {0}, name[MAX_PATH + 1] = {0};
  GetTempPathA(sizeof folder, folder);
  if (!GetTempFileNameA(folder, "t", 0, name)) return {};
  TheEditor().RememberTemporaryFile(name);
  return name;
}

// Takes a snapshot of the values for one expansion. Without a document window just the directory
// and the question are filled in; file, window, word and selection stay empty.
ToolContext ContextNow(const std::string& askTitle) {
  Editor& ed = TheEditor();
  ToolContext c;
  c.dir = CurrentDirectory();
  if (ed.view().window) {
    c.file = ed.document().key();
    char hwnd[32];
    std::snprintf(hwnd, sizeof hwnd, "0x%x", static_cast<unsigned>(ed.view().window));
    c.window = hwnd;
    if (auto w = WordAtDot(ed)) c.word = WordText(*ed.view().dot.line(), *w);
    if (auto text = ed.RegionToText()) {
      c.selection = *text;
      c.selectionMultiLine = text->find('\n') != std::string::npos;
    }
  }
  // The user is asked only if the expansion calls this. The title is captured by value because the
  // function object outlives this call.
  c.ask = [askTitle]() { return AskText(App().frame, askTitle, "Program arguments"); };
  return c;
}

// Starts the program; with `capture` waits for it with its output in a temporary file, which
// is then opened. Without capture the program runs on its own.
void Start(const ToolCommand& command, bool capture, bool showCode) {
  AppRecord& app = App();
  // Showing the return code also needs the wait, so both wishes take the ProcessRunner path; with
  // neither, the program is started and left alone. The argument list must not be empty, as its
  // first entry is the program.
  if (capture || showCode) {
    ProcessSpec spec;
    spec.program = command.arguments.front();
    spec.args.assign(command.arguments.begin() + 1, command.arguments.end());
    spec.workDir = command.startDir;
    spec.hideWindow = capture;
    if (capture) {
      // Both streams: a compiler run this way reports its errors on standard error.
      spec.stdoutPath = TemporaryOutputFile();
      spec.stderrToStdout = true;
    }
    ProcessResult r = RealProcessRunner().Run(spec);
    if (!r.started) {
      app.prompt->ShowError(r.error.empty() ? "The program " + spec.program + " could not be started" : r.error);
      return;
    }
    // An empty path means no temporary file could be made; the program has still run, but there is
    // nothing to open.
    if (capture && !spec.stdoutPath.empty()) OpenDocument("\"" + spec.stdoutPath + "\"");
    if (showCode) app.prompt->ShowInfo("Return code: " + std::to_string(r.exitCode));
    return;
  }
  // CreateProcessA wants a writable buffer, hence the local string. With no application name
  // given, it takes the program from the first word of this line.
  std::string line = BuildWindowsCommandLine(command.arguments.front(),
                                             std::vector<std::string>(command.arguments.begin() + 1, command.arguments.end()));
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      command.startDir.empty() ? nullptr : command.startDir.c_str(), &si, &pi)) {
    app.prompt->ShowError("The program " + command.arguments.front() + " could not be started (error " +
                          std::to_string(GetLastError()) + ")");
    return;
  }
  // Closing the handles does not end the program; it just gives up this process's hold on it.
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
}

}  // namespace

// The first entry with the command's id is run detached, without capture or return code; an id
// with no entry does nothing. An expansion that yields no command is reported only if it carries
// an error text.
void RunUserTool(int command) {
  for (const UtilityEntry& t : Settings().utilities) {
    if (t.id != command) continue;
    ToolExpansion x = ExpandTool(t.program, t.arguments, t.startDir, ContextNow(t.program));
    if (!x.command) {
      if (!x.error.empty()) App().prompt->ShowError(x.error);
      return;
    }
    Start(*x.command, false, false);
    return;
  }
}

void ExecuteProgram() {
  ExecuteRequest request;
  request.title = "Execute a program";
  if (!ShowExecuteDialog(request) || request.program.empty()) return;
  ToolExpansion x = ExpandTool(request.program, request.arguments, request.directory, ContextNow(request.program));
  if (!x.command) {
    if (!x.error.empty()) App().prompt->ShowError(x.error);
    return;
  }
  // Option 1 captures the output, option 2 shows the return code, and any other value starts the
  // program on its own.
  Start(*x.command, request.option == 1, request.option == 2);
}

}  // namespace vexal
