/*
 * Steps through a C file and hands its words to the derived class, tracking brace and parenthesis
 * depth on the way. A directive is read apart: a macro name goes to OnDefine, and an included file
 * is walked at once, before the rest of the including file. The set of paths read is shared by
 * these nested walks, which ends circular includes, while depth and position belong to each walk
 * alone.
 */
#include "analysis/declarations/file_walk.h"

#include <algorithm>

namespace vexal::analysis {

void FileWalk::Walk(const LineSource& src, const std::string& path, const std::vector<FunctionEntry>& functions) {
  read_.insert(path);
  std::vector<bool> head(static_cast<std::size_t>(std::max(src.LineCount(), 0)), false);
  for (const auto& f : functions)
    for (std::int32_t l = std::max(f.startLine, 0); l <= f.bodyLine && l < src.LineCount(); ++l)
      head[static_cast<std::size_t>(l)] = true;
  LineCursor cursor(src, 0, src.LineCount() - 1);
  WordPlace place;
  place.path = &path;
  while (!cursor.Done()) {
    if (cursor.LineEnd()) {
      cursor.NextLine();
      continue;
    }
    const char c = cursor.At();
    if (cursor.SkipInert()) continue;
    if (c == '#') {
      Directive(cursor, path);
    } else if (c == '{' || c == '}') {
      // Depth stops at zero, so a surplus `}` does not hide the globals after it.
      place.braces = c == '{' ? place.braces + 1 : std::max(0, place.braces - 1);
      cursor.Advance();
    } else if (c == '(' || c == ')') {
      place.parens = c == '(' ? place.parens + 1 : std::max(0, place.parens - 1);
      cursor.Advance();
    } else if (IsWordStart(c)) {
      place.headLine = head[static_cast<std::size_t>(cursor.Line())];
      const std::size_t before = cursor.Pos();
      OnWord(cursor, place);
      // Without this, an OnWord that leaves the cursor in place would repeat forever on the same
      // word.
      if (cursor.Pos() == before && !cursor.Done()) (void)cursor.Word();  // a reader that took nothing
    } else {
      cursor.Advance();
    }
  }
}

void FileWalk::Directive(LineCursor& cursor, const std::string& path) {
  const std::string_view text = cursor.Text().substr(cursor.Pos());
  std::size_t k = 1;
  while (k < text.size() && (text[k] == ' ' || text[k] == '\t')) ++k;
  if (text.substr(k, 6) == "define") {
    std::size_t n = k + 6;
    // A blank must follow `define`, and the name ends at the first character that is not part of a
    // word: `#define MAX(a)` gives `MAX`.
    if (n < text.size() && (text[n] == ' ' || text[n] == '\t')) {
      while (n < text.size() && (text[n] == ' ' || text[n] == '\t')) ++n;
      std::size_t end = n;
      while (end < text.size() && IsWordChar(text[end])) ++end;
      if (end > n) OnDefine(text.substr(n, end - n), cursor, path);
    }
  }
  cursor.EndLine();
  if (!includes_ || text.substr(k, 7) != "include") return;
  k = text.find_first_of("\"<", k + 7);
  if (k == std::string_view::npos) return;
  const bool quoted = text[k] == '"';
  // The closing mark must be the partner of the opening one; an unclosed name is ignored.
  const std::size_t close = text.find(quoted ? '"' : '>', k + 1);
  if (close == std::string_view::npos) return;
  auto file = includes_(std::string(text.substr(k + 1, close - k - 1)), quoted);
  if (!file || !read_.insert(file->path).second) return;
  // No function index is passed for an included file, so none of its lines counts as a head.
  Walk(file->lines, file->path, {});
}

}  // namespace vexal::analysis
