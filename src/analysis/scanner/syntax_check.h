// The C syntax check run before a C document is saved: one pass with the lexical rules, stopping
// at the first fault with a message naming the document and the line.
#pragma once
#include <optional>
#include <string>

#include "editor/language/line_source.h"

namespace vexal::analysis {

struct SyntaxFault {
  std::string message;   // ready for display
  std::int32_t line = 0;  // 1-based
};

// Nothing when the text passes; `name` is the document's name for the message.
std::optional<SyntaxFault> CheckCSyntax(const LineSource& src, const std::string& name);

}  // namespace vexal::analysis
