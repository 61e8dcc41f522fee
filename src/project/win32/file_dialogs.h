// The two dialogs of a single project file: its properties ("Information about '%s'", with the
// tool the makefile uses for it) and the file processor the makefile writer asks for when it
// meets a file type it cannot handle.
#pragma once
#include <optional>
#include <string>

#include "shell/settings/settings_records.h"

namespace vexal::project::win32 {

// The properties of the file at `path` (a full path); of the active document when `path` is
// empty. The "Make" group is editable only for a file of the open project.
void ShowFileProperties(const std::string& path);

// "File processor" for the project entry; nothing when the user cancels.
std::optional<FileProcessorEntry> AskFileProcessor(const std::string& entry);

}  // namespace vexal::project::win32
