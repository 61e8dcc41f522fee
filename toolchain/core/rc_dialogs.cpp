// Dialog templates (DIALOG and DIALOGEX) and their controls.
#include "toolchain/core/rc_parser.h"

namespace vexal::toolchain::rc {

// Reads a dialog's statements from the token stream and writes the binary template that Windows
// loads. Parsing is finished before writing starts, because the header holds the number of
// controls and the final style, so the controls wait in a list. A false result from a reading step
// is passed straight up, and the resource is then not added. The plain and extended forms share
// the parsing but differ in field order, in the width of control ids and in the help and font
// fields.
bool RcParser::Coordinates(Control& c, bool size) {
  std::uint16_t v[4] = {0, 0, 0, 0};
  for (int i = 0; i < (size ? 4 : 2); ++i) {
    SkipComma();
    if (!Number16(v[i])) return false;
  }
  // The values are read as unsigned and reinterpreted as signed, so 0xFFFF becomes -1. When no
  // size is requested, cx and cy get the zeros v started with.
  c.x = static_cast<std::int16_t>(v[0]), c.y = static_cast<std::int16_t>(v[1]);
  c.cx = static_cast<std::int16_t>(v[2]), c.cy = static_cast<std::int16_t>(v[3]);
  return true;
}

// The optional parts are positional: style, extended style, then a help id for the extended form
// only. Reading ends successfully at the first missing comma. The style passed in already holds
// the bits of the control's keyword.
bool RcParser::OptionalStyles(Control& c, bool ex) {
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

// A quoted string and a bare word are both stored as a name, while a number becomes an ordinal,
// which is how a control can refer to a resource such as an icon by number.
bool RcParser::ControlText(ResourceId& text) {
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

bool RcParser::ControlId(Control& c) {
  SkipComma();
  long long id;
  if (!Expression(id)) return false;
  c.id = static_cast<std::uint32_t>(id);
  return true;
}

bool RcParser::ParseControl(Control& c, bool ex) {
  struct Kind {
    std::uint16_t atom;
    std::uint32_t style;
    // False when the statement has no text before the id, as with EDITTEXT; reading one there
    // would consume the id as the text.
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
    // CONTROL has its own order: text, id, class, style, then position. The style is required
    // here, whereas the other keywords take it optionally after the position.
    if (!ControlText(c.text) || !ControlId(c)) return false;
    SkipComma();
    if (Peek().kind == RcToken::String || Peek().kind == RcToken::Name) {
      std::string cls = Upper(Next().text);
      static const std::map<std::string, std::uint16_t> kClasses = {
          {"BUTTON", 0x80}, {"EDIT", 0x81}, {"STATIC", 0x82}, {"LISTBOX", 0x83}, {"SCROLLBAR", 0x84},
          {"COMBOBOX", 0x85}};
      auto it = kClasses.find(cls);
      // A predefined class is stored by its atom, so "button" becomes 0x80; another class keeps
      // its name in upper case.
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
    // The word has already been consumed, so the position goes back by one to let the message name
    // it.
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
      // A spare control receives the pair: Coordinates puts the two numbers in its x and y, which
      // are then used as width and height.
      Control size;
      if (!Coordinates(size, false)) return false;
      c.cx = size.x, c.cy = size.y;
    }
    return OptionalStyles(c, ex);
  }
  if (!Coordinates(c)) return false;
  return OptionalStyles(c, ex);
}

// The marker 0xFFFF tells an ordinal from text, so the button class is written as 0xFFFF, 0x0080.
void RcParser::WriteId(ByteWriter& w, const ResourceId& id, bool nameUpper) {
  if (!id.isName) {
    w.U16(0xFFFF), w.U16(id.ordinal);
    return;
  }
  Wide(w, nameUpper ? Upper(id.name) : id.name);
}

bool RcParser::Dialog(const ResourceId& name, bool ex) {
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
  // These defaults apply until a STYLE statement, which starts from 0 and replaces them as a
  // whole.
  std::uint32_t style = kWsPopup | kWsBorder | kWsSysMenu, exStyle = 0;
  std::string caption, fontName;
  std::uint16_t fontSize = 0, fontWeight = 0;
  std::uint8_t italic = 0, charset = 1;
  bool font = false;
  ResourceId menu, cls;
  bool hasMenu = false, hasClass = false;
  // Starts as the current language; a LANGUAGE statement among the dialog's options changes only
  // this copy.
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
  // The style bit announces the font fields in the template, so it must be set before the header
  // is written.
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
    // The extended form opens with version 1 and the marker 0xFFFF, which tell it from a plain
    // template, and puts the extended style before the style.
    w.U16(1), w.U16(0xFFFF), w.U32(helpId), w.U32(exStyle), w.U32(style);
  } else {
    w.U32(style), w.U32(exStyle);
  }
  w.U16(static_cast<std::uint32_t>(controls.size()));
  for (std::uint16_t v : rect) w.U16(v);
  // A single zero word stands for no menu, and likewise below for the default window class.
  if (hasMenu) WriteId(w, menu, true); else w.U16(0);
  if (hasClass) WriteId(w, cls, true); else w.U16(0);
  Wide(w, caption);
  // Tests the style bit rather than font, because whoever reads the template goes by that bit; the
  // fields must be there whenever it is set.
  if (style & kDsSetFont) {
    w.U16(fontSize);
    if (ex) w.U16(fontWeight), w.U8(italic), w.U8(charset);
    Wide(w, fontName);
  }
  for (const Control& c : controls) {
    // Each control must start on a 4-byte boundary. Aligning before it, not after, leaves no
    // padding behind the last one.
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
  // The dialog's language is in force only during Add and is then restored, so it does not carry
  // over to later resources.
  language_ = lang;
  Add(kRtDialog, name, w.str());
  language_ = saved;
  return true;
}

}  // namespace vexal::toolchain::rc
