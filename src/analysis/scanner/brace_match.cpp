// Matching delimiters. The text is read forward once with the lexical rules, collecting the
// brackets that are code; a search in either direction then walks that list, so a backward
// search is as exact as a forward one.
#include "analysis/scanner/brace_match.h"

#include <string>
#include <vector>

#include "editor/language/c_lexical.h"
#include "editor/language/comment_regions.h"

namespace vexal::analysis {
namespace {

constexpr std::size_t npos = std::string_view::npos;

struct Bracket {
  TextPos pos;
  char c;
};

// Lists the brackets in document order, which the backward search relies on when it walks the list
// in reverse. Comment and string state carries over from line to line, so the reading has to start
// at the top of the document.
std::vector<Bracket> CodeBrackets(const LineSource& src) {
  std::vector<Bracket> out;
  bool inComment = false, inString = false;
  const std::int32_t count = src.LineCount();
  for (std::int32_t i = 0; i < count;) {
    std::string_view line = src.Line(i);
    std::size_t p = 0;
    const std::size_t n = line.size();
    if (inString) {
      bool closed, cont;
      p = SkipStringBody(line, 0, closed, cont);
      inString = cont;
    } else if (!inComment && IsPreprocessorLine(line)) {
      // The helper gives the line to go on from, which is why the loop header has no increment.
      // Brackets inside directives are therefore not collected.
      i = SkipPreprocessor(src, i, inComment);
      continue;
    }
    while (p < n && !inString) {
      if (inComment) {
        p = PassComment(line, p, inComment);
        continue;
      }
      char c = line[p];
      if (c == '/' && p + 1 < n && line[p + 1] == '*') {
        inComment = true;
        p += 2;
      } else if (c == '/' && p + 1 < n && line[p + 1] == '/') {
        break;
      } else if (c == '"') {
        bool closed, cont;
        p = SkipStringBody(line, p + 1, closed, cont);
        // A string that continues on the next line stops the inner loop, and the next pass resumes
        // inside it.
        inString = cont;
      } else if (c == '\'') {
        std::size_t e = SkipCharConstant(line, p, true);
        // If no character constant can be read, just the quote is passed and the rest of the line
        // is still examined.
        p = e == npos ? p + 1 : e;
      } else {
        if (c == '(' || c == ')' || c == '[' || c == ']' || c == '{' || c == '}')
          out.push_back({{i, static_cast<std::int32_t>(p)}, c});
        ++p;
      }
    }
    ++i;
  }
  return out;
}

bool Before(const TextPos& a, const TextPos& b) { return a.line < b.line || (a.line == b.line && a.offset < b.offset); }

// Zero means "not a bracket", which MatchDelimiter uses as its test.
char PartnerOf(char c) {
  switch (c) {
    case '(': return ')';
    case ')': return '(';
    case '[': return ']';
    case ']': return '[';
    case '{': return '}';
    case '}': return '{';
  }
  return 0;
}

// The offset is one past the last character of the last line; an empty document gives the default
// position.
TextPos DocEnd(const LineSource& src) {
  std::int32_t last = src.LineCount() - 1;
  if (last < 0) return {};
  return {last, static_cast<std::int32_t>(src.Line(last).size())};
}

std::optional<TextPos> MatchBracket(const LineSource& src, TextPos dot, char c) {
  const bool forward = c == '(' || c == '[' || c == '{';
  const char partner = PartnerOf(c);
  auto brackets = CodeBrackets(src);
  // Starts at 1 for the bracket at `dot`, which the strict comparisons below leave out of the
  // walk. In `(a(b)c)` from offset 0 the counter goes to 2 at offset 2, 1 at offset 4 and 0 at
  // offset 6, the result. Other kinds of bracket are ignored, and without a partner the document's
  // end or start stands.
  int counter = 1;
  TextPos result = forward ? DocEnd(src) : TextPos{0, 0};
  if (forward) {
    for (const auto& b : brackets) {
      if (!Before(dot, b.pos)) continue;
      if (b.c == c) ++counter;
      if (b.c == partner && counter > 0 && --counter == 0) {
        result = b.pos;
        break;
      }
    }
  } else {
    for (auto it = brackets.rbegin(); it != brackets.rend(); ++it) {
      if (!Before(it->pos, dot)) continue;
      if (it->c == c) ++counter;
      if (it->c == partner && counter > 0 && --counter == 0) {
        result = it->pos;
        break;
      }
    }
  }
  // Happens for a closing bracket at the very start of the document, where the fallback is the
  // position itself.
  if (result == dot) return std::nullopt;
  return result;
}

std::optional<TextPos> MatchConditional(const LineSource& src, TextPos dot) {
  std::string_view line = src.Line(dot.line);
  std::size_t hash = static_cast<std::size_t>(dot.offset);
  Directive d = ClassifyDirective(line, hash);
  // Comparing two letters takes in `#ifdef` and `#ifndef` as well as `#if`, but not `#elif`.
  auto isIf = [](std::string_view t, std::size_t h) { return t.substr(h + 1, 2) == "if"; };
  if (d == Directive::If && isIf(line, hash)) {
    // `#else` and `#elif` leave the counter alone. For `#if`, `#ifdef`, `#endif`, `#endif` it runs
    // 1, 2, 1, 0, and the result is column 0 of the last line.
    int counter = 1;
    for (std::int32_t i = dot.line + 1; i < src.LineCount(); ++i) {
      std::string_view t = src.Line(i);
      std::size_t h;
      if (!IsPreprocessorLine(t, &h)) continue;
      if (isIf(t, h)) ++counter;
      else if (t.substr(h, 6) == "#endif" && --counter == 0) return TextPos{i, 0};
    }
    return DocEnd(src);
  }
  if (d == Directive::Endif && line.substr(hash, 6) == "#endif") {
    int counter = 1;
    // The same count run upwards, with the roles of `#endif` and `#if` exchanged; the start of the
    // document is the fallback.
    for (std::int32_t i = dot.line - 1; i >= 0; --i) {
      std::string_view t = src.Line(i);
      std::size_t h;
      if (!IsPreprocessorLine(t, &h)) continue;
      if (t.substr(h, 6) == "#endif") ++counter;
      else if (isIf(t, h) && --counter == 0) return TextPos{i, 0};
    }
    return TextPos{0, 0};
  }
  return std::nullopt;
}

std::optional<TextPos> MatchComment(const LineSource& src, TextPos dot) {
  for (const auto& r : BuildCCommentRegions(src)) {
    std::string_view first = src.Line(r.startLine);
    bool block = first.substr(r.startOffset, 2) == "/*";
    if (!block) continue;
    // Works in both directions: the opening slash leads to the end of the comment and the closing
    // slash back to its start. A slash elsewhere matches nothing.
    if (r.startLine == dot.line && r.startOffset == dot.offset) return TextPos{r.endLine, r.endOffset};
    if (r.endLine == dot.line && r.endOffset == dot.offset) {
      // On the comment's first line, the first of "//" and "/*".
      std::size_t a = first.find("//"), b = first.find("/*");
      // npos is the largest value, so a marker that was not found loses to one that was.
      std::size_t at = std::min(a, b);
      if (at == npos || static_cast<std::int32_t>(at) > r.startOffset) at = r.startOffset;
      return TextPos{r.startLine, static_cast<std::int32_t>(at)};
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<TextPos> MatchDelimiter(const LineSource& src, TextPos dot) {
  if (dot.line < 0 || dot.line >= src.LineCount() || dot.offset < 0) return std::nullopt;
  std::string_view line = src.Line(dot.line);
  // A position just after the last character is refused too, since there is no character to read.
  if (static_cast<std::size_t>(dot.offset) >= line.size()) return std::nullopt;
  char c = line[dot.offset];
  if (PartnerOf(c)) return MatchBracket(src, dot, c);
  if (c == '#') return MatchConditional(src, dot);
  if (c == '/') return MatchComment(src, dot);
  // Any other character: the next brace along the line that is code.
  for (const auto& b : CodeBrackets(src)) {
    // Parentheses and square brackets are passed over here. From the `i` of `if (x) {` the search
    // starts at the brace at offset 7 and leads to the end of that block.
    if (b.pos.line != dot.line || b.pos.offset <= dot.offset || (b.c != '{' && b.c != '}')) continue;
    auto r = MatchBracket(src, b.pos, b.c);
    return r ? r : std::optional<TextPos>(b.pos);
  }
  return std::nullopt;
}

}  // namespace vexal::analysis
