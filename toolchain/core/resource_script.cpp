// Parsing a preprocessed resource script and encoding each resource in its binary form.
#include "toolchain/core/resource_script.h"

#include <cctype>
#include <map>
#include <set>

#include "toolchain/core/bytes.h"
#include "toolchain/core/rc_tokens.h"

namespace vexal::toolchain {

namespace {

enum : std::uint16_t {
  kRtCursor = 1, kRtBitmap = 2, kRtIcon = 3, kRtMenu = 4, kRtDialog = 5, kRtString = 6,
  kRtAccelerator = 9, kRtGroupCursor = 12, kRtGroupIcon = 14
};
constexpr std::uint32_t kWsChild = 0x40000000, kWsVisible = 0x10000000, kWsTabStop = 0x00010000,
                        kWsGroup = 0x00020000, kWsBorder = 0x00800000, kWsPopup = 0x80000000,
                        kWsSysMenu = 0x00080000, kWsCaption = 0x00C00000, kDsSetFont = 0x40;

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Texts are taken byte for byte as the first 256 code points.
void Wide(ByteWriter& w, const std::string& s) {
  for (char c : s) w.U16(static_cast<unsigned char>(c));
  w.U16(0);
}

struct ParseError {
  std::string text;
  std::string file;
  int line = 0;
};

class Parser {
 public:
  Parser(std::vector<RcToken> tokens, const ResourceFileLoader& load) : t_(std::move(tokens)), load_(load) {}

  bool Run(std::vector<CompiledResource>& out, ParseError& error) {
    out_ = &out;
    while (!AtEnd()) {
      if (!Statement()) {
        error = error_;
        return false;
      }
    }
    FlushStrings();
    return true;
  }

 private:
  // ---- tokens ----
  const RcToken& Peek(std::size_t ahead = 0) const {
    return t_[std::min(pos_ + ahead, t_.size() - 1)];
  }
  bool AtEnd() const { return Peek().kind == RcToken::End; }
  const RcToken& Next() {
    const RcToken& t = Peek();
    if (pos_ < t_.size() - 1) ++pos_;
    return t;
  }
  bool IsName(const char* word, std::size_t ahead = 0) const {
    const RcToken& t = Peek(ahead);
    return t.kind == RcToken::Name && Upper(t.text) == word;
  }
  bool IsPunct(char c) const { return Peek().kind == RcToken::Punct && Peek().text[0] == c; }
  bool Fail(const std::string& text) {
    if (error_.text.empty()) {
      const RcToken& t = Peek();
      std::string near = t.kind == RcToken::End ? "the end of the file" : "'" + t.text + "'";
      error_ = {text + " near " + near, t.file, t.line};
    }
    return false;
  }
  void SkipComma() {
    if (IsPunct(',')) Next();
  }
  bool Begin() {
    if (IsName("BEGIN") || IsPunct('{')) {
      Next();
      return true;
    }
    return Fail("BEGIN expected");
  }
  bool IsEndWord() const { return IsName("END") || IsPunct('}'); }

