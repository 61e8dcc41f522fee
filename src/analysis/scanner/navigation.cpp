// Function at the cursor, next and previous function, description comments, call analysis.
#include "analysis/scanner/navigation.h"

#include <algorithm>

#include "editor/language/c_lexical.h"
#include "analysis/scanner/c_tokenizer.h"
#include "editor/language/language.h"

namespace vexal::analysis {

// Answers cursor questions from a finished function index, finds the comment above a function, and
// works out who calls whom. Next and previous both start from FunctionAt and fall back to
// comparing head lines when the cursor is between functions. Entries hold 0-based lines for
// reading text and 1-based numbers for display, so the 0-based cursor line gets 1 added before it
// meets a number. CollectCalls must run on all indexes before LinkCallers, which reads only the
// collected names.
int FunctionAt(const std::vector<FunctionEntry>& index, std::int32_t dotLine) {
  const std::int32_t number = dotLine + 1;
  for (std::size_t k = 0; k < index.size(); ++k) {
    const auto& f = index[k];
    // An entry without an end cannot hold the cursor and is passed over, as is one that ends above
    // it.
    if (!f.HasEnd() || f.endLineNumber < number) continue;
    if (f.headLine > number) break;  // entries are in text order
    if (f.startLine <= dotLine && dotLine <= f.endLine) return static_cast<int>(k);
  }
  return -1;
}

int NextFunction(const std::vector<FunctionEntry>& index, std::int32_t dotLine) {
  int at = FunctionAt(index, dotLine);
  if (at >= 0) return at + 1 < static_cast<int>(index.size()) ? at + 1 : -1;
  for (std::size_t k = 0; k < index.size(); ++k)
    if (index[k].headLine >= dotLine + 1) return static_cast<int>(k);
  return -1;
}

int PreviousFunction(const std::vector<FunctionEntry>& index, std::int32_t dotLine) {
  int at = FunctionAt(index, dotLine);
  // From the first function this gives -1, the same answer as for nothing found.
  if (at >= 0) return at - 1;
  // With heads at 5 and 20 and the cursor on number 12, the first head at or below is entry 1, so
  // entry 0 is returned. Above the first head the result is -1.
  for (std::size_t k = 0; k < index.size(); ++k)
    if (index[k].headLine >= dotLine + 1) return static_cast<int>(k) - 1;
  return static_cast<int>(index.size()) - 1;
}

namespace {

std::string_view Trimmed(std::string_view s) { return s.substr(std::min(SkipBlanks(s, 0), s.size())); }
bool BeginsWith(std::string_view s, std::string_view p) { return Trimmed(s).substr(0, p.size()) == p; }

}  // namespace

std::int32_t FindDescriptionLine(const LineSource& src, const FunctionEntry& f, const DescriptionWriter* writer) {
  const std::int32_t s = f.startLine;
  if (s <= 0 || s >= src.LineCount()) return std::max(s, 0);
  // A preprocessor line at or directly above the head stops the search, so the head itself is the
  // answer.
  if (BeginsWith(src.Line(s), "#") || BeginsWith(src.Line(s - 1), "#")) return s;
  std::int32_t p = s - 1;
  while (BeginsWith(src.Line(p), "//")) {
    if (p == 0) return 0;
    --p;
  }
  // Backwards from the end of P over blanks and empty lines.
  std::int32_t line = p;
  std::int32_t off = static_cast<std::int32_t>(src.Line(line).size()) - 1;
  for (;;) {
    std::string_view t = src.Line(line);
    while (off >= 0 && IsBlank(t[off])) --off;
    if (off >= 0) break;
    if (line == 0) return 0;
    --line;
    off = static_cast<std::int32_t>(src.Line(line).size()) - 1;
  }
  std::string_view t = src.Line(line);
  if (t[off] == '/' && off > 0 && t[off - 1] == '*') {
    // A block comment ends here: back to the nearest "/*" (or the start).
    std::int32_t l = line;
    std::string_view lt = t.substr(0, static_cast<std::size_t>(off - 1));
    while (lt.rfind("/*") == std::string_view::npos && l > 0) lt = src.Line(--l);
    p = l;
    if (writer) {
      if (writer->raw) writer->raw("{\\cf2 ");
      for (std::int32_t k = p; k < s; ++k)
        if (writer->paragraph) writer->paragraph(src.Line(k));
      if (writer->raw) writer->raw("}");
      p = s;
    }
  } else if (off == static_cast<std::int32_t>(t.size()) - 1) {
    p = line + 1;
  } else {
    p = line;
  }
  if (p < src.LineCount() && BeginsWith(src.Line(p), "}")) return p + 1;
  return p;
}

std::string FunctionHeadText(const LineSource& src, const FunctionEntry& f) {
  std::string head;
  for (std::int32_t i = f.startLine; i >= 0 && i < src.LineCount(); ++i) {
    std::string_view t = Trimmed(src.Line(i));
    if (!head.empty()) head += ' ';
    head += t;
    if (t.find(')') != std::string_view::npos || head.size() >= 200) break;
  }
  // The length is tested after a whole line has been added, so one long line can overshoot 200 and
  // is cut here.
  if (head.size() > 200) head.resize(200);
  return head;
}

std::vector<int> FunctionListOrder(const std::vector<FunctionEntry>& index, bool alphabetical) {
  std::vector<int> order(index.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = static_cast<int>(k);
  // Only positions are sorted, the entries stay where they are; the stable sort keeps equal names
  // in index order.
  if (alphabetical)
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return index[a].name < index[b].name; });
  return order;
}

void CollectCalls(const LineSource& src, std::vector<FunctionEntry>& index) {
  static const LanguageList languages;
  const LanguageDef* c = languages.C();
  for (auto& f : index) {
    if (!f.HasEnd()) continue;
    CTokenizer tok(src, f.bodyLine, f.endLine);
    bool inBody = false;
    CToken prev;
    std::string prevText;
    for (CToken t = tok.Next(); t.kind != CToken::End; t = tok.Next()) {
      // Tokens up to the first "{" belong to the head, where a name before "(" is not a call.
      if (!inBody) {
        inBody = t.kind == CToken::Punct && t.Ch() == '{';
        continue;
      }
      // The name must be the token just before the "(" and on the same line: "foo(x)" adds foo,
      // "if (x)" is refused as a keyword, and "(*p)(x)" adds nothing because ")" comes before the
      // second "(".
      if (t.kind == CToken::Punct && t.Ch() == '(' && prev.kind == CToken::Ident && prev.line == t.line &&
          !c->IsKeyword(prevText))
        f.calls.AddOnce(prevText);
      prev = t;
      if (t.kind == CToken::Ident) prevText.assign(t.text);
    }
  }
}

// Compares every pair of entries across the indexes by name alone, so functions sharing a name in
// different files all receive the caller. A function is skipped against itself by address, which
// keeps recursion out of its own list.
void LinkCallers(const std::vector<std::vector<FunctionEntry>*>& indexes) {
  for (auto* callee : indexes)
    for (auto& f : *callee)
      for (auto* caller : indexes)
        for (auto& g : *caller)
          if (&g != &f && g.calls.Contains(f.name)) f.calledBy.AddOnce(g.name);
}

}  // namespace vexal::analysis
