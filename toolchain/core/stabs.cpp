// Reading the stabs entries of a linked program.
#include "toolchain/core/stabs.h"

#include <cctype>

#include "toolchain/core/bytes.h"

namespace vexal::toolchain {

std::vector<Stab> ReadStabs(std::string_view stab, std::string_view strings) {
  std::vector<Stab> out;
  ByteReader in(stab), str(strings);
  for (std::size_t at = 0; at + 12 <= stab.size(); at += 12) {
    Stab s;
    std::uint32_t strx = in.U32(at);
    s.type = in.U8(at + 4);
    s.desc = in.U16(at + 6);
    s.value = in.U32(at + 8);
    if (strx) s.text = str.CString(0, strings.size(), strx);
    out.push_back(std::move(s));
  }
  return out;
}

StabName SplitStabName(std::string_view text) {
  StabName n;
  // A "::" inside a name does not occur in C; the first colon ends the name.
  std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) {
    n.name = std::string(text);
    return n;
  }
  n.name = std::string(text.substr(0, colon));
  std::string_view rest = text.substr(colon + 1);
  if (!rest.empty() && std::isalpha(static_cast<unsigned char>(rest[0]))) {
    n.kind = rest[0];
    rest.remove_prefix(1);
  }
  n.type = std::string(rest);
  return n;
}

}  // namespace vexal::toolchain