  // ---- expressions ----
  bool Primary(long long& v) {
    const RcToken& t = Peek();
    if (t.kind == RcToken::Number) {
      v = Next().value;
      return true;
    }
    if (IsPunct('(')) {
      Next();
      if (!Expression(v)) return false;
      if (!IsPunct(')')) return Fail("')' expected");
      Next();
      return true;
    }
    if (IsPunct('-')) {
      Next();
      if (!Primary(v)) return false;
      v = -v;
      return true;
    }
    if (IsPunct('~')) {
      Next();
      if (!Primary(v)) return false;
      v = ~v;
      return true;
    }
    if (t.kind == RcToken::Name) return Fail("undefined name " + t.text);
    return Fail("number expected");
  }
  bool Expression(long long& v) {
    if (!Primary(v)) return false;
    while (Peek().kind == RcToken::Punct) {
      char op = Peek().text[0];
      if (op != '|' && op != '+' && op != '-' && op != '&' && op != '*' && op != '/') break;
      Next();
      long long rhs;
      if (!Primary(rhs)) return false;
      switch (op) {
        case '|': v |= rhs; break;
        case '+': v += rhs; break;
        case '-': v -= rhs; break;
        case '&': v &= rhs; break;
        case '*': v *= rhs; break;
        case '/':
          if (rhs == 0) return Fail("division by zero");
          v /= rhs;
          break;
      }
    }
    return true;
  }
  bool Number16(std::uint16_t& v) {
    long long x;
    if (!Expression(x)) return false;
    v = static_cast<std::uint16_t>(x);
    return true;
  }
  // A style: terms joined by '|', each may be "NOT term", applied to `value` in order.
  bool Style(std::uint32_t& value) {
    bool first = true;
    while (first || IsPunct('|')) {
      if (!first) Next();
      first = false;
      bool clear = false;
      if (IsName("NOT")) Next(), clear = true;
      long long term;
      if (!Primary(term)) return false;
      while (Peek().kind == RcToken::Punct && (Peek().text[0] == '+' || Peek().text[0] == '&')) {
        char op = Next().text[0];
        long long rhs;
        if (!Primary(rhs)) return false;
        term = op == '+' ? term + rhs : (term & rhs);
      }
      if (clear) value &= ~static_cast<std::uint32_t>(term);
      else value |= static_cast<std::uint32_t>(term);
    }
    return true;
  }

  bool IdOf(ResourceId& id) {
    const RcToken& t = Peek();
    if (t.kind == RcToken::Name || t.kind == RcToken::String) {
      id.isName = true;
      id.name = Upper(Next().text);
      return true;
    }
    long long v;
    if (!Expression(v)) return false;
    id.isName = false;
    id.ordinal = static_cast<std::uint16_t>(v);
    return true;
  }

  void SkipMemoryOptions() {
    static const std::set<std::string> kWords = {"MOVEABLE", "FIXED", "PURE", "IMPURE", "PRELOAD",
                                                 "LOADONCALL", "DISCARDABLE", "SHARED", "NONSHARED"};
    while (Peek().kind == RcToken::Name && kWords.count(Upper(Peek().text))) Next();
  }

  // ---- statements ----
  bool Statement() {
    const RcToken& t = Peek();
    if (t.kind == RcToken::Punct && t.text == ";") {
      Next();
      return true;
    }
    // Headers hold C declarations for the compiler; only their definitions matter here.
    if (IsHeader(t.file)) return SkipDeclaration();
    if (t.kind == RcToken::Name) {
      static const std::set<std::string> kC = {"typedef", "extern", "struct", "union", "enum", "static",
                                               "__extension__", "__declspec", "__inline", "inline"};
      if (kC.count(t.text)) return SkipDeclaration();
      std::string w = Upper(t.text);
      if (w == "LANGUAGE") {
        Next();
        return Language(language_);
      }
      if (w == "STRINGTABLE") {
        Next();
        return StringTable();
      }
    }
    ResourceId name;
    std::size_t at = pos_;
    if (!IdOf(name)) return false;
    if (Peek().kind != RcToken::Name) {
      pos_ = at;
      return Fail("resource type expected");
    }
    std::string type = Upper(Next().text);
    SkipMemoryOptions();
    if (type == "MENU") return Menu(name);
    if (type == "DIALOG") return Dialog(name, false);
    if (type == "DIALOGEX") return Dialog(name, true);
    if (type == "ACCELERATORS") return Accelerators(name);
    if (type == "ICON") return IconOrCursor(name, false);
    if (type == "CURSOR") return IconOrCursor(name, true);
    if (type == "BITMAP") return Bitmap(name);
    --pos_;
    return Fail("unsupported resource type " + Peek().text);
  }

  static bool IsHeader(const std::string& file) {
    std::size_t dot = file.rfind('.');
    return dot != std::string::npos && Upper(file.substr(dot)) == ".H";
  }

  bool SkipDeclaration() {
    int depth = 0;
    while (!AtEnd()) {
      const RcToken& t = Next();
      if (t.kind != RcToken::Punct) continue;
      if (t.text == "{" || t.text == "(") ++depth;
      if (t.text == "}" || t.text == ")") --depth;
      if (t.text == ";" && depth <= 0) return true;
    }
    return true;
  }

