/*
 * Copies text out of a memory block up to its first zero or the given size, and picks the function
 * name out of a C prototype.
 */
#include "shell/core/shared_text.h"

#include <cctype>
#include <cstring>

namespace vexal {

std::string ReadSharedText(const char* block, std::size_t mappedBytes) {
  if (!block) return {};
  const void* zero = std::memchr(block, 0, mappedBytes);
  std::size_t n = zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - block) : mappedBytes;
  return std::string(block, n);
}

bool ParsePrototype(const std::string& text, PrototypeRequest& out) {
  std::string line = text.substr(0, text.find(';'));
  while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
  size_t paren = line.find('(');
  if (paren == std::string::npos) return false;
  size_t end = paren;
  while (end > 0 && std::isspace(static_cast<unsigned char>(line[end - 1]))) --end;
  // Walks back from the parenthesis over identifier characters: "int f (int a);" gives the name
  // "f" and the line "int f (int a)". With no identifier there, as in "(x)", the result is false
  // and `out` is untouched.
  size_t start = end;
  while (start > 0 && (std::isalnum(static_cast<unsigned char>(line[start - 1])) || line[start - 1] == '_')) --start;
  if (start == end) return false;
  out.name = line.substr(start, end - start);
  out.line = line;
  return true;
}

}  // namespace vexal
