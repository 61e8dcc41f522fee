// The text another process leaves in the shared block "vexal" before it sends one of the
// commands 3501 to 3503. The block is written by a stranger: read at most the mapped bytes
// and stop at the first zero, so a block without its terminator is still read safely.
#pragma once
#include <cstddef>
#include <string>

namespace vexal {

constexpr std::size_t kSharedBlockSize = 4096;
constexpr std::size_t kSharedBlockMapped = 1024;  // the part the program maps and reads

std::string ReadSharedText(const char* block, std::size_t mappedBytes);

// What command 3502 makes of a prototype: the function name (the identifier before the
// "("), and the line to append (the text before any ";", trailing blanks removed).
struct PrototypeRequest {
  std::string name;
  std::string line;
};
bool ParsePrototype(const std::string& text, PrototypeRequest& out);

}  // namespace vexal
