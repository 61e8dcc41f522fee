// The C tokens of a source text as the debugger reads it: blanks and comments skipped,
// numbers with their value, character and string literals, identifiers, keywords and the
// operators (two- and three-character forms taken whole). The end of the text is a token.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vexal::debugger {

enum class CTok { kEnd, kIdent, kKeyword, kNumber, kReal, kChar, kString, kPunct };

struct CToken {
  CTok kind = CTok::kEnd;
  std::string text;
  std::uint64_t number = 0;  // the value of an integer constant
};

[[nodiscard]] std::vector<CToken> CTokens(std::string_view text);
[[nodiscard]] bool IsCKeyword(std::string_view word);

}  // namespace vexal::debugger
