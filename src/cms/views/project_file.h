// A project as its export file holds it: the header line "Vexal project file. Do NOT edit",
// the registry key path, and one "NAME<TAB>VALUE" line per value of the project key. The
// command line keeps a project's releases in such a file, as the program keeps them in the
// project's key.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vexal::cms {

inline constexpr std::string_view kProjectFileHeader = "Vexal project file. Do NOT edit";

struct ExportedProject {
  std::string keyPath;  // "SOFTWARE\\ocm\\Vexal\\NAME"
  std::vector<std::pair<std::string, std::string>> values;  // in file order

  const std::string* Get(std::string_view name) const;
  void Set(const std::string& name, const std::string& value);  // replaces, or appends
  void Remove(std::string_view name);
  std::string Name() const;  // the text after the key path's last backslash
};

// False with `error` when `bytes` is not a project file.
[[nodiscard]] bool ParseProjectFile(std::string_view bytes, ExportedProject& out, std::string& error);
// With CR LF line ends, as text files are written.
std::string FormatProjectFile(const ExportedProject& project);

// The project's files ("PrjFiles", "File%d").
std::vector<std::string> ProjectFiles(const ExportedProject& project);

}  // namespace vexal::cms
