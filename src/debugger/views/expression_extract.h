// The access paths a piece of C source names, for the automatic values, the data tip and the
// value of the word at the caret: "p->next->x", "a[i+1]", each once, in the order they appear.
// Calls ("f(") and type tags are not values and are left out; a declaration "T x" gives x.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vexal::debugger {

inline constexpr std::size_t kMaxExtractTokens = 50;
inline constexpr std::size_t kMaxExtracted = 250;

// `isTypeTag` answers whether a name is the tag of a structure, union or array type: such a
// name starts an expression only when ";" follows it. May be empty.
[[nodiscard]] std::vector<std::string> ExtractExpressions(std::string_view text, std::size_t wanted,
                                                          const std::function<bool(std::string_view)>& isTypeTag = {});

}  // namespace vexal::debugger
