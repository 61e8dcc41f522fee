// Reading browse files. After the identifier (found as a plain substring, the first occurrence
// counting) come one or two decimal numbers: the file number and the line, or the line alone
// (file 1). File number k names line k of the browse file, whose text after the first blank
// is the source file's name.
#include "analysis/scanner/browse_file.h"

#include <cctype>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace vexal::analysis {
namespace {

constexpr std::int64_t kMaxNumber = 100000000;  // more lines than any source has

// A decimal number at `pos`; nothing when there is no digit or it is absurdly large.
std::optional<std::int64_t> Number(std::string_view text, std::size_t& pos) {
  std::size_t start = pos;
  std::int64_t v = 0;
  while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
    v = v * 10 + (text[pos] - '0');
    if (v > kMaxNumber) return std::nullopt;
    ++pos;
  }
  if (pos == start) return std::nullopt;
  return v;
}

void SkipBlanks(std::string_view text, std::size_t& pos) {
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
}

}  // namespace

std::string BrowseFilePath(const std::string& makeFolder, const std::string& documentPath) {
  std::size_t slash = documentPath.find_last_of("/\\");
  std::string name = slash == std::string::npos ? documentPath : documentPath.substr(slash + 1);
  std::size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.resize(dot);
  name += ".xrf";
  if (makeFolder.empty()) return name;
  const char sep = makeFolder.find('\\') != std::string::npos ? '\\' : '/';
  return makeFolder + (makeFolder.back() == sep ? "" : std::string(1, sep)) + name;
}

std::optional<BrowseHit> LookUpBrowseFile(FileSystem& files, const std::string& browsePath,
                                          const std::string& identifier) {
  if (identifier.empty()) return std::nullopt;
  std::string bytes;
  if (files.ReadFile(browsePath, bytes)) return std::nullopt;
  std::string_view text = bytes;
  std::size_t at = text.find(identifier);
  if (at == std::string_view::npos) return std::nullopt;
  std::size_t pos = at + identifier.size();
  SkipBlanks(text, pos);
  auto first = Number(text, pos);
  if (!first) return std::nullopt;
  std::int64_t fileNo = 1, line = *first;
  if (pos < text.size() && text[pos] != '\r' && text[pos] != '\n') {
    SkipBlanks(text, pos);
    if (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
      auto second = Number(text, pos);
      if (!second) return std::nullopt;
      fileNo = *first;
      line = *second;
    }
  }
  if (fileNo <= 0 || line <= 0) return std::nullopt;

  // Line k of the browse file (lines end with a carriage return; a line feed after it is
  // not part of the next line).
  std::size_t start = 0;
  for (std::int64_t k = 1; k < fileNo; ++k) {
    std::size_t cr = text.find('\r', start);
    if (cr == std::string_view::npos) return std::nullopt;
    start = cr + 1;
  }
  if (start < text.size() && text[start] == '\n') ++start;
  std::size_t end = text.find('\r', start);
  std::string_view entry = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
  std::size_t blank = entry.find(' ');
  if (blank == std::string_view::npos || blank + 1 >= entry.size()) return std::nullopt;
  std::string source(entry.substr(blank + 1));
  while (!source.empty() && (source.back() == '\n' || source.back() == ' ')) source.pop_back();
  if (source.empty() || source.find('\0') != std::string::npos) return std::nullopt;

  std::string sourceBytes;
  if (files.ReadFile(source, sourceBytes)) return std::nullopt;
  BrowseHit hit{identifier, static_cast<std::int32_t>(line), source, {}};
  std::size_t p = 0;
  for (std::int64_t n = 1; p < sourceBytes.size() && n <= line + 4; ++n) {
    std::size_t nl = sourceBytes.find('\n', p);
    std::string_view l = std::string_view(sourceBytes).substr(p, nl == std::string::npos ? std::string::npos : nl - p);
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    if (n >= line - 1) {
      if (!hit.text.empty()) hit.text += '\n';
      hit.text += l.substr(0, 512);
    }
    if (nl == std::string::npos) break;
    p = nl + 1;
  }
  if (hit.text.empty()) return std::nullopt;  // the line lies beyond the source's end
  return hit;
}

}  // namespace vexal::analysis