  bool Language(std::uint16_t& lang) {
    std::uint16_t primary, sub;
    if (!Number16(primary)) return false;
    SkipComma();
    if (!Number16(sub)) return false;
    lang = static_cast<std::uint16_t>((sub << 10) | primary);
    return true;
  }

  void Add(std::uint16_t type, ResourceId name, std::string data, std::uint16_t flags = 0x1030) {
    CompiledResource r;
    r.type.ordinal = type;
    r.name = std::move(name);
    r.language = language_;
    r.memoryFlags = flags;
    r.data = std::move(data);
    out_->push_back(std::move(r));
  }

  // STRINGTABLE: strings gather in blocks of sixteen, written at the end.
  bool StringTable() {
    SkipMemoryOptions();
    std::uint16_t lang = language_;
    while (IsName("LANGUAGE") || IsName("CHARACTERISTICS") || IsName("VERSION")) {
      bool isLanguage = IsName("LANGUAGE");
      Next();
      if (isLanguage) {
        if (!Language(lang)) return false;
      } else {
        long long ignored;
        if (!Expression(ignored)) return false;
      }
    }
    if (!Begin()) return false;
    while (!IsEndWord()) {
      if (AtEnd()) return Fail("END expected");
      std::uint16_t id;
      if (!Number16(id)) return false;
      SkipComma();
      if (Peek().kind != RcToken::String) return Fail("string expected");
      std::string text = Next().text;
      auto& block = strings_[{lang, static_cast<std::uint16_t>(id >> 4)}];
      if (block.count(id & 15)) return Fail("string " + std::to_string(id) + " defined twice");
      block[id & 15] = text;
    }
    Next();
    return true;
  }

  void FlushStrings() {
    for (const auto& [key, block] : strings_) {
      ByteWriter w;
      for (int i = 0; i < 16; ++i) {
        auto it = block.find(i);
        if (it == block.end()) {
          w.U16(0);
          continue;
        }
        w.U16(static_cast<std::uint32_t>(it->second.size()));
        for (char c : it->second) w.U16(static_cast<unsigned char>(c));
      }
      CompiledResource r;
      r.type.ordinal = kRtString;
      r.name.ordinal = static_cast<std::uint16_t>(key.second + 1);
      r.language = key.first;
      r.data = w.str();
      out_->push_back(std::move(r));
    }
    strings_.clear();
  }

  // ---- menus ----
  bool MenuItems(ByteWriter& w) {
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
        item.flags |= 0x10;
        ByteWriter sub;
        if (!MenuItems(sub)) return false;
        item.children = sub.str();
      }
      items.push_back(std::move(item));
    }
    Next();
    for (std::size_t i = 0; i < items.size(); ++i) {
      std::uint16_t flags = items[i].flags | (i + 1 == items.size() ? 0x80 : 0);
      w.U16(flags);
      if (!(flags & 0x10)) w.U16(items[i].id);
      Wide(w, items[i].text);
      w.Bytes(items[i].children);
    }
    return true;
  }

  bool MenuOptions(std::uint16_t& flags) {
    static const std::map<std::string, std::uint16_t> kOptions = {
        {"GRAYED", 0x01}, {"INACTIVE", 0x02}, {"CHECKED", 0x08}, {"MENUBARBREAK", 0x20},
        {"MENUBREAK", 0x40}, {"HELP", 0x4000}};
    for (;;) {
      SkipComma();
      if (Peek().kind != RcToken::Name) return true;
      auto it = kOptions.find(Upper(Peek().text));
      if (it == kOptions.end()) return true;
      flags |= it->second;
      Next();
    }
  }

  bool Menu(const ResourceId& name) {
    ByteWriter w;
    w.U16(0), w.U16(0);  // version, header size
    if (!MenuItems(w)) return false;
    Add(kRtMenu, name, w.str());
    return true;
  }

  // ---- dialogs ----
  struct Control {
    std::uint32_t style = 0, exStyle = 0, helpId = 0;
    std::int16_t x = 0, y = 0, cx = 0, cy = 0;
    std::uint32_t id = 0;
    ResourceId cls;    // ordinal: a predefined class atom
    ResourceId text;
  };

