// Filling the placeholders of a text; see text_format.h.
#include "base/text_format.h"

namespace vexal {
namespace {

// The length of the placeholder starting at pattern[at] ("%s", "%ld", ...); 0 when there is none.
std::size_t PlaceholderLength(std::string_view pattern, std::size_t at) {
  if (pattern[at] != '%' || at + 1 >= pattern.size()) return 0;
  const char kind = pattern[at + 1];
  if (kind == 's' || kind == 'd' || kind == 'u' || kind == 'i') return 2;
  if (kind == 'l' && at + 2 < pattern.size() && (pattern[at + 2] == 'd' || pattern[at + 2] == 'u')) return 3;
  return 0;
}

}  // namespace

std::string FormatText(std::string_view pattern, std::initializer_list<TextArgument> arguments) {
  std::string out;
  out.reserve(pattern.size());
  auto next = arguments.begin();
  for (std::size_t i = 0; i < pattern.size();) {
    const std::size_t length = next == arguments.end() ? 0 : PlaceholderLength(pattern, i);
    if (length == 0) {
      out += pattern[i++];
      continue;
    }
    out += next->text();
    ++next;
    i += length;
  }
  return out;
}

}  // namespace vexal
