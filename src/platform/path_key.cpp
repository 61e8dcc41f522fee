// Path keys; see path_key.h.
#include "platform/path_key.h"

namespace vexal {

// Unifies case and separators before trimming, so ".\Src\a.c" and "src/A.C\" both become
// "SRC/A.C"; only the letters a to z are folded, and other bytes stay unchanged.
std::string PathKey(const std::string& path) {
  std::string out;
  for (char c : path) out += c == '\\' ? '/' : (c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c);
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  std::size_t start = 0;
  while (out.size() - start > 2 && out.compare(start, 2, "./") == 0) start += 2;
  out = out.substr(start);
  return out.empty() ? std::string(1, '.') : out;
}

}  // namespace vexal
