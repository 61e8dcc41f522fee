/*
 * Walks a function's text with one cursor, made of the current line and a position in it, and adds
 * what it meets to the caller's FunctionMetrics. ScanCode takes lines through NextLine, and
 * ScanLine picks a handler by the character under the cursor. Literals and block comments call
 * NextLine themselves, so the cursor may be some lines further on when ScanLine returns. Brace
 * depth and the set of identifiers seen last as long as the scanner, across calls of ScanCode.
 */
#include "analysis/metrics/metrics_scanner.h"

#include <cctype>

#include "editor/language/language.h"

namespace vexal::analysis {
namespace {

// The cast matters: the <cctype> functions are undefined for negative values, which a plain char
// above 127 can be.
bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
bool IsWordChar(char c) { return IsLetter(c) || IsDigit(c) || c == '_'; }
bool IsHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// One-character operators and, where one exists, the two-character forms they begin.
struct OperatorForm {
  char first;
  int single;
  char second1;
  int double1;
  char second2 = 0;
  int double2 = -1;
};
// A first character may appear only once, because the search stops at the first match. `->` and
// the operators that start with `/` or `*` are absent since ScanLine deals with them before it
// reaches the table.
constexpr OperatorForm kForms[] = {
    {'+', kOpPlus, '=', kOpPlusAssign, '+', kOpIncrement},
    {'-', kOpMinus, '=', kOpMinusAssign, '-', kOpDecrement},
    {'|', kOpBitOr, '|', kOpLogicalOr, '=', kOpOrAssign},
    {'&', kOpBitAnd, '&', kOpLogicalAnd, '=', kOpAndAssign},
    {'%', kOpModulo, '=', kOpModuloAssign},
    {'<', kOpLess, '<', kOpShiftLeft, '=', kOpLessEqual},
    {'>', kOpGreater, '>', kOpShiftRight, '=', kOpGreaterEqual},
    {'=', kOpAssign, '=', kOpEqual},
    {'(', kOpOpenParen, 0, -1},
    {')', kOpCloseParen, 0, -1},
    {'[', kOpOpenBracket, 0, -1},
    {']', kOpCloseBracket, 0, -1},
    {'!', kOpNot, 0, -1},
    {'^', kOpXor, 0, -1},
    {'~', kOpComplement, 0, -1},
    {'?', kOpQuestion, 0, -1},
};

}  // namespace

MetricsScanner::MetricsScanner(const LineSource& src, const LanguageDef& lang, FunctionMetrics& out)
    : src_(src), lang_(lang), m_(out) {}

// Returns '\0' past the end of the line, so lookahead needs no bounds check.
char MetricsScanner::At(std::size_t offset) const {
  return pos_ + offset < text_.size() ? text_[pos_ + offset] : '\0';
}

void MetricsScanner::SkipBlanks() {
  while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
}

bool MetricsScanner::NextLine() {
  if (line_ >= last_) return false;
  text_ = src_.Line(++line_);
  pos_ = 0;
  m_.lines += 1;
  m_.characters += static_cast<std::int32_t>(text_.size());
  return true;
}

void MetricsScanner::CountComment(std::int32_t first, std::int32_t last) {
  for (std::int32_t l = std::max(first, 0); l < last && l < src_.LineCount(); ++l) {
    const auto length = static_cast<std::int32_t>(src_.Line(l).size());
    m_.lines += 1;
    m_.characters += length;
    m_.commentCharacters += length;
  }
}

void MetricsScanner::ScanCode(std::int32_t first, std::int32_t last) {
  // One before the first line, because NextLine increments before it reads.
  line_ = first - 1;
  last_ = std::min(last, src_.LineCount() - 1);
  while (NextLine()) {
    SkipBlanks();
    ScanLine();
  }
}

void MetricsScanner::ScanLine() {
  // Each branch moves the cursor forward by at least one character; a new one must do the same or
  // the loop will not end.
  while (pos_ < text_.size()) {
    const char c = text_[pos_];
    if (IsLetter(c) || c == '_') {
      Word();
    } else if (IsDigit(c)) {
      Number();
    } else if (c == '"' || c == '\'') {
      Literal(c);
    } else if (c == '/') {
      if (At(1) == '/') {
        // The two slashes are left out, so `// ab` adds 3. NextLine has already counted the line
        // in `characters`, so the comment weighs twice there.
        const auto length = static_cast<std::int32_t>(text_.size() - pos_ - 2);
        m_.commentCharacters += length;
        m_.characters += length;
        pos_ = text_.size();
      } else if (At(1) == '*') {
        BlockComment();
      } else {
        Operator(At(1) == '=' ? kOpDivideAssign : kOpDivide, At(1) == '=' ? 2 : 1);
      }
    } else if (c == '*') {
      Star();
    } else if (c == '-' && At(1) == '>') {
      Operator(kOpArrow, 2);
      Member();
    } else if (c == '.') {
      Operator(kOpDot, 1);
      Member();
    } else if (c == '#') {
      Operator(kOpPreprocessor, 1);
      Directive();
    } else if (c == ';') {
      m_.statements += 1;
      ++pos_;
    } else if (c == '{') {
      // The function's own braces count as depth 1, so a block nested directly in the body gives
      // 2.
      m_.maxDepth = std::max(m_.maxDepth, ++depth_);
      ++pos_;
    } else if (c == '}') {
      if (depth_ > 0) --depth_;
      ++pos_;
    } else {
      bool matched = false;
      for (const auto& form : kForms) {
        if (form.first != c) continue;
        const char next = At(1);
        // Two-character forms are tried first, so `a+++b` counts an increment and then a plus.
        if (form.second1 && next == form.second1)
          Operator(form.double1, 2);
        else if (form.second2 && next == form.second2)
          Operator(form.double2, 2);
        else
          Operator(form.single, 1);
        matched = true;
        break;
      }
      if (!matched) ++pos_;
    }
  }
}

void MetricsScanner::Operator(int slot, int width) {
  m_.operatorCounts[static_cast<std::size_t>(slot)] += 1;
  m_.totalOperators += 1;
  pos_ += static_cast<std::size_t>(width);
}

void MetricsScanner::Word() {
  const std::size_t start = pos_;
  while (pos_ < text_.size() && IsWordChar(text_[pos_])) ++pos_;
  const std::string_view word = text_.substr(start, pos_ - start);
  if (lang_.IsKeyword(word)) {
    // Keywords raise the total but have no slot, so totalOperators can exceed the sum of
    // operatorCounts.
    m_.totalOperators += 1;
    if (IsDecisionKeyword(word)) m_.decisions += 1;
    if (word == "goto") m_.gotos += 1;
    return;
  }
  m_.totalOperands += 1;
  m_.references += 1;
  if (seen_.emplace(word).second) {
    m_.identifiers.emplace_back(word);
    m_.distinctOperands += 1;
  }
}

void MetricsScanner::Number() {
  if (text_[pos_] == '0' && (At(1) == 'x' || At(1) == 'X')) {
    pos_ += 2;
    while (pos_ < text_.size() && IsHexDigit(text_[pos_])) ++pos_;
  } else {
    while (pos_ < text_.size() && (IsDigit(text_[pos_]) || text_[pos_] == '.')) ++pos_;
  }
  if (At(0) == 'l' || At(0) == 'L') ++pos_;
  // Numbers and literals enter the total only: `x = 5 + x` gives three operands, of which one is
  // distinct.
  m_.totalOperands += 1;
}

void MetricsScanner::Literal(char quote) {
  ++pos_;
  for (;;) {
    if (pos_ >= text_.size()) {
      // Only a line ending in a backslash continues the literal.
      if (text_.empty() || text_.back() != '\\' || !NextLine()) break;
      continue;
    }
    const char c = text_[pos_++];
    if (c == '\\') {
      // Steps over the escaped character, so `\"` does not end the literal. A backslash at the end
      // of the line has nothing to skip and leads to the continuation check above.
      if (pos_ < text_.size()) ++pos_;
    } else if (c == quote) {
      break;
    }
  }
  m_.totalOperands += 1;
}

void MetricsScanner::BlockComment() {
  pos_ += 2;
  std::int32_t length = 2;
  for (;;) {
    const std::size_t close = text_.find("*/", pos_);
    if (close != std::string_view::npos) {
      length += static_cast<std::int32_t>(close + 2 - pos_);
      pos_ = close + 2;
      break;
    }
    length += static_cast<std::int32_t>(text_.size() - pos_);
    if (!NextLine()) break;
  }
  m_.commentCharacters += length;
  m_.characters += length;
}

void MetricsScanner::Star() {
  if (At(1) == '=') {
    Operator(kOpMultiplyAssign, 2);
    return;
  }
  // Only what follows the star decides: `x * 2` is a multiplication, `*(p)` a dereference, and in
  // `**p` both stars are dereferences. A star at the end of the line counts as a multiplication.
  std::size_t k = pos_ + 1;
  while (k < text_.size() && (IsBlank(text_[k]) || text_[k] == '(')) ++k;
  const char next = k < text_.size() ? text_[k] : '\0';
  const bool dereference = next == '*' || IsLetter(next) || next == '_';  // an identifier follows
  Operator(dereference ? kOpDereference : kOpMultiply, 1);
}

// Passes over the name after `.` or `->` without counting it, so `p->next` adds one operand, `p`.
void MetricsScanner::Member() {
  SkipBlanks();
  while (pos_ < text_.size() && IsWordChar(text_[pos_])) ++pos_;
}

// Skips just the directive's name; the rest of the line is scanned as code, so `MAX` and `10` in
// `#define MAX 10` count as operands.
void MetricsScanner::Directive() {
  while (pos_ < text_.size() && std::islower(static_cast<unsigned char>(text_[pos_]))) ++pos_;
}

}  // namespace vexal::analysis