  bool Coordinates(Control& c, bool size = true) {
    std::uint16_t v[4] = {0, 0, 0, 0};
    for (int i = 0; i < (size ? 4 : 2); ++i) {
      SkipComma();
      if (!Number16(v[i])) return false;
    }
    c.x = static_cast<std::int16_t>(v[0]), c.y = static_cast<std::int16_t>(v[1]);
    c.cx = static_cast<std::int16_t>(v[2]), c.cy = static_cast<std::int16_t>(v[3]);
    return true;
  }

  bool OptionalStyles(Control& c, bool ex) {
    if (!IsPunct(',')) return true;
    Next();
    if (!Style(c.style)) return false;
    if (!IsPunct(',')) return true;
    Next();
    long long exStyle;
    if (!Expression(exStyle)) return false;
    c.exStyle = static_cast<std::uint32_t>(exStyle);
    if (ex && IsPunct(',')) {
      Next();
      long long help;
      if (!Expression(help)) return false;
      c.helpId = static_cast<std::uint32_t>(help);
    }
    return true;
  }

  bool ControlText(ResourceId& text) {
    if (Peek().kind == RcToken::String) {
      text.isName = true;
      text.name = Next().text;
      return true;
    }
    if (Peek().kind == RcToken::Name) {
      text.isName = true;
      text.name = Next().text;
      return true;
    }
    std::uint16_t ord;
    if (!Number16(ord)) return false;
    text.isName = false;
    text.ordinal = ord;
    return true;
  }

  bool ControlId(Control& c) {
    SkipComma();
    long long id;
    if (!Expression(id)) return false;
    c.id = static_cast<std::uint32_t>(id);
    return true;
  }

  bool ParseControl(Control& c, bool ex) {
    struct Kind {
      std::uint16_t atom;
      std::uint32_t style;
      bool hasText;
    };
    static const std::map<std::string, Kind> kKinds = {
        {"LTEXT", {0x82, 0x0 | kWsGroup, true}},          {"RTEXT", {0x82, 0x2 | kWsGroup, true}},
        {"CTEXT", {0x82, 0x1 | kWsGroup, true}},          {"PUSHBUTTON", {0x80, 0x0 | kWsTabStop, true}},
        {"DEFPUSHBUTTON", {0x80, 0x1 | kWsTabStop, true}}, {"CHECKBOX", {0x80, 0x2 | kWsTabStop, true}},
        {"AUTOCHECKBOX", {0x80, 0x3 | kWsTabStop, true}}, {"RADIOBUTTON", {0x80, 0x4, true}},
        {"STATE3", {0x80, 0x5 | kWsTabStop, true}},       {"AUTO3STATE", {0x80, 0x6 | kWsTabStop, true}},
        {"GROUPBOX", {0x80, 0x7, true}},                  {"AUTORADIOBUTTON", {0x80, 0x9, true}},
        {"PUSHBOX", {0x80, 0xA | kWsTabStop, true}},      {"EDITTEXT", {0x81, kWsBorder | kWsTabStop, false}},
        {"LISTBOX", {0x83, 0x1 | kWsBorder, false}},      {"SCROLLBAR", {0x84, 0x0, false}},
        {"COMBOBOX", {0x85, 0x1 | kWsTabStop, false}},    {"ICON", {0x82, 0x3, true}}};
    std::string word = Upper(Next().text);
    c.style = kWsChild | kWsVisible;
    if (word == "CONTROL") {
      if (!ControlText(c.text) || !ControlId(c)) return false;
      SkipComma();
      if (Peek().kind == RcToken::String || Peek().kind == RcToken::Name) {
        std::string cls = Upper(Next().text);
        static const std::map<std::string, std::uint16_t> kClasses = {
            {"BUTTON", 0x80}, {"EDIT", 0x81}, {"STATIC", 0x82}, {"LISTBOX", 0x83}, {"SCROLLBAR", 0x84},
            {"COMBOBOX", 0x85}};
        auto it = kClasses.find(cls);
        if (it != kClasses.end()) c.cls.ordinal = it->second;
        else c.cls.isName = true, c.cls.name = cls;
      } else {
        return Fail("control class expected");
      }
      SkipComma();
      if (!Style(c.style)) return false;
      if (!Coordinates(c)) return false;
      if (IsPunct(',')) {
        Next();
        long long exStyle;
        if (!Expression(exStyle)) return false;
        c.exStyle = static_cast<std::uint32_t>(exStyle);
      }
      return true;
    }
    auto kind = kKinds.find(word);
    if (kind == kKinds.end()) {
      --pos_;
      return Fail("unknown control " + Peek().text);
    }
    c.cls.ordinal = kind->second.atom;
    c.style |= kind->second.style;
    if (kind->second.hasText) {
      if (!ControlText(c.text)) return false;
    }
    if (!ControlId(c)) return false;
    if (word == "ICON") {
      if (!Coordinates(c, false)) return false;
      if (IsPunct(',')) {  // optional width and height
        Control size;
        if (!Coordinates(size, false)) return false;
        c.cx = size.x, c.cy = size.y;
      }
      return OptionalStyles(c, ex);
    }
    if (!Coordinates(c)) return false;
    return OptionalStyles(c, ex);
  }

