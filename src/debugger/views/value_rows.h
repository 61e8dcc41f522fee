// A value laid out as rows of names and values, for the value dialog: a structure or union
// member by member, an array element by element (a character array as one string row), a
// pointer by what it points at, a plain value as its address and its text, a register
// variable as its register and the rest of its text.
#pragma once
#include <string>
#include <vector>

#include "debugger/engine/evaluator.h"

namespace vexal::debugger {

inline constexpr std::size_t kMaxValueRows = 1000;

struct ValueRow {
  std::string name, value;
  bool aggregate = false;  // a member of aggregate type: its value is its address
};

struct ValueTable {
  bool ok = false;
  std::string error;       // the evaluator's text when !ok
  std::string caption;     // "structure %s %s", "union %s %s", or the expression
  std::vector<ValueRow> rows;
};

[[nodiscard]] ValueTable ExpandValue(EvalContext& c, const std::string& expression);

}  // namespace vexal::debugger
