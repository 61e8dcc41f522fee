// The tokens of a preprocessed resource script, each with the file and line it came from (the
// preprocessor's "# <line> "<file>"" markers are followed).
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace vexal::toolchain {

struct RcToken {
  enum Kind { Name, Number, String, Punct, End } kind = End;
  std::string text;          // the name, the punctuation, or the string's value (escapes done)
  long long value = 0;       // for numbers
  bool wide = false;         // L"..."
  std::string file;
  int line = 0;
};

struct RcLex {
  std::vector<RcToken> tokens;  // always ends with an End token
  std::string error;            // the first lexical error, with errorFile and errorLine
  std::string errorFile;
  int errorLine = 0;
};

RcLex LexResourceScript(std::string_view text, const std::string& file);

}  // namespace vexal::toolchain
