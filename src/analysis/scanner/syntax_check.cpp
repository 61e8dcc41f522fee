// The C syntax check. Open braces, parentheses and #if lines are remembered on stacks so each
// message names the line of the innermost one still open.
#include "analysis/scanner/syntax_check.h"

#include <vector>

#include "editor/language/c_lexical.h"
#include "base/text_format.h"

namespace vexal::analysis {
namespace {

constexpr std::size_t npos = std::string_view::npos;

// An open parenthesis and the line it stands on. isFor decides whether a ';' may appear directly
// inside it: "for (i = 0; i < n; i++)" passes, while "f(a;" is a fault.
struct Paren {
  std::int32_t line;
  bool isFor;
};

}  // namespace

std::optional<SyntaxFault> CheckCSyntax(const LineSource& src, const std::string& name) {
  // Every message names the document (%s) and then the line (%d); one names only the line.
  auto fault = [&](const char* fmt, std::int32_t line) { return SyntaxFault{FormatText(fmt, name, line), line}; };
  auto lineFault = [](const char* fmt, std::int32_t line) { return SyntaxFault{FormatText(fmt, line), line}; };
  std::vector<std::int32_t> braces, ifs;
  std::vector<Paren> parens;
  std::vector<std::int32_t> brackets;
  bool inComment = false, inString = false;
  bool forPending = false;  // "for" just read: the next "(" is its own
  const std::int32_t count = src.LineCount();
  std::int32_t i = 0;
  while (i < count) {
    std::string_view line = src.Line(i);
    const std::int32_t number = i + 1;
    const std::size_t n = line.size();
    std::size_t p = 0;
    // The line starts inside a string continued from the line before, so scanning resumes in its
    // body at column 0 and a leading '#' is not taken for a directive. If the string neither
    // closes nor continues here, the message names this line, not the one where the string opened.
    if (inString) {
      bool closed, cont;
      p = SkipStringBody(line, 0, closed, cont);
      if (!closed && !cont) return fault("%s: unfinished string line %d", number);
      inString = cont;
      if (inString) {
        ++i;
        continue;
      }
    } else if (!inComment) {
      std::size_t hash;
      if (IsPreprocessorLine(line, &hash)) {
        Directive d = ClassifyDirective(line, hash);
        if (d == Directive::If) ifs.push_back(number);
        if (d == Directive::Endif) {
          if (ifs.empty()) return lineFault("#endif without matching #if line %d", number);
          ifs.pop_back();
        }
        // i moves to whatever line the helper returns, with no ++i here. The braces and
        // parentheses of a directive never reach the stacks, so a macro body may be unbalanced.
        i = SkipPreprocessor(src, i, inComment);
        continue;
      }
    }
    while (p < n) {
      if (inComment) {
        p = PassComment(line, p, inComment);
        continue;
      }
      const char c = line[p];
      if (c == '/' && p + 1 < n && line[p + 1] == '*') {
        inComment = true;
        p += 2;
        continue;
      }
      // Strings are passed whole further down, so a "//" inside one never gets here.
      if (c == '/' && p + 1 < n && line[p + 1] == '/') break;
      if (c == '"') {
        bool closed, cont;
        p = SkipStringBody(line, p + 1, closed, cont);
        if (!closed && !cont) return fault("%s: unfinished string line %d", number);
        inString = cont;
        forPending = false;
        continue;
      }
      if (c == '\'') {
        std::size_t e = SkipCharConstant(line, p, false);
        if (e == npos) return fault("%s: incorrect char constant line %d", number);
        p = e;
        forPending = false;
        continue;
      }
      if (IsIdentChar(c)) {
        std::size_t q = p;
        while (q < n && IsIdentChar(line[q])) ++q;
        forPending = line.substr(p, q - p) == "for" && (q >= n || IsBlank(line[q]) || line[q] == '(');
        p = q;
        continue;
      }
      switch (c) {
        case '(':
          parens.push_back({number, forPending});
          break;
        case ')':
          if (parens.empty()) return fault("%s: too many ')' at line %d", number);
          parens.pop_back();
          break;
        case '[':
          brackets.push_back(number);
          break;
        case ']':
          if (brackets.empty()) return fault("%s: too many ']' at line %d", number);
          brackets.pop_back();
          break;
        case '{':
          if (!parens.empty()) return fault("%s: Mismatched () after line %d", parens.back().line);
          braces.push_back(number);
          break;
        case '}':
          if (!parens.empty()) return fault("%s: Mismatched () after line %d", parens.back().line);
          if (braces.empty()) return fault("%s: too many } at line %d", number);
          braces.pop_back();
          break;
        case ';':
          // Only the innermost parenthesis counts, so in "for (i = f(0;" the ';' is a fault
          // although the outer one belongs to a "for".
          if (!parens.empty() && !parens.back().isFor) return fault("%s: Syntax error line %d", number);
          break;
        default:
          break;
      }
      // This comes after the switch because '(' must first read the flag. Blanks keep it, and the
      // "(" itself clears it, so in "for ((" only the outer one is marked.
      if (!IsBlank(c)) forPending = false;
      ++p;
    }
    ++i;
  }
  // With several stacks left over, only the first in this order is reported.
  if (!braces.empty()) return fault("%s: mismatched { } after line %d", braces.back());
  if (!parens.empty()) return fault("%s: Mismatched () after line %d", parens.back().line);
  if (!ifs.empty()) return fault("%s: #if without matching #endif line %d", ifs.back());
  return std::nullopt;
}

}  // namespace vexal::analysis
