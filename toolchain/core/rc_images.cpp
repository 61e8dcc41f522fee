// Icons, cursors and bitmaps, read from the files their statements name.
#include "toolchain/core/rc_parser.h"

namespace vexal::toolchain::rc {

// Turns icon, cursor and bitmap statements into compiled resources. Each handler takes the file
// name token, fetches the bytes through load_, checks the header and hands the result to Add. An
// icon or cursor file yields one resource per image, then a group resource that refers to them by
// ids counted in imageIds_. When a file is bad, pos_ steps back one token first, so that Fail
// reports the file name and its line.
bool RcParser::FileName(std::string& file) {
  if (Peek().kind != RcToken::String && Peek().kind != RcToken::Name) return Fail("file name expected");
  file = Next().text;
  return true;
}

bool RcParser::Load(const std::string& file, std::string& bytes) {
  std::string why;
  if (load_(file, bytes, why)) return true;
  --pos_;
  return Fail(file + ": " + why);
}

bool RcParser::IconOrCursor(const ResourceId& name, bool cursor) {
  std::string file, bytes;
  if (!FileName(file) || !Load(file, bytes)) return false;
  ByteReader in(bytes);
  std::uint16_t count = in.U16(4);
  // The directory takes 6 bytes plus 16 per image, so 3 images need 54 bytes.
  if (bytes.size() < 6 || in.U16(0) != 0 || in.U16(2) != (cursor ? 2 : 1) || count == 0 ||
      !in.Has(6, 16ull * count)) {
    --pos_;
    return Fail(file + ": not " + std::string(cursor ? "a cursor" : "an icon") + " file");
  }
  ByteWriter group;
  group.U16(0), group.U16(cursor ? 2 : 1), group.U16(count);
  for (std::uint16_t i = 0; i < count; ++i) {
    std::size_t e = 6 + 16u * i;
    std::uint32_t size = in.U32(e + 8), offset = in.U32(e + 12);
    if (!in.Has(offset, size)) {
      --pos_;
      return Fail(file + ": image " + std::to_string(i + 1) + " lies beyond the end of the file");
    }
    std::string image = bytes.substr(offset, size);
    // Icons and cursors count separately, from 1, and the counts run on across statements so that
    // ids don't repeat.
    std::uint16_t id = ++imageIds_[cursor];
    std::uint16_t planes = in.U16(offset + 12), bits = in.U16(offset + 14);  // from its bitmap header
    if (cursor) {
      ByteWriter data;
      data.U16(in.U16(e + 4)), data.U16(in.U16(e + 6));  // hot spot
      data.Bytes(image);
      ResourceId imageId;
      imageId.ordinal = id;
      Add(kRtCursor, imageId, data.str(), 0x1010);
      std::uint8_t w = in.U8(e), h = in.U8(e + 1);
      // A size byte of 0 means 256. The height is doubled because the image holds a colour and a
      // mask bitmap: 32 by 32 is stored as 32 and 64.
      group.U16(w ? w : 256), group.U16(2 * (h ? h : 256)), group.U16(planes), group.U16(bits);
      // The 4 extra bytes are the hot spot put before the image.
      group.U32(size + 4), group.U16(id);
    } else {
      ResourceId imageId;
      imageId.ordinal = id;
      Add(kRtIcon, imageId, image, 0x1010);
      group.U8(in.U8(e)), group.U8(in.U8(e + 1)), group.U8(in.U8(e + 2)), group.U8(0);
      group.U16(in.U16(e + 4) ? in.U16(e + 4) : planes), group.U16(in.U16(e + 6) ? in.U16(e + 6) : bits);
      group.U32(size), group.U16(id);
    }
  }
  Add(cursor ? kRtGroupCursor : kRtGroupIcon, name, group.str());
  return true;
}

bool RcParser::Bitmap(const ResourceId& name) {
  std::string file, bytes;
  if (!FileName(file) || !Load(file, bytes)) return false;
  if (bytes.size() < 14 + 12 || bytes.compare(0, 2, "BM") != 0) {
    --pos_;
    return Fail(file + ": not a bitmap file");
  }
  // The 14-byte file header is left out of the resource.
  Add(kRtBitmap, name, bytes.substr(14));
  return true;
}

}  // namespace vexal::toolchain::rc
