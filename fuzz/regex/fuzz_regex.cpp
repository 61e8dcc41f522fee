// Fuzzes the regular-expression engine: the input's first line is compiled as a pattern and
// the rest matched against it. Compiling must succeed or give a message, matching must end.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "editor/regex/regex.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t nl = input.find('\n');
  std::string_view pattern = input.substr(0, nl);
  std::string_view text = nl == std::string_view::npos ? std::string_view() : input.substr(nl + 1);
  vexal::regex::Regex re;
  if (!re.Compile(pattern)) {
    if (re.Error().empty()) __builtin_trap();
    return 0;
  }
  vexal::regex::MatchResult m;
  if (re.Search(text, m)) {
    if (m.start[0] < 0 || m.end[0] < m.start[0] || static_cast<std::size_t>(m.end[0]) > text.size()) __builtin_trap();
  }
  return 0;
}
