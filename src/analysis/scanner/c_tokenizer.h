// A C token reader over a line source, with the shared lexical rules: comments, strings and
// character constants are passed over, preprocessor lines come whole as one token. Used by the
// structure index and the call analysis.
#pragma once
#include <cstdint>
#include <string_view>

#include "editor/language/line_source.h"

namespace vexal::analysis {

struct CToken {
  enum Kind { End, Ident, Punct, String, Char, Directive } kind = End;
  std::string_view text;  // valid until the next call; a Directive's whole first line
  std::int32_t line = 0;  // 0-based
  std::int32_t offset = 0;
  char Ch() const { return text.empty() ? '\0' : text[0]; }
};

class CTokenizer {
 public:
  explicit CTokenizer(const LineSource& src, std::int32_t firstLine = 0, std::int32_t lastLine = -1);
  CToken Next();
  // Identifiers are not reported while this is set (only punctuation, strings and
  // directives): the fast way through text where only braces matter.
  bool punctOnly = false;

 private:
  const LineSource& src_;
  std::int32_t line_, last_;
  std::size_t off_ = 0;
  std::string_view text_;
  bool haveLine_ = false;
  bool inComment_ = false;
  bool inString_ = false;
};

}  // namespace vexal::analysis
