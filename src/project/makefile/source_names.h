// Names the makefile derives from one entry of the project's file list.
#pragma once
#include <string>

namespace vexal::project {

std::string LowerAscii(std::string text);
std::string UpperAscii(std::string text);
bool EqualNoCase(const std::string& a, const std::string& b);

// The part after the last backslash.
std::string BaseName(const std::string& entry);
// The extension of the base name, lower case ("" when it has none): "dir.v2\\a.tab.c" gives "c".
std::string FileType(const std::string& entry);
// The base name with its last extension replaced by ".obj" (or ".obj" appended), lower case.
std::string ObjectName(const std::string& entry);
// The source folder, a backslash and the entry when it has no backslash, else the entry; lower case.
std::string SourcePath(const std::string& sourcesDir, const std::string& entry);
// The base name with every "." replaced by "_", upper case: main.c gives MAIN_C.
std::string DependencyMacroName(const std::string& entry);
// The base name with its last extension replaced by `extension`.
std::string WithExtension(const std::string& name, const std::string& extension);

}  // namespace vexal::project
