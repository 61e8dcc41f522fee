// The resource script parser, shared by the files that handle its statements:
// resource_script.cpp (tokens, expressions, statements, string tables), rc_menus.cpp (menus and
// accelerators), rc_dialogs.cpp (dialogs and their controls) and rc_images.cpp (icons, cursors,
// bitmaps). Only those files include it.
#pragma once
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "toolchain/core/bytes.h"
#include "toolchain/core/rc_tokens.h"
#include "toolchain/core/resource_script.h"

namespace vexal::toolchain::rc {

// Declares the parser that turns a token list into compiled resources, with the text helpers its
// statement handlers share. Run calls Statement until the End token; Statement picks a handler,
// which reads tokens through Peek and Next, builds bytes in a ByteWriter and passes them to Add.
// String tables instead collect in strings_ until FlushStrings runs at the end. The handlers share
// the position pos_, and a false result travels up to Run, which hands out error_.
enum : std::uint16_t {
  kRtCursor = 1, kRtBitmap = 2, kRtIcon = 3, kRtMenu = 4, kRtDialog = 5, kRtString = 6,
  kRtAccelerator = 9, kRtGroupCursor = 12, kRtGroupIcon = 14
};
// kWsCaption includes the kWsBorder bit, so a test for a caption must compare both of its bits,
// not just check for a nonzero result.
inline constexpr std::uint32_t kWsChild = 0x40000000, kWsVisible = 0x10000000, kWsTabStop = 0x00010000,
                               kWsGroup = 0x00020000, kWsBorder = 0x00800000, kWsPopup = 0x80000000,
                               kWsSysMenu = 0x00080000, kWsCaption = 0x00C00000, kDsSetFont = 0x40;

// The cast to unsigned char is needed because toupper is undefined for negative values, which
// bytes above 0x7F can be.
inline std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Scripts are written in the Windows ANSI code page (1252): its characters in UTF-16.
inline std::uint16_t AnsiToUtf16(char c) {
  static const std::uint16_t k80[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  unsigned char b = static_cast<unsigned char>(c);
  // Only 0x80 to 0x9F need the table: 0x80 gives 0x20AC, while 0xE9 stays 0x00E9.
  return b >= 0x80 && b < 0xA0 ? k80[b - 0x80] : b;
}

// Writes a zero-terminated UTF-16 string; an empty one is just the zero.
inline void Wide(ByteWriter& w, const std::string& s) {
  for (char c : s) w.U16(AnsiToUtf16(c));
  w.U16(0);
}

// An empty text means that no error has been recorded, which Fail relies on to keep the first one.
struct ParseError {
  std::string text;
  std::string file;
  int line = 0;
};

class RcParser {
 public:
  // The token list must not be empty, since Peek works with its last index. The loader is held by
  // reference and must outlive the parser.
  RcParser(std::vector<RcToken> tokens, const ResourceFileLoader& load) : t_(std::move(tokens)), load_(load) {}
  bool Run(std::vector<CompiledResource>& out, ParseError& error);

 private:
  struct Control {
    std::uint32_t style = 0, exStyle = 0, helpId = 0;
    std::int16_t x = 0, y = 0, cx = 0, cy = 0;
    std::uint32_t id = 0;
    ResourceId cls;    // ordinal: a predefined class atom
    ResourceId text;
  };

  const RcToken& Peek(std::size_t ahead = 0) const;
  const RcToken& Next();
  bool IsName(const char* word, std::size_t ahead = 0) const;
  bool Fail(const std::string& text);
  void SkipComma();
  bool Begin();
  bool Primary(long long& v);
  bool Expression(long long& v);
  bool Style(std::uint32_t& value);
  bool IdOf(ResourceId& id);
  void SkipMemoryOptions();
  bool Statement();
  static bool IsHeader(const std::string& file);
  bool SkipDeclaration();
  bool Language(std::uint16_t& lang);
  // Stamps the resource with language_. Single icon and cursor images pass 0x1010 in place of the
  // default flags.
  void Add(std::uint16_t type, ResourceId name, std::string data, std::uint16_t flags = 0x1030);
  bool StringTable();
  void FlushStrings();
  bool MenuItems(ByteWriter& w);
  bool MenuOptions(std::uint16_t& flags);
  bool Menu(const ResourceId& name);
  bool Coordinates(Control& c, bool size = true);
  bool OptionalStyles(Control& c, bool ex);
  bool ControlText(ResourceId& text);
  bool ControlId(Control& c);
  bool ParseControl(Control& c, bool ex);
  void WriteId(ByteWriter& w, const ResourceId& id, bool nameUpper = false);
  bool Dialog(const ResourceId& name, bool ex);
  bool Accelerators(const ResourceId& name);
  bool FileName(std::string& file);
  bool Load(const std::string& file, std::string& bytes);
  bool IconOrCursor(const ResourceId& name, bool cursor);
  bool Bitmap(const ResourceId& name);

  bool AtEnd() const { return Peek().kind == RcToken::End; }
  bool IsPunct(char c) const { return Peek().kind == RcToken::Punct && Peek().text[0] == c; }
  bool IsEndWord() const { return IsName("END") || IsPunct('}'); }
  // Keeps the low 16 bits, so -1 becomes 0xFFFF and 65537 becomes 1. On failure v is left as it
  // was.
  bool Number16(std::uint16_t& v) {
    long long x;
    if (!Expression(x)) return false;
    v = static_cast<std::uint16_t>(x);
    return true;
  }

  std::vector<RcToken> t_;
  // Index of the next unread token. Handlers may move it back before Fail to choose the token an
  // error names.
  std::size_t pos_ = 0;
  const ResourceFileLoader& load_;
  std::vector<CompiledResource>* out_ = nullptr;
  ParseError error_;
  // Used until a LANGUAGE statement changes it; 0x409 is (1 << 10) | 9.
  std::uint16_t language_ = 0x409;
  // Keyed by language and block number (id >> 4), then by the slot in the block (id & 15).
  std::map<std::pair<std::uint16_t, std::uint16_t>, std::map<int, std::string>> strings_;
  // The last id given out, indexed by the cursor flag: 0 for icons, 1 for cursors.
  std::uint16_t imageIds_[2] = {0, 0};
};

}  // namespace vexal::toolchain::rc
