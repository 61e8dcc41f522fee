// Writing browse files from the debug records of a compiled object.
#include "toolchain/core/browse_file.h"

#include <algorithm>
#include <cctype>

#include "toolchain/core/elf_object.h"

namespace vexal::toolchain {

namespace {

// Turns the debug records of an object into the text of a browse file. ObjectStabs finds the two
// stab sections and passes their bytes to ReadStabs; FormatBrowseFile walks the records in order,
// tracking the current source file, and gathers function lines apart so that the completed file
// list can precede them.
std::string Windows(std::string p) {
  for (char& c : p)
    if (c == '/') c = '\\';
  return p;
}

std::string Folded(const std::string& p) {
  std::string f = Windows(p);
  for (char& c : f) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return f;
}

}  // namespace

std::vector<Stab> ObjectStabs(std::string_view object) {
  ElfRead elf = ReadElfObject(object);
  if (!elf.error.empty()) return {};
  const ElfSection *stab = nullptr, *str = nullptr;
  for (const ElfSection& s : elf.object.sections) {
    if (s.name == ".stab") stab = &s;
    if (s.name == ".stabstr") str = &s;
  }
  if (!stab || !str) return {};
  return ReadStabs(object.substr(stab->offset, stab->size), object.substr(str->offset, str->size));
}

std::string FormatBrowseFile(const std::string& source, const std::vector<Stab>& stabs) {
  std::vector<std::string> files{Windows(source)};
  // Gives a path its number from 1, adding it when new. Comparing folded forms makes "inc/A.h" and
  // "INC\a.h" one file, listed as first spelled.
  auto number = [&](const std::string& path) {
    std::string f = Folded(path);
    for (std::size_t i = 0; i < files.size(); ++i)
      if (Folded(files[i]) == f) return i + 1;
    files.push_back(Windows(path));
    return files.size();
  };
  std::string entries;
  std::size_t current = 1;
  for (const Stab& s : stabs) {
    // The file set here applies to the functions that follow until another include record changes
    // it, so the records must stay in order.
    if (s.type == kStabInclude && !s.text.empty()) current = number(s.text);
    if (s.type != kStabFunction) continue;
    StabName n = SplitStabName(s.text);
    if ((n.kind != 'F' && n.kind != 'f') || n.name.empty() || s.desc == 0) continue;
    entries += n.name + " " + std::to_string(current) + " " + std::to_string(s.desc) + "\r\n";
  }
  std::string out;
  for (std::size_t i = 0; i < files.size(); ++i) out += std::to_string(i + 1) + " " + files[i] + "\r\n";
  return out + entries;
}

}  // namespace vexal::toolchain
