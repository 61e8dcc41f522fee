// The first-run search for the compiler root and the compiler family's keys.
#include "shell/settings/compiler_root.h"

#include <cctype>

#include "base/error_box.h"
#include "base/message_numbers.h"
#include "base/message_table.h"
#include "shell/settings/settings_codecs.h"

namespace vexal {
namespace {

// The presence of this header is what FindCompilerRoot takes as proof of a compiler root.
std::string WindowsHeader(const std::string& root) { return root + "\\include\\windows.h"; }

}  // namespace

// A quoted path may hold blanks: "C:\my tools\bin\ide.exe" x.c gives C:\my tools\bin\ide.exe.
// Without a closing quote the rest of the line is taken; an unquoted path ends at the first blank
// or tab.
std::string ProgramPathFromCommandLine(std::string_view commandLine) {
  std::size_t i = 0;
  while (i < commandLine.size() && (commandLine[i] == ' ' || commandLine[i] == '\t')) ++i;
  commandLine.remove_prefix(i);
  if (!commandLine.empty() && commandLine.front() == '"') {
    auto close = commandLine.find('"', 1);
    return std::string(commandLine.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
  }
  return std::string(commandLine.substr(0, commandLine.find_first_of(" \t")));
}

// Takes the program's directory and drops a final \bin, so C:\dev\bin\ide.exe gives C:\dev. The
// result is only a guess and may be empty; FindCompilerRoot checks it against the disk.
std::string CompilerRootCandidate(std::string_view commandLine, std::string_view currentDirectory) {
  std::string path = ProgramPathFromCommandLine(commandLine);
  // A program started by its bare name runs from the current directory.
  if (path.find('\\') == std::string::npos && !currentDirectory.empty()) {
    path = std::string(currentDirectory);
    while (!path.empty() && path.back() == '\\') path.pop_back();
    // A placeholder file name, so that the cut below removes it and not the last directory:
    // C:\dev\bin becomes C:\dev\bin\program, then C:\dev\bin again.
    path += "\\program";
  }
  auto cut = path.rfind('\\');
  path = cut == std::string::npos ? std::string() : path.substr(0, cut);
  if (path.size() >= 4 && AsciiEqualNoCase(std::string_view(path).substr(path.size() - 4), "\\bin"))
    path.resize(path.size() - 4);
  if (!path.empty() && path.front() == '"') path.erase(0, 1);
  if (!path.empty() && path.front() == '\\') {
    // A path without a drive takes that of the current directory: \dev under D:\work gives D:\dev.
    // C is used when the directory names none.
    char drive = currentDirectory.size() >= 2 && currentDirectory[1] == ':' ? currentDirectory[0] : 'C';
    path = std::string(1, drive) + ":" + path;
  }
  return path;
}

// Tries the program's own location silently and asks the user only if that fails. Nothing is
// stored here; WriteCompilerKeys does that.
std::optional<std::string> FindCompilerRoot(SettingsContext& context) {
  std::string root = CompilerRootCandidate(context.commandLine, context.currentDirectory);
  if (!root.empty() && context.files.Exists(WindowsHeader(root))) return root;
  if (!context.chooseDirectory) return std::nullopt;
  auto chosen = context.chooseDirectory(FormatMessageText(msg::kEnterPathFor, "the compiler root directory"), "*.*");
  if (!chosen) return std::nullopt;
  root = *chosen;
  while (root.size() > 3 && root.back() == '\\') root.pop_back();
  if (!context.files.Exists(WindowsHeader(root))) {
    ShowError(FormatMessageText(msg::kFileNotFound, WindowsHeader(root)));
    return std::nullopt;
  }
  return root;
}

// If the first write fails, the second is not tried.
bool WriteCompilerKeys(SettingsContext& context, const std::string& root) {
  if (!context.store.Set(kCompilerKey, "includepath", root + "\\include") ||
      !context.store.Set(kLinkerKey, "libpath", root + "\\lib")) {
    ReportRegistryWriteError(context);
    return false;
  }
  return true;
}

// All checks come before the write, so a rejected root leaves the stored keys unchanged.
bool ChangeCompilerRoot(SettingsContext& context, const std::string& root) {
  // The cast is needed because isalpha is undefined for negative char values.
  bool hasDrive = root.size() >= 2 && root[1] == ':' && std::isalpha(static_cast<unsigned char>(root[0]));
  if (!hasDrive) {
    ShowError("Missing drive name in " + root);
    return false;
  }
  if (!context.files.IsDirectory(root)) {
    ShowError(FormatMessageText(msg::kMissingDirectory, root));
    return false;
  }
  for (const char* tool : {"\\bin\\ocm.exe", "\\lib\\kernel32.lib"}) {
    if (!context.files.Exists(root + tool)) {
      ShowError("Can't find " + root + tool);
      return false;
    }
  }
  return WriteCompilerKeys(context, root);
}

// A missing include path returns nothing without a message; only a stored path that yields no root
// is reported.
std::optional<std::string> ReadCompilerRootAtStartup(SettingsStore& store) {
  auto include = ReadIncludePath(store);
  if (!include) return std::nullopt;
  auto root = CompilerRootFromIncludePath(*include);
  if (!root) ShowError("Incorrect path for compiler in registry");
  return root;
}

std::optional<std::string> CompilerRootFromIncludePath(std::string_view includePath) {
  while (includePath.size() > 1 && includePath.back() == '\\') includePath.remove_suffix(1);
  auto cut = includePath.rfind('\\');
  if (cut == std::string_view::npos || cut == 0) return std::nullopt;
  return std::string(includePath.substr(0, cut));
}

std::optional<std::string> ReadIncludePath(SettingsStore& store) {
  auto value = store.Get(kCompilerKey, "includepath");
  // An overlong value counts as missing and is not cut short.
  if (!value || value->size() > kSettingTextLimit) return std::nullopt;
  return value;
}

}  // namespace vexal
