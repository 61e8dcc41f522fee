// What the document model derives from a file path: its extension (from the last path
// component only, so folders with dots and paths with blanks work) and its backup name.
#pragma once
#include <string>
#include <string_view>

namespace vexal {

// The text after the last "." of the last path component; empty when there is none.
std::string_view ExtensionOf(std::string_view path);
// The path without its extension, then ".~" and the first one or two characters of the old
// extension: "A.C" -> "A.~C", "A.TXT" -> "A.~TX", "Makefile" -> "Makefile.~".
std::string BackupName(std::string_view path);

}  // namespace vexal
