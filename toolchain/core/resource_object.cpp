// The resource directory: a root of types, under each type its names, under each name its
// languages, each leading to a data entry; named entries come before numbered ones, each group
// in ascending order. Layout in the section: directories, data entries, name strings, data.
#include "toolchain/core/resource_object.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "toolchain/core/bytes.h"

namespace vexal::toolchain {

namespace {

// Reads compiled resource files into a list and builds a COFF object from such a list. ReadResFile
// walks the entries in order, using ReadId for the type and name, and stops at the first damaged
// one with an error. BuildResourceObject sorts the resources into a tree of type, name and
// language, works out every offset from the tree's sizes, then writes the parts in exactly that
// order. The size pass and the writing pass must stay in step, because offsets are written before
// the things they point to.
bool ReadId(ByteReader& in, std::size_t& at, std::size_t end, ResourceId& id) {
  if (at + 2 > end) return false;
  if (in.U16(at) == 0xFFFF) {
    if (at + 4 > end) return false;
    id.isName = false;
    id.ordinal = in.U16(at + 2);
    at += 4;
    return true;
  }
  id.isName = true;
  id.name.clear();
  while (at + 2 <= end && in.U16(at) != 0) {
    id.name += static_cast<char>(in.U16(at) & 0xFF);
    at += 2;
  }
  if (at + 2 > end) return false;
  at += 2;
  return true;
}

// Orders ids as the directory needs them: names first (by text), then numbers.
struct IdLess {
  bool operator()(const ResourceId& a, const ResourceId& b) const {
    // When just one of the two is a name, it comes first. Ids of the same kind and value are
    // equivalent, so the maps below merge them.
    if (a.isName != b.isName) return a.isName;
    return a.isName ? a.name < b.name : a.ordinal < b.ordinal;
  }
};

}  // namespace

ResRead ReadResFile(std::string_view bytes) {
  ResRead r;
  ByteReader in(bytes);
  // The file must open with the 32-byte empty entry: data size 0, header size 0x20. The length 8
  // is given because the literal contains zeros and would otherwise end at the first.
  if (bytes.size() < 32 || bytes.substr(0, 8) != std::string_view("\0\0\0\0\x20\0\0\0", 8)) {
    r.error = "not a compiled resource file";
    return r;
  }
  std::size_t at = 0;
  // Fewer than 8 bytes left over can't hold another entry's sizes and end the walk without an
  // error.
  while (at + 8 <= bytes.size()) {
    std::uint32_t dataSize = in.U32(at), headerSize = in.U32(at + 4);
    std::size_t headerEnd = at + headerSize;
    // headerEnd is checked before it is subtracted, so the remaining size can't wrap below zero.
    if (headerSize < 16 || headerEnd > bytes.size() || dataSize > bytes.size() - headerEnd) {
      r.error = "damaged compiled resource file";
      return r;
    }
    CompiledResource res;
    std::size_t p = at + 8;
    if (!ReadId(in, p, headerEnd, res.type) || !ReadId(in, p, headerEnd, res.name)) {
      r.error = "damaged compiled resource file";
      return r;
    }
    // Ids vary in length, and the fixed fields start at the next multiple of four: 18 becomes 21 &
    // ~3 = 20.
    p = (p + 3) & ~std::size_t(3);
    if (p + 16 > headerEnd) {
      r.error = "damaged compiled resource file";
      return r;
    }
    // The first four bytes at p are the data version, which is not kept.
    res.memoryFlags = in.U16(p + 4);
    res.language = in.U16(p + 6);
    res.data = std::string(bytes.substr(headerEnd, dataSize));
    // Drops the empty marker entry, which holds no resource.
    bool empty = !res.type.isName && res.type.ordinal == 0 && dataSize == 0;
    if (!empty) r.resources.push_back(std::move(res));
    at = (headerEnd + dataSize + 3) & ~std::size_t(3);
  }
  return r;
}

std::string BuildResourceObject(const std::vector<CompiledResource>& resources) {
  using Languages = std::map<std::uint16_t, const CompiledResource*>;
  using Names = std::map<ResourceId, Languages, IdLess>;
  std::map<ResourceId, Names, IdLess> tree;
  // The tree points into `resources` and copies nothing. When type, name and language are all the
  // same, the later resource replaces the earlier one.
  for (const CompiledResource& r : resources) tree[r.type][r.name][r.language] = &r;

  // Sizes first, to place everything.
  std::size_t dirs = 16 + 8 * tree.size();
  std::size_t leaves = 0;
  for (const auto& [type, names] : tree) {
    dirs += 16 + 8 * names.size();
    for (const auto& [name, langs] : names) dirs += 16 + 8 * langs.size(), leaves += langs.size();
  }
  // Each language leaf has one data entry of 16 bytes.
  std::size_t entriesAt = dirs, stringsAt = entriesAt + 16 * leaves;
  std::map<std::string, std::uint32_t> strings;
  std::string stringBytes;
  // Gives a name's offset in the section and adds its text on first use, so that a name used twice
  // is stored once.
  auto stringOffset = [&](const std::string& name) {
    auto it = strings.find(name);
    if (it != strings.end()) return it->second;
    std::uint32_t off = static_cast<std::uint32_t>(stringsAt + stringBytes.size());
    ByteWriter w;
    // Directory strings start with their length in characters and have no terminating zero.
    w.U16(static_cast<std::uint32_t>(name.size()));
    for (char c : name) w.U16(static_cast<unsigned char>(c));
    stringBytes += w.str();
    strings[name] = off;
    return off;
  };
  // All the names must be collected here, since the place of the data depends on their total size.
  for (const auto& [type, names] : tree) {
    if (type.isName) stringOffset(type.name);
    for (const auto& [name, langs] : names)
      if (name.isName) stringOffset(name.name);
  }
  // Rounds up to a multiple of eight: 77 becomes 84 & ~7 = 80.
  std::size_t dataAt = (stringsAt + stringBytes.size() + 7) & ~std::size_t(7);

  ByteWriter sec, relocs;
  std::size_t next = 16 + 8 * tree.size();  // where the next directory goes
  std::size_t entry = entriesAt, data = dataAt;
  std::vector<std::pair<std::size_t, const CompiledResource*>> placed;
  // Writes the 16-byte directory header; its caller must follow with named + numbered entries of 8
  // bytes.
  auto directory = [&](std::size_t named, std::size_t numbered) {
    sec.U32(0), sec.U32(0), sec.U16(0), sec.U16(0);
    sec.U16(static_cast<std::uint32_t>(named)), sec.U16(static_cast<std::uint32_t>(numbered));
  };
  auto idField = [&](const ResourceId& id) {
    // The high bit marks the value as the offset of a string rather than a number.
    return id.isName ? 0x80000000u | strings[id.name] : id.ordinal;
  };
  auto counts = [](const auto& m) {
    std::size_t named = 0;
    for (const auto& [id, v] : m) named += id.isName;
    return std::pair<std::size_t, std::size_t>(named, m.size() - named);
  };
  // Root, then each type's directory followed by its names' directories.
  auto [rn, ri] = counts(tree);
  directory(rn, ri);
  // Fills in the root before the type directories exist, so `next` steps over each type's
  // directory and those of its names. With one resource the root takes 24 bytes, the type
  // directory is at 24, the name directory at 48 and the data entry at 72.
  for (const auto& [type, names] : tree) {
    sec.U32(idField(type)), sec.U32(0x80000000u | static_cast<std::uint32_t>(next));
    next += 16 + 8 * names.size();
    for (const auto& [name, langs] : names) next += 16 + 8 * langs.size();
  }
  for (const auto& [type, names] : tree) {
    auto [nn, ni] = counts(names);
    directory(nn, ni);
    // The header is already written, so the name directories begin after the 8-byte entries that
    // follow it.
    std::size_t nameDir = sec.size() + 8 * names.size();
    for (const auto& [name, langs] : names) {
      sec.U32(idField(name)), sec.U32(0x80000000u | static_cast<std::uint32_t>(nameDir));
      nameDir += 16 + 8 * langs.size();
    }
    for (const auto& [name, langs] : names) {
      directory(0, langs.size());
      for (const auto& [lang, res] : langs) {
        // Without the high bit the offset means a data entry, not another directory.
        sec.U32(lang), sec.U32(static_cast<std::uint32_t>(entry));
        placed.emplace_back(entry, res);
        entry += 16;
      }
    }
  }
  // `placed` is in the order in which the entries got their offsets, so writing it in sequence
  // puts each one where its directory points. The relocation takes sec.size() before the entry is
  // written, because the address to adjust is its first field.
  for (const auto& [at, res] : placed) {
    relocs.U32(static_cast<std::uint32_t>(sec.size())), relocs.U32(0), relocs.U16(7);  // address, symbol, DIR32NB
    sec.U32(static_cast<std::uint32_t>(data)), sec.U32(static_cast<std::uint32_t>(res->data.size()));
    sec.U32(0), sec.U32(0);
    // Must round just as the AlignTo(8) in the data loop does, or later entries would point to the
    // wrong bytes.
    data = (data + res->data.size() + 7) & ~std::size_t(7);
  }
  sec.Bytes(stringBytes);
  while (sec.size() < dataAt) sec.U8(0);
  for (const auto& [at, res] : placed) {
    sec.Bytes(res->data);
    sec.AlignTo(8);
  }

  ByteWriter obj;
  // The section's bytes start after the 20-byte file header and one 40-byte section header.
  std::uint32_t raw = 20 + 40;
  obj.U16(0x014C), obj.U16(1), obj.U32(0), obj.U32(0), obj.U32(0), obj.U16(0), obj.U16(0);
  // The length 8 keeps the zeros that pad the section name to its fixed width.
  obj.Bytes(std::string(".rsrc\0\0\0", 8));
  obj.U32(0), obj.U32(0), obj.U32(static_cast<std::uint32_t>(sec.size())), obj.U32(raw);
  // The relocations directly follow the section's bytes.
  obj.U32(raw + static_cast<std::uint32_t>(sec.size())), obj.U32(0);
  obj.U16(static_cast<std::uint32_t>(placed.size())), obj.U16(0), obj.U32(0x40000040);
  obj.Bytes(sec.str());
  obj.Bytes(relocs.str());
  return obj.str();
}

}  // namespace vexal::toolchain
