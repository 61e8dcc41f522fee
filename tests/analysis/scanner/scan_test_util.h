// Helpers for the scanner tests: the functions of a text as "name head end" lines.
#pragma once
#include <string>
#include <vector>

#include "analysis/scanner/function_entry.h"

namespace vexal::analysis::test {

inline std::vector<std::string> Summary(const FunctionScan& scan) {
  std::vector<std::string> out;
  for (const auto& f : scan.functions)
    out.push_back(f.name + " " + std::to_string(f.headLine) + " " + std::to_string(f.endLineNumber));
  return out;
}

}  // namespace vexal::analysis::test
