// The ar layout: "!<arch>\n", a 60-byte header before each member, members padded to even
// offsets; the index holds a big-endian count, big-endian member offsets and the NUL-ended names.
#include "toolchain/core/archive_writer.h"

#include <cstdio>

namespace vexal::toolchain {

namespace {

// Builds a whole library in memory as one string. WriteArchive first works out the index size and
// where each member's header will land, then writes the index and members in that same layout, so
// both stages must count padding alike. Field cuts or pads text to a fixed width, and Header joins
// such fields into the 60 bytes the offsets rely on.
std::string Field(const std::string& text, std::size_t width) {
  std::string f = text.substr(0, width);
  f.resize(width, ' ');
  return f;
}

std::string Header(const std::string& name, std::size_t size) {
  return Field(name, 16) + Field("0", 12) + Field("0", 6) + Field("0", 6) + Field("644", 8) +
         Field(std::to_string(size), 10) + "`\n";
}

void BigEndian32(std::string& out, std::uint32_t v) {
  out += static_cast<char>((v >> 24) & 0xFF);
  out += static_cast<char>((v >> 16) & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
  out += static_cast<char>(v & 0xFF);
}

std::string MemberName(const std::string& path) {
  std::size_t slash = path.find_last_of("\\/");
  std::string n = slash == std::string::npos ? path : path.substr(slash + 1);
  // Keeping 15 characters leaves room for the closing slash in the 16-byte name field.
  return n.substr(0, 15) + "/";
}

}  // namespace

std::string WriteArchive(const std::vector<ArchiveMember>& members) {
  std::size_t symbolCount = 0, namesSize = 0;
  for (const ArchiveMember& m : members) {
    symbolCount += m.symbols.size();
    for (const std::string& s : m.symbols) namesSize += s.size() + 1;
  }
  std::size_t indexSize = 4 + 4 * symbolCount + namesSize;
  // Offsets count from the start of the archive and point at headers. A lone symbol "main" makes
  // an index of 4 + 4 + 5 = 13 bytes, so the first member starts at 8 + 60 + 13 + 1 = 82.
  std::size_t offset = 8 + 60 + indexSize + (indexSize & 1);
  std::vector<std::uint32_t> memberOffsets;
  for (const ArchiveMember& m : members) {
    memberOffsets.push_back(static_cast<std::uint32_t>(offset));
    offset += 60 + m.bytes.size() + (m.bytes.size() & 1);
  }
  std::string out = "!<arch>\n";
  out += Header("/", indexSize);
  BigEndian32(out, static_cast<std::uint32_t>(symbolCount));
  // A member's offset is repeated for each of its symbols, and this order must match the names
  // written next, as the two lists pair up by position.
  for (std::size_t i = 0; i < members.size(); ++i)
    for (std::size_t k = 0; k < members[i].symbols.size(); ++k) BigEndian32(out, memberOffsets[i]);
  for (const ArchiveMember& m : members)
    for (const std::string& s : m.symbols) out += s, out += '\0';
  if (indexSize & 1) out += '\n';
  for (const ArchiveMember& m : members) {
    out += Header(MemberName(m.name), m.bytes.size());
    out += m.bytes;
    if (m.bytes.size() & 1) out += '\n';
  }
  return out;
}

}  // namespace vexal::toolchain
