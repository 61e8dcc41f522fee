// The plain records the settings store fills and saves: the parts of the application's state
// that persist between runs. Other subsystems read these fields; the field comments give the
// stored value's name and its default. Integers are 32-bit, as the stored decimal texts are.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/editor_flags.h"
#include "editor/input/macro_entry.h"
#include "editor/text/editor_settings.h"
#include "editor/language/language_record.h"

namespace vexal {

// A screen rectangle (left, top, right, bottom).
struct ScreenRect {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return right <= left || bottom <= top; }
  bool operator==(const ScreenRect&) const = default;
};

// A window position and size.
struct FrameRect {
  std::int32_t x = 0, y = 0, cx = 0, cy = 0;
  bool operator==(const FrameRect&) const = default;
};

// The main frame's placement ("FrameX", "FrameY", "FrameCX", "FrameCY", "FrameZoomed").
struct FramePlacement {
  std::int32_t x = 0, y = 0, cx = 0, cy = 0;
  bool zoomed = false;
  // The frame opens at the system's default place and size.
  bool UsesDefault() const { return cx == 0 || cy == 0 || cx < 0; }
};

// A tool of the Utilities menu ("Util%dNickname" ...).
struct UtilityEntry {
  std::string nickname;   // at most 11 characters
  std::string program;    // at most 511 characters each
  std::string arguments;
  std::string startDir;
  std::uint16_t id = 0;   // its menu command, 1300..1312
  bool operator==(const UtilityEntry&) const = default;
};

// Bits of CommandKeyEntry::flags.
enum CommandKeyFlags : std::int32_t {
  kKeyCtrl = 1,
  kKeyAlt = 2,
  kKeyShift = 4,
  kKeyChangedByUser = 8,
  kKeyCharacter = 16,
};

// One entry of the command-key table, which the command dispatcher owns; the store only keeps
// the user's changes to it.
struct CommandKeyEntry {
  std::int32_t key = 0;       // virtual-key code or character
  std::int32_t command = 0;   // WM_COMMAND id
  std::int32_t flags = 0;     // CommandKeyFlags and the dispatcher's own bits
  bool operator==(const CommandKeyEntry&) const = default;
};

// An open editor window ("OpenFile%d").
struct OpenFileEntry {
  std::string path;
  std::int32_t line = 1;     // 1-based current line
  ScreenRect rect;           // minimised: restored rectangle, left negated; maximised: right negated
  bool operator==(const OpenFileEntry&) const = default;
};

struct DebuggerSettings {
  std::string arguments;   // "DebuggerArguments", at most 511 characters
  std::string exeName;     // "DebuggerExeName"
  std::string directory;   // "DebuggerDir", default the start-up directory
  std::int32_t flags = 0;  // "DebuggerFlags"
};

struct PathSettings {
  std::string compilerRoot;     // "includepath" of the compiler family without its last component
  std::string includePath;      // "includepath" as stored
  std::string winHelpDataBase;  // "WinHelpDataBase", default "<root>\bin\win32hlp.hlp"
  std::string currentDir;       // "CurrentDir", default the start-up directory
  std::string currentFile;      // "CurrentFile"; "untitled" reads as empty
};

struct BreakpointEntry {
  std::string file;
  std::int32_t line = 0;  // 1-based
  bool operator==(const BreakpointEntry&) const = default;
};

// A user build step ("FileProcessor%d": input#command#output).
struct FileProcessorEntry {
  std::string input, command, output;  // at most 400 characters each
  bool operator==(const FileProcessorEntry&) const = default;
};

// A project's workspace and build settings (the project key, read when the project opens).
struct ProjectState {
  std::string name;
  std::optional<FrameRect> frame;      // "Frame": the main frame when the project was saved
  ScreenRect statusBar;                // "StatusBar"
  std::string currentFile;             // "CurrentFile"
  std::vector<OpenFileEntry> openFiles;        // "OpenFiles"
  std::vector<std::string> openFileLines;      // the same lines as stored, for reopening
  std::string projectPath, sourcesDir, defines, includes, libraries, linkerArgs;
  bool hasMakeSettings = false;
  std::string makeName, makeArgs, makeDir, exe;
  std::string debuggerArguments, dbgExeName, dbgDir;
  std::int32_t compilerFlags = 8;
  std::int32_t projectFlags = 8;
  std::int32_t fortranFlags = 0;
  std::int32_t eiffelFlags = 0;
  std::vector<BreakpointEntry> breakpoints;
  std::string errorFile;
  std::vector<FileProcessorEntry> fileProcessors;
};

// Bits of the project flags that select the stored language options.
enum ProjectFlagBits : std::int32_t {
  kProjectEiffel = 2,
  kProjectFortran = 4,
  kProjectC = 8,
};

struct ProjectFile {
  std::string name;                        // upper-cased when read
  std::vector<std::string> dependencies;
  bool operator==(const ProjectFile&) const = default;
};

struct ReleaseEntry {
  std::string name, author, date, description;
  std::vector<std::string> files;
  bool operator==(const ReleaseEntry&) const = default;
};

// A project's files, version-control users and options, and releases.
struct ProjectData {
  std::vector<ProjectFile> files;
  std::vector<std::string> users;
  std::string cmsDirectory;
  // Version-control options until the project stores its own: put keeps the working file, the
  // login comes from the system, user names are compared with case.
  std::int32_t putOptions = 4, getOptions = 0, fileOptions = 0, lockOptions = 1, usersOptions = 1;
  std::vector<ReleaseEntry> releases;
  std::string userName;   // "UserName", the version-control login
};

// The open project, as far as the store reads and writes it.
struct ProjectSettings {
  ProjectState state;
  ProjectData data;
};

// Everything LoadAllSettings fills and SaveAllSettings writes.
struct AppSettings {
  EditorSettings editor;
  FramePlacement frame;
  ScreenRect statusBar;                  // "StatusBar": the open-files bar; empty: not shown
  bool statusBarKnown() const { return !statusBar.Empty(); }
  PathSettings paths;
  DebuggerSettings debugger;
  std::vector<UtilityEntry> utilities;
  std::vector<LanguageSettings> languages;   // the built-in languages first, set before loading
  std::vector<MacroEntry> macros;
  std::vector<CommandKeyEntry> commandKeys;  // the built-in table, set before loading
  std::vector<int> restoredKeyEntries;       // indexes of commandKeys changed by the load
  std::vector<std::string> projects;         // "Projects"/"Project%d" and the root's subkeys
  std::string projectToOpen;                 // "CurrentProject" (or "CMSProjectPath")
  std::vector<std::string> openFileLines;    // "OpenFile%d" lines to reopen, as stored

  // Filled by the frame before saving.
  std::vector<OpenFileEntry> openWindows;    // document windows that are not internal, MDI order
  std::optional<ProjectSettings> project;    // the open project, when there is one
};

}  // namespace vexal
