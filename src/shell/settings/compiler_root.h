// Where the compiler family is installed (the compiler root): the first-run search that finds
// it beside the program or asks the user, the compiler family's keys that record it
// (Compiler\includepath = <root>\include, ocmlnk\libpath = <root>\lib), and reading it back.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "shell/settings/settings_session.h"

namespace vexal {

// The program's path: the first word of the command line (a quoted first word may hold blanks).
std::string ProgramPathFromCommandLine(std::string_view commandLine);

// The folder the search starts from: the program's folder, without a final "\bin".
std::string CompilerRootCandidate(std::string_view commandLine, std::string_view currentDirectory);

// The first-run search: the candidate when it holds include\windows.h, otherwise the folder
// the user chooses (checked the same way, "File %s not found!" when it fails). Nothing when
// cancelled or not found.
std::optional<std::string> FindCompilerRoot(SettingsContext& context);

// Writes includepath and libpath for `root`, creating the keys ("Error %d writing to the
// registry" on failure).
bool WriteCompilerKeys(SettingsContext& context, const std::string& root);

// A new compiler root chosen by the user (General configuration sheet): it must begin with a
// drive, exist, and hold bin\ocm.exe and lib\kernel32.lib; then the keys are written. The
// reason is shown when it is refused.
bool ChangeCompilerRoot(SettingsContext& context, const std::string& root);

// Start-up, before the settings are loaded: the compiler root from includepath, with
// "Incorrect path for compiler in registry" when the stored value holds no backslash.
std::optional<std::string> ReadCompilerRootAtStartup(SettingsStore& store);

// The compiler root from includepath: the text without its last path component; nothing when
// the value is missing or holds no backslash.
std::optional<std::string> CompilerRootFromIncludePath(std::string_view includePath);
std::optional<std::string> ReadIncludePath(SettingsStore& store);

}  // namespace vexal
