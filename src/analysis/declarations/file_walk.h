// A walk through a C file and the files its #include lines name (each read once), counting
// braces and parentheses and knowing which lines belong to function heads; what is done with
// each word and each "#define" is the reader's own.
#pragma once
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "analysis/declarations/declarations.h"
#include "analysis/declarations/line_cursor.h"

namespace vexal::analysis {

struct WordPlace {
  const std::string* path = nullptr;
  int braces = 0, parens = 0;
  bool headLine = false;  // from a function's start line through its body line
};

class FileWalk {
 public:
  explicit FileWalk(const IncludeReader& includes) : includes_(includes) {}
  virtual ~FileWalk() = default;

  void Walk(const LineSource& src, const std::string& path, const std::vector<FunctionEntry>& functions);

 protected:
  // A word starts at the cursor; the reader takes it (and may read on).
  virtual void OnWord(LineCursor& cursor, const WordPlace& place) = 0;
  // "#define NAME" on a line of `path`.
  virtual void OnDefine(std::string_view /*name*/, const LineCursor& /*cursor*/, const std::string& /*path*/) {}

 private:
  void Directive(LineCursor& cursor, const std::string& path);

  const IncludeReader& includes_;
  std::unordered_set<std::string> read_;
};

}  // namespace vexal::analysis
