// The pages of the debugger pane as lines of text: the locals of the current function (only
// the lines whose text changed are rewritten, the last of them selected), the automatic
// values of the lines around the current one with the values functions returned, and the
// debug log's tail.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "debugger/engine/evaluator.h"
#include "debugger/engine/step_engine.h"

namespace vexal::debugger {

inline constexpr std::size_t kAutoExpressions = 199;
inline constexpr std::size_t kAutoBreakLength = 40;
inline constexpr std::size_t kLogTailVisible = 4;

// The locals' lines: "%s = <evaluation failed>" for a failure, line feeds as blanks; none
// while the instruction pointer is still in the prologue.
[[nodiscard]] std::vector<std::string> LocalLines(EvalContext& c);

// What the locals list has to do to show new lines.
struct PageChange {
  bool clear = false;                                  // empty the list first, then add `lines`
  std::vector<std::pair<int, std::string>> replace;    // (index, text); index == size: append
  int select = -1;
};

class LocalsPage {
 public:
  // `function` identifies the current function (null: none); another function clears the list.
  [[nodiscard]] PageChange Update(const void* function, std::vector<std::string> lines);
  [[nodiscard]] const std::vector<std::string>& Lines() const { return lines_; }
  void Forget() { lines_.clear(), function_ = nullptr; }

 private:
  const void* function_ = nullptr;
  std::vector<std::string> lines_;
};

// The line numbers whose source makes the automatic values: the line entry before the current
// one, the current one and the next two of the function.
[[nodiscard]] std::vector<std::uint32_t> AutoLineNumbers(dbginfo::DebugInfo& info, dbginfo::DbgFunction& f,
                                                         std::uint32_t currentLine);

// The automatic-values page: every access path of the source text evaluated to its result
// line (long results broken at their line feeds), then "%s() returns %d (0x%x)" per recorded
// return value.
[[nodiscard]] std::vector<std::string> AutoValueLines(EvalContext& c, const std::string& sourceText,
                                                      const std::vector<ReturnValue>& returns);

// A result line as list lines: longer than 40 characters it is broken at its line feeds into
// continuation lines indented with five blanks; shorter, its line feeds become blanks.
[[nodiscard]] std::vector<std::string> BreakResultLine(const std::string& line);

}  // namespace vexal::debugger
