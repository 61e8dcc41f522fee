// The function list's contents.
#include "analysis/scanner/function_list.h"

#include <cctype>

#include "analysis/scanner/navigation.h"

namespace vexal::analysis {

// Turns a document's function index into display rows and a selection; `order` holds entry
// indexes, so the cursor's function is matched by entry, not row, and an empty index leaves
// `selected` at -1.
FunctionList BuildFunctionList(const std::vector<FunctionEntry>& index, const std::string& documentName,
                               std::int32_t dotLine, bool alphabetical) {
  FunctionList list;
  list.title = documentName;
  // Without the unsigned cast, a negative char would be undefined for tolower.
  for (char& c : list.title) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  list.countText = std::to_string(index.size()) + " functions";
  list.order = FunctionListOrder(index, alphabetical);
  const int at = FunctionAt(index, dotLine);
  for (std::size_t k = 0; k < list.order.size(); ++k) {
    list.names.push_back(index[list.order[k]].name);
    if (list.order[k] == at) list.selected = static_cast<int>(k);
  }
  if (list.selected < 0 && !list.order.empty()) list.selected = 0;
  return list;
}

}  // namespace vexal::analysis
