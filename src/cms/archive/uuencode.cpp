// Uuencoding of binary working files; see uuencode.h.
#include "cms/archive/uuencode.h"

#include <algorithm>
#include <string>

namespace vexal::cms {

namespace {

// Converts between bytes and uuencoded text and decides which working files count as binary. Three
// bytes become four characters of six bits each, and every data line starts with its byte count in
// the same alphabet. Zero is written as a backquote instead of a space; the mask in decoding maps
// both back to zero. UuDecode skips whatever stands before the begin line and relies on the count
// to drop padding.
char Encode6(unsigned v) { return v == 0 ? '`' : static_cast<char>(v + 32); }
unsigned Decode6(char c) { return static_cast<unsigned>(c - 32) & 0x3f; }

}  // namespace

bool IsBinaryWorkingFile(std::string_view name, std::string_view bytes) {
  size_t dot = name.find_last_of('.');
  size_t slash = name.find_last_of("/\\");
  // A dot before the last separator belongs to a folder: dir.obj/readme has no extension.
  if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) {
    std::string ext;
    for (char c : name.substr(dot + 1)) ext += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    for (const char* b : {"O", "OBJ", "RES", "ICO", "CUR", "BMP", "GIF", "LZH", "EXE", "COM"})
      if (ext == b) return true;
  }
  return bytes.find('\0') != std::string_view::npos;
}

std::string UuEncode(std::string_view bytes, std::string_view name) {
  std::string out = "\r\nbegin 0666 " + std::string(name) + "\r\n";
  for (size_t pos = 0; pos < bytes.size(); pos += 45) {
    size_t n = std::min<size_t>(45, bytes.size() - pos);
    out += Encode6(static_cast<unsigned>(n));
    // A short last group is padded with zero bytes. The three bytes of "Cat" become 16, 54, 5, 52,
    // written as 0V%T.
    for (size_t i = 0; i < n; i += 3) {
      unsigned b0 = static_cast<unsigned char>(bytes[pos + i]);
      unsigned b1 = i + 1 < n ? static_cast<unsigned char>(bytes[pos + i + 1]) : 0;
      unsigned b2 = i + 2 < n ? static_cast<unsigned char>(bytes[pos + i + 2]) : 0;
      out += Encode6(b0 >> 2);
      out += Encode6(((b0 << 4) | (b1 >> 4)) & 0x3f);
      out += Encode6(((b1 << 2) | (b2 >> 6)) & 0x3f);
      out += Encode6(b2 & 0x3f);
    }
    out += "\r\n";
  }
  out += "`\r\nend\r\n";
  return out;
}

bool UuDecode(std::string_view text, std::string& bytes, std::string& error) {
  bytes.clear();
  size_t pos = 0;
  auto nextLine = [&](std::string_view& line) {
    if (pos >= text.size()) return false;
    size_t lf = text.find('\n', pos);
    size_t end = lf == std::string_view::npos ? text.size() : lf + 1;
    line = text.substr(pos, end - pos);
    pos = end;
    return true;
  };
  std::string_view line;
  bool begun = false;
  while (nextLine(line))
    if (line.substr(0, 5) == "begin") {
      begun = true;
      break;
    }
  if (begun) {
    while (nextLine(line)) {
      // This test comes before the count is decoded, because the letter e would otherwise read as
      // a count of 5.
      if (line.substr(0, 5) == "end\r\n" || line.substr(0, 4) == "end\n") return true;
      std::string_view body = line;
      while (!body.empty() && (body.back() == '\n' || body.back() == '\r')) body.remove_suffix(1);
      if (body.empty()) continue;
      unsigned n = Decode6(body[0]);
      // A zero count already ends the data successfully, whether or not an end line follows.
      if (n == 0) return true;
      // Groups are rounded up: 45 bytes need 61 characters with the count, 4 bytes need 9. A
      // shorter line ends in the error below, with the earlier lines left in bytes.
      size_t need = 1 + (n + 2) / 3 * 4;
      if (body.size() < need) break;
      std::string chunk;
      for (size_t i = 1; i + 3 < need + 1 && chunk.size() < n; i += 4) {
        unsigned c0 = Decode6(body[i]), c1 = Decode6(body[i + 1]), c2 = Decode6(body[i + 2]), c3 = Decode6(body[i + 3]);
        chunk += static_cast<char>((c0 << 2) | (c1 >> 4));
        chunk += static_cast<char>(((c1 << 4) | (c2 >> 2)) & 0xff);
        chunk += static_cast<char>(((c2 << 6) | c3) & 0xff);
      }
      // Four bytes arrive as two groups, so six were decoded and the two of padding are cut.
      chunk.resize(n);
      bytes += chunk;
    }
  }
  error = "Incorrect CMS file: Unexpected EOF";
  return false;
}

}  // namespace vexal::cms
