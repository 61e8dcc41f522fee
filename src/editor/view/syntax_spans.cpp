// The syntax painter's rules; see syntax_spans.h.
#include "editor/view/syntax_spans.h"

#include <algorithm>
#include <array>
#include <string>

#include "editor/language/language.h"

namespace vexal {

namespace {

// Cuts a row's display text into ink spans. ColourRow walks the comment ranges in order and gives
// the text between them to a SegmentColourer, whose Colour method settles what depends on the
// segment's start (a Fortran continuation, a directive) before Scan reads the rest from left to
// right. Every piece goes out through Add, in order and without gaps.
constexpr std::uint32_t kMinKeyword = 2, kMaxKeyword = 14;

bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsIdent(char c) { return IsAlpha(c) || IsDigit(c) || c == '_'; }

// Drops empty pieces, so callers need not test for them, and lengthens the last span when the new
// piece touches it in the same ink.
void Add(std::vector<InkSpan>& out, std::uint32_t begin, std::uint32_t end, Ink ink) {
  if (begin >= end) return;
  if (!out.empty() && out.back().ink == ink && out.back().end == begin) {
    out.back().end = end;
    return;
  }
  out.push_back({begin, end, ink});
}

class SegmentColourer {
 public:
  SegmentColourer(std::string_view row, const LanguageDef& lang, std::vector<InkSpan>& out)
      : row_(row), lang_(lang), out_(out), fortran_(lang.name.rfind("Fo", 0) == 0) {
    for (char c : lang.stringChars) quote_[static_cast<unsigned char>(c)] = true;
    if (lang.stringChars.empty()) quote_['"'] = quote_['\''] = true;
  }

  void Colour(std::uint32_t begin, std::uint32_t end) {
    std::uint32_t i = begin;
    while (i < end && row_[i] == ' ') ++i;
    Add(out_, begin, i, Ink::Text);
    if (i >= end) return;
    // After exactly five blanks the next character is inked alone as the continuation mark, and
    // scanning goes on behind it.
    if (fortran_ && i - begin == 5) {
      Add(out_, i, i + 1, Ink::Continuation);
      ++i;
    } else if (!fortran_ && row_[i] == '#') {
      Directive(i, end);
      return;
    }
    Scan(i, end);
  }

 private:
  void Directive(std::uint32_t hash, std::uint32_t end) {
    std::uint32_t j = hash + 1;
    while (j < end && row_[j] == ' ') ++j;
    std::uint32_t k = j;
    while (k < end && IsAlpha(row_[k])) ++k;
    // The hash, any blanks after it and a known word form one keyword span. The rest of the
    // segment stays plain, so nothing in it is taken for a string or keyword.
    if (k - j >= 2 && IsPreprocessorDirective(row_.substr(j, k - j))) {
      Add(out_, hash, k, Ink::Keyword);
      Add(out_, k, end, Ink::Text);
    } else {
      Add(out_, hash, end, Ink::Text);
    }
  }

  bool WordChar(char c) const { return lang_.keywordChars[static_cast<unsigned char>(c)] != 0; }

  void Scan(std::uint32_t i, std::uint32_t end) {
    while (i < end) {
      const char c = row_[i];
      // Tells a sign from an operator: in "a+1" the plus follows an identifier character and is
      // plain text, while in "(+1" it starts the number.
      const bool afterIdent = i > 0 && IsIdent(row_[i - 1]);
      if (quote_[static_cast<unsigned char>(c)]) {
        std::uint32_t q = i + 1;
        while (q < end && row_[q] != c) q += row_[q] == '\\' ? 2 : 1;
        // An escape skips two characters and may step past the end, as may an unclosed string, so
        // the end is capped at the segment.
        q = std::min(q + 1, end);
        Add(out_, i, q, Ink::String);
        i = q;
      } else if (!afterIdent && !fortran_ && StartsNumber(i, end)) {
        std::uint32_t q = i + 1;
        while (q < end && (IsIdent(row_[q]) || row_[q] == '.')) ++q;
        Add(out_, i, q, Ink::Number);
        i = q;
      } else if (!afterIdent && WordChar(c) && !IsDigit(c)) {
        std::uint32_t q = i + 1;
        while (q < end && WordChar(row_[q])) ++q;
        const std::uint32_t length = q - i;
        const bool bounded = q == end || !IsIdent(row_[q]);
        // The length limits count only when more text follows; a word that reaches the segment's
        // end is looked up at any length.
        const bool keyword = ((length >= kMinKeyword && length <= kMaxKeyword && bounded) || q == end) &&
                             lang_.IsKeyword(row_.substr(i, length));
        if (!keyword)
          while (q < end && IsIdent(row_[q])) ++q;  // the rest of the identifier is plain text
        Add(out_, i, q, keyword ? Ink::Keyword : Ink::Text);
        i = q;
      } else {
        std::uint32_t q = i + 1;
        // Takes a whole identifier run at once, so in Fortran the "do" of "10do" is not found as a
        // keyword.
        if (IsIdent(c))
          while (q < end && IsIdent(row_[q])) ++q;
        Add(out_, i, q, Ink::Text);
        i = q;
      }
    }
  }

  bool StartsNumber(std::uint32_t i, std::uint32_t end) const {
    const char c = row_[i];
    if (IsDigit(c)) return true;
    const char next = i + 1 < end ? row_[i + 1] : ' ';
    if (c == '.') return IsDigit(next);
    // A sign needs a digit next, or a dot and then a digit, so "-5" and "-.5" are numbers and "-x"
    // is not.
    if (c == '+' || c == '-') return IsDigit(next) || (next == '.' && i + 2 < end && IsDigit(row_[i + 2]));
    return false;
  }

  std::string_view row_;
  const LanguageDef& lang_;
  std::vector<InkSpan>& out_;
  bool fortran_;
  std::array<bool, 256> quote_{};
};

}  // namespace

bool IsPreprocessorDirective(std::string_view word) {
  static const std::array<std::string_view, 13> kDirectives = {"assert", "define", "elif",   "else", "endif",
                                                               "if",     "ifdef",  "ifndef", "include", "line",
                                                               "pragma", "undef",  "error"};
  return std::find(kDirectives.begin(), kDirectives.end(), word) != kDirectives.end();
}

void ColourRow(std::string_view columns, const LanguageDef* language, const std::vector<ColumnRange>& comments,
               std::vector<InkSpan>& out) {
  out.clear();
  const auto width = static_cast<std::uint32_t>(columns.size());
  const bool plain = !language || !language->keywords;
  std::uint32_t at = 0;
  auto segment = [&](std::uint32_t begin, std::uint32_t end) {
    if (begin >= end) return;
    if (plain) {
      Add(out, begin, end, Ink::Text);
      return;
    }
    SegmentColourer(columns, *language, out).Colour(begin, end);
  };
  for (const ColumnRange& c : comments) {
    // Clamping between the columns already covered and the width keeps the spans in order: in a
    // row of 20 columns, a comment range of 15 to 80 becomes 15 to 20.
    const std::uint32_t b = std::clamp(c.begin, at, width), e = std::clamp(c.end, at, width);
    segment(at, b);
    Add(out, b, e, Ink::Comment);
    at = std::max(at, e);
  }
  segment(at, width);
}

}  // namespace vexal