  void WriteId(ByteWriter& w, const ResourceId& id, bool nameUpper = false) {
    if (!id.isName) {
      w.U16(0xFFFF), w.U16(id.ordinal);
      return;
    }
    Wide(w, nameUpper ? Upper(id.name) : id.name);
  }

  bool Dialog(const ResourceId& name, bool ex) {
    std::uint16_t rect[4];
    for (int i = 0; i < 4; ++i) {
      SkipComma();
      if (!Number16(rect[i])) return false;
    }
    std::uint32_t helpId = 0;
    if (ex && IsPunct(',')) {
      Next();
      long long h;
      if (!Expression(h)) return false;
      helpId = static_cast<std::uint32_t>(h);
    }
    std::uint32_t style = kWsPopup | kWsBorder | kWsSysMenu, exStyle = 0;
    std::string caption, fontName;
    std::uint16_t fontSize = 0, fontWeight = 0;
    std::uint8_t italic = 0, charset = 1;
    bool font = false;
    ResourceId menu, cls;
    bool hasMenu = false, hasClass = false;
    std::uint16_t lang = language_;
    for (;;) {
      if (IsName("STYLE")) {
        Next();
        std::uint32_t s = 0;
        if (!Style(s)) return false;
        style = s;
      } else if (IsName("EXSTYLE")) {
        Next();
        std::uint32_t s = 0;
        if (!Style(s)) return false;
        exStyle = s;
      } else if (IsName("CAPTION")) {
        Next();
        if (Peek().kind != RcToken::String) return Fail("caption text expected");
        caption = Next().text;
        style |= kWsCaption;
      } else if (IsName("FONT")) {
        Next();
        font = true;
        if (!Number16(fontSize)) return false;
        SkipComma();
        if (Peek().kind != RcToken::String) return Fail("font name expected");
        fontName = Next().text;
        if (IsPunct(',')) {
          Next();
          if (!Number16(fontWeight)) return false;
          if (IsPunct(',')) {
            Next();
            std::uint16_t v;
            if (!Number16(v)) return false;
            italic = static_cast<std::uint8_t>(v);
            if (IsPunct(',')) {
              Next();
              if (!Number16(v)) return false;
              charset = static_cast<std::uint8_t>(v);
            }
          }
        }
      } else if (IsName("MENU")) {
        Next();
        if (!IdOf(menu)) return false;
        hasMenu = true;
      } else if (IsName("CLASS")) {
        Next();
        if (!IdOf(cls)) return false;
        hasClass = true;
      } else if (IsName("LANGUAGE")) {
        Next();
        if (!Language(lang)) return false;
      } else if (IsName("CHARACTERISTICS") || IsName("VERSION")) {
        Next();
        long long ignored;
        if (!Expression(ignored)) return false;
      } else {
        break;
      }
    }
    if (font) style |= kDsSetFont;
    if (!Begin()) return false;
    std::vector<Control> controls;
    while (!IsEndWord()) {
      if (AtEnd()) return Fail("END expected");
      if (Peek().kind != RcToken::Name) return Fail("control expected");
      Control c;
      if (!ParseControl(c, ex)) return false;
      controls.push_back(std::move(c));
    }
    Next();

    ByteWriter w;
    if (ex) {
      w.U16(1), w.U16(0xFFFF), w.U32(helpId), w.U32(exStyle), w.U32(style);
    } else {
      w.U32(style), w.U32(exStyle);
    }
    w.U16(static_cast<std::uint32_t>(controls.size()));
    for (std::uint16_t v : rect) w.U16(v);
    if (hasMenu) WriteId(w, menu, true); else w.U16(0);
    if (hasClass) WriteId(w, cls, true); else w.U16(0);
    Wide(w, caption);
    if (style & kDsSetFont) {
      w.U16(fontSize);
      if (ex) w.U16(fontWeight), w.U8(italic), w.U8(charset);
      Wide(w, fontName);
    }
    for (const Control& c : controls) {
      w.AlignTo(4);
      if (ex) {
        w.U32(c.helpId), w.U32(c.exStyle), w.U32(c.style);
      } else {
        w.U32(c.style), w.U32(c.exStyle);
      }
      w.U16(static_cast<std::uint16_t>(c.x)), w.U16(static_cast<std::uint16_t>(c.y));
      w.U16(static_cast<std::uint16_t>(c.cx)), w.U16(static_cast<std::uint16_t>(c.cy));
      if (ex) w.U32(c.id); else w.U16(c.id);
      WriteId(w, c.cls, true);
      WriteId(w, c.text);
      w.U16(0);  // no creation data
    }
    std::uint16_t saved = language_;
    language_ = lang;
    Add(kRtDialog, name, w.str());
    language_ = saved;
    return true;
  }

