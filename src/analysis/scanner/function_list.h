// What the function list ("Function list", F12) and "Search a function..." show, apart from
// the dialogs themselves.
#pragma once
#include <string>
#include <vector>

#include "analysis/scanner/function_entry.h"
#include "editor/language/line_source.h"

namespace vexal::analysis {

struct FunctionList {
  std::string title;               // the document name in lower case
  std::string countText;           // "%d functions"
  std::vector<int> order;          // entry indexes in list order
  std::vector<std::string> names;  // in list order
  int selected = -1;               // position in the list: the function at the cursor, or the first
};

// Nothing to list: the status bar says so.
inline constexpr const char* kNoFunctionsText = "No functions defined in this file";
inline constexpr const char* kFunctionNotFoundText = "Function not found";

// The list for `index`; `dotLine` is the cursor's 0-based line.
FunctionList BuildFunctionList(const std::vector<FunctionEntry>& index, const std::string& documentName,
                               std::int32_t dotLine, bool alphabetical);

}  // namespace vexal::analysis
