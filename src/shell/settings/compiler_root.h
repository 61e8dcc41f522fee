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

// The compiler root from includepath: the text without its last path component; nothing when
// the value is missing or holds no backslash.
std::optional<std::string> CompilerRootFromIncludePath(std::string_view includePath);
std::optional<std::string> ReadIncludePath(SettingsStore& store);

}  // namespace vexal
