// Target kinds and the rules for project names.
#include "project/model/project_record.h"

namespace vexal::project {

// Derives a target kind from the compiler flags, turns a kind into its display name and extension,
// and checks project names. The bits are tested in a fixed order, so flags of 1280 (1024 and 256)
// give a static library, and flags with none of the three give a Windows program.
TargetKind TargetKindOf(std::int32_t flags) {
  if (flags & kStaticLibrary) return TargetKind::StaticLibrary;
  if (flags & kDll) return TargetKind::Dll;
  if (flags & kConsoleApplication) return TargetKind::Console;
  return TargetKind::Windows;
}

const char* TargetKindName(TargetKind kind) {
  switch (kind) {
    case TargetKind::StaticLibrary: return "Library";
    case TargetKind::Dll: return "Dll";
    case TargetKind::Console: return "Console application";
    case TargetKind::Windows: break;
  }
  return "Windows application";
}

const char* TargetExtension(TargetKind kind) {
  switch (kind) {
    case TargetKind::StaticLibrary: return ".lib";
    case TargetKind::Dll: return ".dll";
    default: return ".exe";
  }
}

// The first rule broken gives the message; the length is counted in bytes.
std::string ProjectNameProblem(const std::string& name) {
  if (name.empty()) return "The project name is empty";
  if (name.size() > kMaxProjectNameLength)
    return "The project name '" + name + "' is longer than 50 characters";
  if (name.find_first_of("\\/") != std::string::npos || name.find("..") != std::string::npos)
    return "The project name '" + name + "' may not contain '\\', '/' or '..'";
  // Taken as unsigned, so bytes above 127 are not negative and do not fall under the test for
  // control characters.
  for (unsigned char c : name)
    if (c < 32 || c == 127 || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' || c == '|')
      return "The project name '" + name + "' contains a character a file name cannot hold";
  if (name.find(' ') != std::string::npos) return "The project name '" + name + "' contains a blank";
  return {};
}

}  // namespace vexal::project
