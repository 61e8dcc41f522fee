// The .res layout: an empty first entry, then per resource a header (data size, header size,
// type, name, data version, memory flags, language, version, characteristics) and its data,
// each part aligned to four bytes.
#include "toolchain/core/bytes.h"
#include "toolchain/core/resource_script.h"

namespace vexal::toolchain {

namespace {

void Id(ByteWriter& w, const ResourceId& id) {
  if (!id.isName) {
    w.U16(0xFFFF), w.U16(id.ordinal);
    return;
  }
  for (char c : id.name) w.U16(static_cast<unsigned char>(c));
  w.U16(0);
}

void Entry(ByteWriter& out, const CompiledResource& r) {
  ByteWriter h;
  Id(h, r.type);
  Id(h, r.name);
  h.AlignTo(4);
  h.U32(0);  // data version
  h.U16(r.memoryFlags);
  h.U16(r.language);
  h.U32(0);  // version
  h.U32(0);  // characteristics
  out.U32(static_cast<std::uint32_t>(r.data.size()));
  out.U32(static_cast<std::uint32_t>(h.size() + 8));
  out.Bytes(h.str());
  out.Bytes(r.data);
  out.AlignTo(4);
}

}  // namespace

std::string WriteResFile(const std::vector<CompiledResource>& resources) {
  ByteWriter out;
  CompiledResource empty;
  empty.type.ordinal = 0;
  empty.name.ordinal = 0;
  empty.language = 0;
  empty.memoryFlags = 0;
  Entry(out, empty);
  for (const CompiledResource& r : resources) Entry(out, r);
  return out.str();
}

}  // namespace vexal::toolchain
