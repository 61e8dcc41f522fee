// The "&Configuration" command's property sheet and the project-creation wizard of three
// pages (compiler, linker, debugger).
#pragma once
#include <windows.h>

#include <string>

#include "project/model/project_record.h"

namespace vexal {
class CommandTable;
}

namespace vexal::project::win32 {

struct ConfigSession;

// Opens the configuration sheet on the open project (command 1119); afterwards saves the
// settings and offers a new makefile when the project changed.
void ShowConfigurationSheet(HWND owner);

// The "Compiler system configuration" wizard on a project being created. False when cancelled.
[[nodiscard]] bool RunCompilerSystemWizard(HWND owner, ProjectRecord& project);

// The help compiler the Help page chose for this run ("hcrtf.exe" by default).
const std::string& HelpCompilerProgram();

// Cancelling the sheet gives back the colours it started with.
void RestoreSheetColours(const ConfigSession& session);

void AddConfigCommands(CommandTable& table);

}  // namespace vexal::project::win32
