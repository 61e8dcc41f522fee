// The open project as the program holds it: the stored state and data (the settings store reads
// and writes those) and what lives only while the program runs. Every field is an owned copy.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "shell/settings/settings_records.h"

namespace vexal::project {

// Bits of CompilerFlags.
enum CompilerFlagBits : std::int32_t {
  kLinkWithoutDebugInfo = 1,
  kOptimize = 4,
  kDebugInfo = 8,
  kBrowseInfo = 16,
  kAssemblyListing = 32,
  kWindowsApplication = 64,
  kConsoleApplication = 128,
  kDll = 256,
  kAllWarnings = 512,
  kStaticLibrary = 1024,
  kStackTrace = 2048,
  kStackTraceLines = 4096,
  kMapFile = 8192,
  kAlign1 = 16384,
  kAlign2 = 32768,
  kAlign4 = 65536,
  kAlign8 = 131072,
  kAlign16 = 262144,
  kIntermediateLanguage = 524288,
  kPentiumPro = 2097152,
};

// ProjectFlags bit 0: the project is kept under version control.
inline constexpr std::int32_t kProjectUsesVersioning = 1;

enum class TargetKind { StaticLibrary, Dll, Console, Windows };

// 1024 first, then 256, then 128; otherwise a Windows program.
TargetKind TargetKindOf(std::int32_t compilerFlags);
const char* TargetKindName(TargetKind kind);       // "Library", "Dll", ...
const char* TargetExtension(TargetKind kind);      // ".lib", ".dll", ".exe"

// Project names are subkeys of the root key and names of export files.
inline constexpr std::size_t kMaxProjectNameLength = 50;
// Empty when `name` may be a project name, else the reason, for the user.
std::string ProjectNameProblem(const std::string& name);

struct ProjectRecord {
  ProjectSettings stored;             // what the settings store keeps in the project key
  std::string entryName;              // DLL entry point, kept only while the program runs
  std::vector<std::string> objects;   // object files, derived from the files for a rebuild
  std::int32_t lastExitCode = 0;      // of the last build; -1 while one runs

  const std::string& name() const { return stored.state.name; }
  bool IsOpen() const { return !stored.state.name.empty(); }
  TargetKind kind() const { return TargetKindOf(stored.state.compilerFlags); }
};

}  // namespace vexal::project

namespace vexal {
struct SettingsContext;
}

namespace vexal::project {

// Reads the project key `name` (state and data) into a fresh record; false when it cannot be read.
[[nodiscard]] bool LoadProjectRecord(SettingsContext& context, const std::string& name, ProjectRecord& record);

}  // namespace vexal::project
