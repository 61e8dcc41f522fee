// Autosave copy names and format (see autosave_copy.h).
#include "editor/autosave/autosave_copy.h"

#include <cctype>
#include <cstdint>
#include <cstdio>

#include "editor/text/document.h"

namespace vexal {

namespace {

// Builds an autosave copy from a document and reads one back. The header line and the body are
// written by BuildCopy; ParseCopy lets ParseCopyHeader split the first line into path and date,
// then rejoins the remaining lines with bare line feeds. A change to the header layout must
// therefore be made on both sides. The functions keep no state, and the file names they produce
// depend on the path alone.
constexpr std::size_t kHeaderReadLimit = 511;

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// FNV-1a over the upper-cased path: the same document always gets the same copy.
std::uint32_t PathHash(std::string_view path) {
  std::uint32_t h = 2166136261u;
  for (char c : DocumentKey(path)) {
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return h;
}

// Accepts digits and dots with exactly five dots, so "2024.5.3.14.7.9" counts six fields and
// passes, while "a.c" stops at its first letter.
bool IsDate(std::string_view text) {
  int fields = 1;
  if (text.empty()) return false;
  for (char c : text) {
    if (c == '.') ++fields;
    else if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return fields == 6;
}

}  // namespace

// Trailing separators are stripped first, so "C:\vx\" and "C:\vx" give the same folder.
std::string AutosaveFolder(std::string_view compilerRoot) {
  std::string folder(compilerRoot);
  while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  return folder + "\\" + std::string(kAutosaveFolderName);
}

std::string CopyFileName(std::string_view documentPath) {
  const std::size_t slash = documentPath.find_last_of("\\/:");
  const std::string_view name = slash == std::string_view::npos ? documentPath : documentPath.substr(slash + 1);
  char hash[16];
  // The tilde, eight hex digits and the terminator take 10 of the 16 bytes.
  std::snprintf(hash, sizeof hash, "~%08x", static_cast<unsigned>(PathHash(documentPath)));
  return Lower(name) + hash;
}

std::string CopyDate(const LocalTime& t) {
  char text[64];
  std::snprintf(text, sizeof text, "%d.%d.%d.%d.%d.%d", t.year, t.month, t.day, t.hour, t.minute, t.second);
  return text;
}

std::string BuildCopy(const Document& doc, std::string_view path, const LocalTime& time) {
  std::string out;
  // The 64 spare bytes cover the header word, the blank, the date and its line end; each line adds
  // 2 for CR LF.
  std::size_t size = 64 + path.size();
  for (const TextLine* line = doc.first(); !doc.IsHeader(line); line = line->next) size += line->length + 2;
  out.reserve(size);
  out += kCopyHeaderWord;
  out += path;
  out += ' ';
  out += CopyDate(time);
  out += "\r\n";
  for (const TextLine* line = doc.first(); !doc.IsHeader(line); line = line->next) {
    out.append(line->View());
    out += "\r\n";
  }
  return out;
}

std::optional<ParsedCopy> ParseCopyHeader(std::string_view firstLine) {
  if (firstLine.size() > kHeaderReadLimit) firstLine = firstLine.substr(0, kHeaderReadLimit);
  const std::size_t end = firstLine.find_first_of("\r\n");
  if (end != std::string_view::npos) firstLine = firstLine.substr(0, end);
  if (firstLine.substr(0, kCopyHeaderWord.size()) != kCopyHeaderWord) return std::nullopt;
  std::string_view rest = firstLine.substr(kCopyHeaderWord.size());
  ParsedCopy copy;
  // The date is the last word; everything before it is the path, blanks included.
  const std::size_t blank = rest.find_last_of(' ');
  // Without a valid date the last word stays in the path: "C:\My Docs\a.c" ends in "Docs\a.c",
  // which is no date.
  if (blank != std::string_view::npos && IsDate(rest.substr(blank + 1))) {
    copy.date = std::string(rest.substr(blank + 1));
    rest = rest.substr(0, blank);
  }
  if (rest.empty()) return std::nullopt;
  copy.path = std::string(rest);
  return copy;
}

std::optional<ParsedCopy> ParseCopy(std::string_view bytes) {
  auto copy = ParseCopyHeader(bytes);
  if (!copy) return std::nullopt;
  const std::size_t lineEnd = bytes.find('\n');
  // A copy with a header but no line feed is still valid and gets an empty text.
  std::string_view body = lineEnd == std::string_view::npos ? std::string_view() : bytes.substr(lineEnd + 1);
  std::string& text = copy->text;
  text.reserve(body.size());
  while (!body.empty()) {
    std::size_t nl = body.find('\n');
    std::string_view line = body.substr(0, nl);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    text.append(line);
    if (nl == std::string_view::npos) break;
    body.remove_prefix(nl + 1);
    // The separator is added only when more bytes follow, so "a\r\nb\r\n" becomes "a\nb", and a
    // final empty line survives: "a\r\n\r\n" becomes "a\n".
    if (!body.empty()) text += '\n';
  }
  return copy;
}

}  // namespace vexal
