// Menus and accelerator tables of resource scripts.
#include "toolchain/core/rc_parser.h"

namespace vexal::toolchain::rc {

// Parses menu and accelerator statements and encodes them as binary tables. Menu writes a short
// header and leaves the items to MenuItems, which calls itself for each popup and embeds the
// nested bytes after the popup's text. Accelerators writes eight bytes per key. Both formats mark
// the last entry of a list with 0x80, which menus do by holding the items back and accelerators by
// patching the last flags afterwards.
bool RcParser::MenuItems(ByteWriter& w) {
  if (!Begin()) return false;
  // Items are written after the whole list is read, so that the last can carry the end flag.
  struct Item {
    std::uint16_t flags = 0, id = 0;
    std::string text;
    std::string children;  // a popup's items
  };
  std::vector<Item> items;
  while (!IsEndWord()) {
    if (AtEnd()) return Fail("END expected");
    Item item;
    bool popup = IsName("POPUP");
    if (!popup && !IsName("MENUITEM")) return Fail("MENUITEM or POPUP expected");
    Next();
    if (!popup && IsName("SEPARATOR")) {
      Next();
      // A separator is an item left at its defaults: zero flags, zero id and empty text.
      items.push_back(item);
      continue;
    }
    if (Peek().kind != RcToken::String) return Fail("menu text expected");
    item.text = Next().text;
    SkipComma();
    if (!popup) {
      if (!Number16(item.id)) return false;
    }
    if (!MenuOptions(item.flags)) return false;
    if (popup) {
      // This bit also tells the writing loop below to leave out the id, which popups don't have.
      item.flags |= 0x10;
      ByteWriter sub;
      if (!MenuItems(sub)) return false;
      item.children = sub.str();
    }
    items.push_back(std::move(item));
  }
  Next();
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Each nested list ends with its own 0x80. A checked last item gets 0x08 | 0x80 = 0x88.
    std::uint16_t flags = items[i].flags | (i + 1 == items.size() ? 0x80 : 0);
    w.U16(flags);
    if (!(flags & 0x10)) w.U16(items[i].id);
    Wide(w, items[i].text);
    w.Bytes(items[i].children);
  }
  return true;
}

bool RcParser::MenuOptions(std::uint16_t& flags) {
  static const std::map<std::string, std::uint16_t> kOptions = {
      {"GRAYED", 0x01}, {"INACTIVE", 0x02}, {"CHECKED", 0x08}, {"MENUBARBREAK", 0x20},
      {"MENUBREAK", 0x40}, {"HELP", 0x4000}};
  for (;;) {
    SkipComma();
    if (Peek().kind != RcToken::Name) return true;
    auto it = kOptions.find(Upper(Peek().text));
    // An unknown name is no error here: it is usually the next MENUITEM or the END, which the
    // caller checks.
    if (it == kOptions.end()) return true;
    flags |= it->second;
    Next();
  }
}

bool RcParser::Menu(const ResourceId& name) {
  ByteWriter w;
  w.U16(0), w.U16(0);  // version, header size
  if (!MenuItems(w)) return false;
  Add(kRtMenu, name, w.str());
  return true;
}

bool RcParser::Accelerators(const ResourceId& name) {
  if (!Begin()) return false;
  ByteWriter w;
  std::size_t lastFlags = 0;
  bool any = false;
  while (!IsEndWord()) {
    if (AtEnd()) return Fail("END expected");
    std::uint16_t key = 0, flags = 0, id = 0;
    bool fromString = false;
    if (Peek().kind == RcToken::String) {
      std::string k = Next().text;
      if (k.size() == 2 && k[0] == '^') {
        // Maps a letter to its control code: "^c" gives 'C' - '@' = 67 - 64 = 3.
        key = static_cast<std::uint16_t>(std::toupper(static_cast<unsigned char>(k[1])) - '@');
      } else if (k.size() == 1) {
        key = static_cast<unsigned char>(k[0]);
      } else {
        return Fail("a key is one character or ^ and a letter");
      }
      fromString = true;
    } else if (!Number16(key)) {
      return false;
    }
    SkipComma();
    if (!Number16(id)) return false;
    static const std::map<std::string, std::uint16_t> kFlags = {
        {"VIRTKEY", 0x01}, {"NOINVERT", 0x02}, {"SHIFT", 0x04}, {"CONTROL", 0x08}, {"ALT", 0x10}, {"ASCII", 0}};
    auto isFlag = [&] { return Peek().kind == RcToken::Name && kFlags.count(Upper(Peek().text)) > 0; };
    // Options may follow with or without commas, but a comma must be followed by a known option.
    while (IsPunct(',') || isFlag()) {
      SkipComma();
      if (Peek().kind != RcToken::Name) return Fail("accelerator option expected");
      auto it = kFlags.find(Upper(Peek().text));
      if (it == kFlags.end()) return Fail("unknown accelerator option " + Peek().text);
      flags |= it->second;
      Next();
    }
    // A letter given as text is a virtual key in upper case.
    if (fromString && (flags & 1) && key < 0x100)
      key = static_cast<std::uint16_t>(std::toupper(key));
    // Remembers where this entry's flags start, for the end mark set after the loop.
    lastFlags = w.size();
    w.U16(flags), w.U16(key), w.U16(id), w.U16(0);
    any = true;
  }
  Next();
  // The options add up to 0x1F at most, so the low byte holds all the flags and the high byte
  // stays zero. An empty table has no flags to patch, hence the test of `any`.
  if (any) w.Put16(lastFlags, static_cast<std::uint8_t>(w.str()[lastFlags]) | 0x80);
  Add(kRtAccelerator, name, w.str());
  return true;
}

}  // namespace vexal::toolchain::rc
