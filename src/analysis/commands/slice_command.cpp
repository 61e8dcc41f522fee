// "Slice by local".
#include "analysis/commands/slice_command.h"


#include "analysis/declarations/declarations.h"
#include "base/text_format.h"

namespace vexal::analysis {
namespace {

// Or-ing 0x20 folds capitals onto small letters, and the unsigned cast lets one comparison test
// both ends of a range: `A` gives 0, while `@` gives -1, which wraps to a huge value and fails.
// Bytes above 127 fail too, whatever the locale.
bool IsIdentChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return c == '_' || static_cast<unsigned>((u | 0x20) - 'a') < 26u || static_cast<unsigned>(u - '0') < 10u;
}

// The declarators of the function's parameters (without the function itself) and body.
std::vector<Declarator> Names(const LineSource& src, const FunctionEntry& f) {
  // Parameters come before locals, an order LocalsOfFunction shows unchanged.
  std::vector<Declarator> names;
  for (auto& d : FindParameters(src, f))
    if (d.name != f.name) names.push_back(std::move(d));
  for (auto& d : FindLocals(src, f)) names.push_back(std::move(d));
  return names;
}

// Whether the line names `word` outside comments, strings and character constants; `inComment`
// carries a block comment from line to line.
bool Names(std::string_view line, std::string_view word, bool& inComment) {
  // A hit does not end the scan, because the rest of the line may still open or close a block
  // comment that the next line depends on.
  bool found = false;
  for (std::size_t i = 0; i < line.size();) {
    if (inComment) {
      const std::size_t close = line.find("*/", i);
      if (close == std::string_view::npos) return found;
      inComment = false;
      i = close + 2;
      continue;
    }
    const char c = line[i];
    if (c == '/' && i + 1 < line.size() && line[i + 1] == '*') {
      inComment = true;
      i += 2;
      continue;
    }
    if (c == '/' && i + 1 < line.size() && line[i + 1] == '/') return found;
    if (c == '"' || c == '\'') {
      // A backslash skips the character after it, so `"a\"b"` is passed as one string. An unclosed
      // quote ends with its line and is not carried on.
      for (++i; i < line.size() && line[i] != c; ++i)
        if (line[i] == '\\') ++i;
      ++i;
      continue;
    }
    // Numbers are taken whole as well, so the `x1F` in `0x1F` is not read as a name.
    if (IsIdentChar(c)) {
      const std::size_t start = i;
      while (i < line.size() && IsIdentChar(line[i])) ++i;
      // Only a whole word counts, and not one right after `.` or `->`: `p->count` is a member, no
      // use of a local `count`.
      if (line.substr(start, i - start) == word && !(start > 0 && line[start - 1] == '.') &&
          !(start > 1 && line[start - 1] == '>' && line[start - 2] == '-'))
        found = true;
      continue;
    }
    ++i;
  }
  return found;
}

}  // namespace

// The word is widened both ways from the offset, so an offset just behind it still finds it: in
// `count = 1`, offsets 0 to 5 all give `count`.
std::string IdentifierAt(std::string_view line, std::size_t offset) {
  if (offset > line.size()) return {};
  std::size_t start = offset, end = offset;
  while (start > 0 && IsIdentChar(line[start - 1])) --start;
  while (end < line.size() && IsIdentChar(line[end])) ++end;
  // Nothing on either side, or a word that begins with a digit, is no identifier.
  if (start == end || (line[start] >= '0' && line[start] <= '9')) return {};
  return std::string(line.substr(start, end - start));
}

bool IsLocalOf(const LineSource& src, const FunctionEntry& f, std::string_view word) {
  if (word.empty()) return false;
  for (const Declarator& d : Names(src, f))
    if (d.name == word) return true;
  return false;
}

std::vector<ListedLine> SliceByLocal(const LineSource& src, const FunctionEntry& f, std::string_view local,
                                     std::string_view fileName) {
  std::vector<ListedLine> out;
  out.push_back({vexal::FormatText(kSliceTitleText, local, f.name), 0});
  // A function without a known end is searched to the last line of the file.
  const std::int32_t last = f.HasEnd() ? f.endLine : src.LineCount() - 1;
  // The state starts clear at the function's first line and is right only because every line
  // passes through Names in order, hits or not.
  bool inComment = false;
  for (std::int32_t i = f.startLine; i <= last && i < src.LineCount(); ++i) {
    const std::string_view text = src.Line(i);
    if (!Names(text, local, inComment)) continue;
    out.push_back({std::string(fileName) + "(" + std::to_string(i + 1) + "): " + std::string(text), i + 1});
  }
  return out;
}

std::vector<ListedLine> LocalsOfFunction(const LineSource& src, const FunctionEntry& f) {
  std::vector<ListedLine> out;
  const auto names = Names(src, f);
  if (names.empty()) {
    out.push_back({vexal::FormatText(kNoLocalsText, f.name), 0});
    return out;
  }
  out.push_back({vexal::FormatText(kLocalsTitleText, f.name), 0});
  for (const Declarator& d : names) {
    std::string words;
    for (const auto& w : d.words) words += (words.empty() ? "" : " ") + w;
    // The words include the name itself, so `int count` used three times reads `count: int count
    // (3 uses)`.
    out.push_back({d.name + ": " + words + "  (" + std::to_string(d.uses) + " uses)", d.line + 1});
  }
  return out;
}

}  // namespace vexal::analysis
