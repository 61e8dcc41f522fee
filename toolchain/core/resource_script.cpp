// Parsing a preprocessed resource script: tokens, expressions, the statements and string
// tables; the other statements are in rc_menus.cpp, rc_dialogs.cpp and rc_images.cpp.
#include "toolchain/core/rc_parser.h"

namespace vexal::toolchain {

namespace rc {

// Runs the parser over the tokens of a script and returns the compiled resources or the first
// error. CompileResourceScript lexes the text and calls Run, which repeats Statement until the End
// token; each statement is dispatched by its first word or by the type after its name. Expressions
// are evaluated while they are read, with no syntax tree. Strings are the exception to immediate
// output: they gather in strings_ across the whole script, and FlushStrings turns them into
// resources after the last statement.
bool RcParser::Run(std::vector<CompiledResource>& out, ParseError& error) {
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

// Looking past the end gives the last token, the End token, so callers can look ahead without
// checking bounds.
const RcToken& RcParser::Peek(std::size_t ahead) const {
  return t_[std::min(pos_ + ahead, t_.size() - 1)];
}

const RcToken& RcParser::Next() {
  const RcToken& t = Peek();
  // The position stays on the last token, so reading on at the end keeps returning it. The
  // returned reference stays valid because t_ does not change during parsing.
  if (pos_ < t_.size() - 1) ++pos_;
  return t;
}

bool RcParser::IsName(const char* word, std::size_t ahead) const {
  const RcToken& t = Peek(ahead);
  return t.kind == RcToken::Name && Upper(t.text) == word;
}

bool RcParser::Fail(const std::string& text) {
  // Only the first failure is kept: callers further up may fail again, but the earliest message is
  // nearest to the cause.
  if (error_.text.empty()) {
    const RcToken& t = Peek();
    std::string near = t.kind == RcToken::End ? "the end of the file" : "'" + t.text + "'";
    error_ = {text + " near " + near, t.file, t.line};
  }
  return false;
}

// Makes the comma optional: when there is none, nothing is read.
void RcParser::SkipComma() {
  if (IsPunct(',')) Next();
}

bool RcParser::Begin() {
  if (IsName("BEGIN") || IsPunct('{')) {
    Next();
    return true;
  }
  return Fail("BEGIN expected");
}

bool RcParser::Primary(long long& v) {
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
    // A sign applies to the next primary only, so -2+3 is 1, and signs can be stacked, as in -~5.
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
  // The preprocessor has already replaced the defined names, so one that remains here has no
  // value.
  if (t.kind == RcToken::Name) return Fail("undefined name " + t.text);
  return Fail("number expected");
}

// Works strictly from left to right with no precedence: 2+3*4 is 20, and parentheses are needed
// for 14.
bool RcParser::Expression(long long& v) {
  if (!Primary(v)) return false;
  while (Peek().kind == RcToken::Punct) {
    char op = Peek().text[0];
    // Other punctuation, such as a comma or a closing brace, ends the expression and is left for
    // the caller.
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

// A style: terms joined by '|', each may be "NOT term", applied to `value` in order.
bool RcParser::Style(std::uint32_t& value) {
  bool first = true;
  while (first || IsPunct('|')) {
    if (!first) Next();
    first = false;
    bool clear = false;
    // NOT covers the whole term up to the next '|'. With value 0x50000000, NOT 0x10000000 leaves
    // 0x40000000, so the bits the caller put in value beforehand act as defaults that a script can
    // remove.
    if (IsName("NOT")) Next(), clear = true;
    long long term;
    if (!Primary(term)) return false;
    // '+' and '&' are worked out inside the term, before it is set or cleared in value.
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

bool RcParser::IdOf(ResourceId& id) {
  const RcToken& t = Peek();
  if (t.kind == RcToken::Name || t.kind == RcToken::String) {
    id.isName = true;
    // Names are stored in upper case, so that different spellings in a script give the same
    // resource; a quoted name is treated alike.
    id.name = Upper(Next().text);
    return true;
  }
  long long v;
  if (!Expression(v)) return false;
  id.isName = false;
  // A numeric id keeps its low 16 bits.
  id.ordinal = static_cast<std::uint16_t>(v);
  return true;
}

void RcParser::SkipMemoryOptions() {
  static const std::set<std::string> kWords = {"MOVEABLE", "FIXED", "PURE", "IMPURE", "PRELOAD",
                                               "LOADONCALL", "DISCARDABLE", "SHARED", "NONSHARED"};
  while (Peek().kind == RcToken::Name && kWords.count(Upper(Peek().text))) Next();
}

bool RcParser::Statement() {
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
    // Compared as written, not in upper case, because C keywords are lower case. This catches
    // declarations in files that are not headers.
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
  // The id may be an expression of several tokens, so its start is saved; a failure then names the
  // beginning of the statement.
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

bool RcParser::IsHeader(const std::string& file) {
  std::size_t dot = file.rfind('.');
  // The ending is compared without regard to case; a file name without a dot is no header.
  return dot != std::string::npos && Upper(file.substr(dot)) == ".H";
}

bool RcParser::SkipDeclaration() {
  int depth = 0;
  while (!AtEnd()) {
    const RcToken& t = Next();
    if (t.kind != RcToken::Punct) continue;
    if (t.text == "{" || t.text == "(") ++depth;
    if (t.text == "}" || t.text == ")") --depth;
    // Semicolons inside braces or parentheses don't count: "struct A { int x; };" ends at the last
    // one. Stray closing brackets can take depth below zero, which still ends the declaration.
    if (t.text == ";" && depth <= 0) return true;
  }
  // A declaration cut off by the end of the script is accepted, and Run then stops.
  return true;
}

bool RcParser::Language(std::uint16_t& lang) {
  std::uint16_t primary, sub;
  if (!Number16(primary)) return false;
  SkipComma();
  if (!Number16(sub)) return false;
  // The sublanguage goes above the ten bits of the primary language: 9 and 1 give 0x409. lang is
  // set only once both numbers have been read.
  lang = static_cast<std::uint16_t>((sub << 10) | primary);
  return true;
}

void RcParser::Add(std::uint16_t type, ResourceId name, std::string data, std::uint16_t flags) {
  CompiledResource r;
  r.type.ordinal = type;
  r.name = std::move(name);
  // Takes the language in force now, so a LANGUAGE statement affects only the resources added
  // after it.
  r.language = language_;
  r.memoryFlags = flags;
  r.data = std::move(data);
  out_->push_back(std::move(r));
}

// STRINGTABLE: strings gather in blocks of sixteen, written at the end.
bool RcParser::StringTable() {
  SkipMemoryOptions();
  // A copy, so that a LANGUAGE line inside the table changes this table alone and not the
  // statements after it.
  std::uint16_t lang = language_;
  while (IsName("LANGUAGE") || IsName("CHARACTERISTICS") || IsName("VERSION")) {
    // Must be read before Next moves past the word.
    bool isLanguage = IsName("LANGUAGE");
    Next();
    if (isLanguage) {
      if (!Language(lang)) return false;
    } else {
      // The values of CHARACTERISTICS and VERSION are read to get past them, then dropped.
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
    // String 37 goes to block 2, slot 5. Tables of the same language share blocks, wherever they
    // stand in the script.
    auto& block = strings_[{lang, static_cast<std::uint16_t>(id >> 4)}];
    // Because the blocks are shared, this also finds an id repeated in another table; the same id
    // in another language is allowed.
    if (block.count(id & 15)) return Fail("string " + std::to_string(id) + " defined twice");
    block[id & 15] = text;
  }
  Next();
  return true;
}

void RcParser::FlushStrings() {
  for (const auto& [key, block] : strings_) {
    ByteWriter w;
    // A string is found by its position in the block, so all sixteen slots are written and a
    // missing one becomes a zero length.
    for (int i = 0; i < 16; ++i) {
      auto it = block.find(i);
      if (it == block.end()) {
        w.U16(0);
        continue;
      }
      // Each byte becomes one UTF-16 unit, so the byte count is also the length in units. No
      // terminating zero follows.
      w.U16(static_cast<std::uint32_t>(it->second.size()));
      for (char c : it->second) w.U16(AnsiToUtf16(c));
    }
    // Built here instead of through Add, which would stamp the current language_ rather than that
    // of the block.
    CompiledResource r;
    r.type.ordinal = kRtString;
    // Block names start at 1, so string 37 in block 2 ends up in the resource named 3.
    r.name.ordinal = static_cast<std::uint16_t>(key.second + 1);
    r.language = key.first;
    r.data = w.str();
    out_->push_back(std::move(r));
  }
  strings_.clear();
}

}  // namespace rc

ResourceCompile CompileResourceScript(std::string_view preprocessed, const std::string& file,
                                      const ResourceFileLoader& load) {
  ResourceCompile r;
  RcLex lex = LexResourceScript(preprocessed, file);
  // After a lexical error the token list is incomplete, so it is not parsed.
  if (!lex.error.empty()) {
    r.error = lex.error, r.errorFile = lex.errorFile, r.errorLine = lex.errorLine;
    return r;
  }
  rc::RcParser p(std::move(lex.tokens), load);
  rc::ParseError e;
  if (!p.Run(r.resources, e)) {
    // Statements before the failing one have already added resources; they are removed so that an
    // error comes with an empty list.
    r.resources.clear();
    r.error = e.text, r.errorFile = e.file, r.errorLine = e.line;
  }
  return r;
}

}  // namespace vexal::toolchain