  // ---- accelerators ----
  bool Accelerators(const ResourceId& name) {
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
      lastFlags = w.size();
      w.U16(flags), w.U16(key), w.U16(id), w.U16(0);
      any = true;
    }
    Next();
    if (any) w.Put16(lastFlags, static_cast<std::uint8_t>(w.str()[lastFlags]) | 0x80);
    Add(kRtAccelerator, name, w.str());
    return true;
  }

  // ---- images ----
  bool FileName(std::string& file) {
    if (Peek().kind != RcToken::String && Peek().kind != RcToken::Name) return Fail("file name expected");
    file = Next().text;
    return true;
  }

  bool Load(const std::string& file, std::string& bytes) {
    std::string why;
    if (load_(file, bytes, why)) return true;
    --pos_;
    return Fail(file + ": " + why);
  }

  bool IconOrCursor(const ResourceId& name, bool cursor) {
    std::string file, bytes;
    if (!FileName(file) || !Load(file, bytes)) return false;
    ByteReader in(bytes);
    std::uint16_t count = in.U16(4);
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
        group.U16(w ? w : 256), group.U16(2 * (h ? h : 256)), group.U16(planes), group.U16(bits);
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

  bool Bitmap(const ResourceId& name) {
    std::string file, bytes;
    if (!FileName(file) || !Load(file, bytes)) return false;
    if (bytes.size() < 14 + 12 || bytes.compare(0, 2, "BM") != 0) {
      --pos_;
      return Fail(file + ": not a bitmap file");
    }
    Add(kRtBitmap, name, bytes.substr(14));
    return true;
  }

  std::vector<RcToken> t_;
  std::size_t pos_ = 0;
  const ResourceFileLoader& load_;
  std::vector<CompiledResource>* out_ = nullptr;
  ParseError error_;
  std::uint16_t language_ = 0x409;
  std::map<std::pair<std::uint16_t, std::uint16_t>, std::map<int, std::string>> strings_;
  std::uint16_t imageIds_[2] = {0, 0};
};

}  // namespace

ResourceCompile CompileResourceScript(std::string_view preprocessed, const std::string& file,
                                      const ResourceFileLoader& load) {
  ResourceCompile r;
  RcLex lex = LexResourceScript(preprocessed, file);
  if (!lex.error.empty()) {
    r.error = lex.error, r.errorFile = lex.errorFile, r.errorLine = lex.errorLine;
    return r;
  }
  Parser p(std::move(lex.tokens), load);
  ParseError e;
  if (!p.Run(r.resources, e)) {
    r.resources.clear();
    r.error = e.text, r.errorFile = e.file, r.errorLine = e.line;
  }
  return r;
}

}  // namespace vexal::toolchain
