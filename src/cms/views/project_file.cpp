// Project files in the export format; see project_file.h.
#include "cms/views/project_file.h"

#include <algorithm>
#include <cstdlib>

namespace vexal::cms {

// Turns project text into an ordered list of name and value pairs and back, and looks values up in
// it. Parsing appends lines as they come, so a name can occur twice; Get and Set then use the
// first match, while Remove drops them all. Names are compared exactly, by a scan from the front.
// The pointer from Get points into values, so a later Remove, or a Set that appends, can leave it
// dangling.
const std::string* ExportedProject::Get(std::string_view name) const {
  for (const auto& [n, v] : values)
    if (n == name) return &v;
  return nullptr;
}

void ExportedProject::Set(const std::string& name, const std::string& value) {
  for (auto& [n, v] : values)
    if (n == name) {
      v = value;
      return;
    }
  values.emplace_back(name, value);
}

void ExportedProject::Remove(std::string_view name) {
  std::erase_if(values, [&](const auto& p) { return p.first == name; });
}

std::string ExportedProject::Name() const {
  size_t at = keyPath.find_last_of('\\');
  return at == std::string::npos ? keyPath : keyPath.substr(at + 1);
}

bool ParseProjectFile(std::string_view bytes, ExportedProject& out, std::string& error) {
  // Emptied before the header is checked, so a failed parse leaves no values from an earlier one.
  out = ExportedProject{};
  std::vector<std::string_view> lines;
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t end = bytes.find('\n', pos);
    std::string_view line = bytes.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    pos = end + 1;
  }
  if (lines.empty() || lines[0] != kProjectFileHeader) {
    error = "This file is not a Vexal project file";
    return false;
  }
  if (lines.size() > 1) out.keyPath = std::string(lines[1]);
  for (size_t i = 2; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    if (line.empty()) continue;
    size_t gap = line.find_first_of(" \t");
    std::string name(line.substr(0, gap));
    std::string value;
    // The blanks and tabs after the name are dropped and later ones stay: "File1  my file.c" gives
    // File1 and "my file.c". A name alone gets an empty value.
    if (gap != std::string_view::npos) {
      size_t start = line.find_first_not_of(" \t", gap);
      if (start != std::string_view::npos) value = std::string(line.substr(start));
    }
    out.values.emplace_back(std::move(name), std::move(value));
  }
  return true;
}

std::string FormatProjectFile(const ExportedProject& p) {
  std::string out = std::string(kProjectFileHeader) + "\r\n" + p.keyPath + "\r\n";
  for (const auto& [n, v] : p.values) out += n + "\t" + v + "\r\n";
  return out;
}

std::vector<std::string> ProjectFiles(const ExportedProject& p) {
  std::vector<std::string> files;
  const std::string* count = p.Get("PrjFiles");
  const long n = count ? std::strtol(count->c_str(), nullptr, 10) : 0;
  // Files are numbered from 1. A number without a value is skipped, so the result can be shorter
  // than PrjFiles says.
  for (long i = 1; i <= n; ++i)
    if (const std::string* f = p.Get("File" + std::to_string(i))) files.push_back(*f);
  return files;
}

}  // namespace vexal::cms
