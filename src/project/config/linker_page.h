// The "Linker" page ("Librarian" for a static library): the target, the libraries, the
// linker's bits (no debug information, map file), the target kind, the DLL entry and extra
// linker arguments.
#pragma once
#include <cstdint>
#include <string>

#include "project/model/project_record.h"

namespace vexal::project::config {

inline constexpr std::size_t kMaxTargetLength = 400;
inline constexpr const char* kDefaultDllEntry = "LibMain";

struct LinkerPage {
  bool haveProject = false;
  std::string output, libraries, entry, arguments;
  bool noDebugInfo = false;
  bool mapFile = false;
  TargetKind kind = TargetKind::Windows;
  // Which controls a user may change.
  bool entryEnabled() const { return kind == TargetKind::Dll; }
  bool linkControlsEnabled() const { return kind != TargetKind::StaticLibrary; }
};

// The page's caption: "Librarian" for a static library, else "Linker".
const char* LinkerPageCaption(const ProjectRecord* project);

// Reads the page. A project marked both console and library loses the console bit here.
LinkerPage ShowLinkerPage(ProjectRecord* project);

// Writes the page back. Returns true when the target changed (the "&Execute %s" item is to
// be rebuilt); `changed` is set for every change the makefile shows.
bool AcceptLinkerPage(const LinkerPage& page, ProjectRecord& project, bool& changed);

}  // namespace vexal::project::config
