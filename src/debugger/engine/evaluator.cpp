#include "debugger/engine/evaluator.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "debugger/dbginfo/debug_info.h"
#include "debugger/engine/value_text.h"

namespace vexal::debugger {

namespace {

constexpr int kMaxDepth = 6;             // nesting of aggregates in one text
constexpr std::size_t kArrayPreview = 20;
constexpr int kMaxIndexDepth = 16;

std::string Hex(std::uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%x", v);
  return text;
}

// ---- Tokens ----

enum class Tok { kEnd, kIdent, kNumber, kDot, kArrow, kOpen, kClose, kPlus, kMinus, kStar, kSlash, kBad };

struct Token {
  Tok kind = Tok::kEnd;
  std::string text;
  std::uint32_t number = 0;
  std::size_t at = 0;
};

std::vector<Token> Tokens(std::string_view s, std::string& error) {
  std::vector<Token> out;
  std::size_t i = 0;
  while (i < s.size()) {
    char c = s[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
      continue;
    }
    Token t;
    t.at = i;
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      std::size_t j = i;
      while (j < s.size() && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '_')) ++j;
      t.kind = Tok::kIdent;
      t.text = std::string(s.substr(i, j - i));
      i = j;
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      std::size_t j = i;
      while (j < s.size() && std::isalnum(static_cast<unsigned char>(s[j]))) ++j;
      std::string digits(s.substr(i, j - i));
      char* end = nullptr;
      unsigned long v = std::strtoul(digits.c_str(), &end, 0);
      if (!end || *end) {
        error = "Incorrect expression\nbad number " + digits;
        return {};
      }
      t.kind = Tok::kNumber;
      t.number = static_cast<std::uint32_t>(v);
      t.text = digits;
      i = j;
    } else if (c == '-' && i + 1 < s.size() && s[i + 1] == '>') {
      t.kind = Tok::kArrow;
      i += 2;
    } else {
      switch (c) {
        case '.': t.kind = Tok::kDot; break;
        case '[': t.kind = Tok::kOpen; break;
        case ']': t.kind = Tok::kClose; break;
        case '+': t.kind = Tok::kPlus; break;
        case '-': t.kind = Tok::kMinus; break;
        case '*': t.kind = Tok::kStar; break;
        case '/': t.kind = Tok::kSlash; break;
        default:
          error = std::string("Incorrect expression\n'") + c + "' is not accepted here";
          return {};
      }
      ++i;
    }
    out.push_back(t);
  }
  Token end;
  end.at = s.size();
  out.push_back(end);
  return out;
}

// ---- Resolving ----

class Resolver {
 public:
  Resolver(EvalContext& c, const std::vector<Token>& toks) : c_(c), toks_(toks) {}

  std::optional<ValueDesc> Path(int depth = 0) {
    if (depth > kMaxIndexDepth) return Fail("the expression nests too deeply");
    const Token& t = Next();
    if (t.kind != Tok::kIdent) return Fail("an expression starts with a name");
    auto v = Identifier(t.text);
    if (!v) return std::nullopt;
    for (;;) {
      Tok k = Peek().kind;
      if (k == Tok::kDot || k == Tok::kArrow) {
        Next();
        const Token& m = Next();
        if (m.kind != Tok::kIdent) return Fail("a member name must follow");
        if (k == Tok::kArrow && !Dereference(*v)) return std::nullopt;
        if (!Member(*v, m.text)) return std::nullopt;
        v->name += (k == Tok::kDot ? "." : "->") + m.text;
      } else if (k == Tok::kOpen) {
        Next();
        auto index = Index(depth);
        if (!index) return std::nullopt;
        if (Next().kind != Tok::kClose) return Fail("']' expected");
        if (!Element(*v, *index)) return std::nullopt;
        v->name += "[" + std::to_string(*index) + "]";
      } else {
        return v;
      }
    }
  }

  bool AtEnd() const { return toks_[pos_].kind == Tok::kEnd; }
  std::string error;

  const dbginfo::DbgTypes& Types(std::uint32_t module) const { return c_.info.TypesOf(module); }

 private:
  const Token& Next() { return toks_[pos_ < toks_.size() - 1 ? pos_++ : pos_]; }
  const Token& Peek() const { return toks_[pos_]; }
  std::nullopt_t Fail(const std::string& why) {
    if (error.empty()) error = why;
    return std::nullopt;
  }
  bool Failed(const std::string& why) {
    if (error.empty()) error = why;
    return false;
  }
  std::optional<std::uint32_t> Word(std::uint32_t at) {
    std::array<std::uint8_t, 4> b{};
    if (!c_.target.Read(at, b)) return std::nullopt;
    return std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 | std::uint32_t{b[3]} << 24;
  }
  void Load(ValueDesc& v) {
    v.size = v.type < 0x1000 ? dbginfo::PrimitiveSize(v.type) : Types(v.module).SizeOf(v.type);
    if (v.inRegister || v.size < 1 || v.size > 4) return;
    std::array<std::uint8_t, 4> b{};
    if (c_.target.Read(v.address, std::span(b.data(), v.size)))
      v.value = std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 | std::uint32_t{b[3]} << 24;
  }

  std::optional<ValueDesc> Identifier(const std::string& name) {
    ValueDesc v;
    v.name = name;
    if (c_.function) {
      v.module = c_.function->module;
      if (const dbginfo::DbgLocal* l = dbginfo::DebugInfo::FindLocal(*c_.function, name)) {
        v.type = l->type;
        if (l->InRegister()) {
          v.inRegister = true;
          v.registerName = RegisterName(l->value);
          v.value = RegisterValue(l->value);
        } else {
          v.address = c_.framePointer + static_cast<std::uint32_t>(l->value);
        }
        Load(v);
        return v;
      }
    }
    if (const dbginfo::DbgSymbol* s = c_.info.FindSymbol(name)) {
      if (s->IsFunction()) {
        v.address = s->value;
        v.type = s->type;
        v.size = 4;
        v.module = s->functionModule;
        return v;
      }
      v.address = s->value;
      v.type = s->type;
      v.module = c_.info.ModuleOfAddress(s->value);
      if (!v.module && c_.function) v.module = c_.function->module;
      Load(v);
      return v;
    }
    if (const dbginfo::DbgSymbol* k = c_.info.FindStringConstant(name)) {
      v.type = 3;
      v.value = static_cast<std::uint32_t>(std::atoi(k->text.c_str()));
      v.registerName = k->text;
      return v;
    }
    if (dbginfo::DbgFunction* f = c_.info.FindFunction(name)) {
      v.address = f->start;
      v.type = f->kind;
      v.size = 4;
      v.module = f->module;
      return v;
    }
    return Fail("No symbol \"" + name + "\" in the current context");
  }

  std::uint32_t RegisterValue(std::int32_t n) const {
    switch (n) {
      case 17: return c_.regs.eax;
      case 18: return c_.regs.ecx;
      case 19: return c_.regs.edx;
      case 20: return c_.regs.ebx;
      case 22: return c_.regs.ebp;
      case 23: return c_.regs.esi;
      case 24: return c_.regs.edi;
      default: return 0;
    }
  }

  bool Dereference(ValueDesc& v) {
    std::uint32_t pointee = 0;
    if (v.type < 0x1000) {
      pointee = dbginfo::PrimitivePointee(v.type);
      if (!pointee) return Failed(v.name + " is not a pointer");
    } else if (Types(v.module).Leaf(v.type) == dbginfo::kLfPointer) {
      pointee = Types(v.module).Pointee(v.type).value_or(0);
    } else {
      return Failed(v.name + " is not a pointer");
    }
    std::optional<std::uint32_t> p = v.inRegister ? std::optional(v.value) : Word(v.address);
    if (!p) return Failed("Error evaluating\n<bad address " + Hex(v.address) + ">");
    v.inRegister = false;
    v.address = *p;
    v.type = pointee;
    v.value = 0;
    Load(v);
    return true;
  }

  bool Member(ValueDesc& v, const std::string& name) {
    const dbginfo::DbgTypes& types = Types(v.module);
    std::uint16_t leaf = types.Leaf(v.type);
    if (leaf != dbginfo::kLfStructure && leaf != dbginfo::kLfUnion) return Failed(v.name + " is not a structure");
    auto m = types.FindMember(v.type, name);
    if (!m) return Failed("No member " + name + " in " + v.name);
    v.address += static_cast<std::uint32_t>(m->offset);
    v.type = m->type;
    v.value = 0;
    Load(v);
    return true;
  }

  bool Element(ValueDesc& v, std::int64_t index) {
    const dbginfo::DbgTypes& types = Types(v.module);
    if (v.type >= 0x1000 && types.Leaf(v.type) == dbginfo::kLfArray) {
      auto a = types.Aggregate(v.type);
      std::uint32_t element = a ? a->elementType : 0;
      std::uint32_t size = element < 0x1000 ? dbginfo::PrimitiveSize(element) : types.SizeOf(element);
      v.address += static_cast<std::uint32_t>(index * size);
      v.type = element;
      v.value = 0;
      Load(v);
      return true;
    }
    if (!Dereference(v)) return false;
    std::uint32_t size = v.size ? v.size : 1;
    v.address += static_cast<std::uint32_t>(index * size);
    v.value = 0;
    Load(v);
    return true;
  }

  // Left to right without precedence: i+1*2 is (i + 1) * 2.
  std::optional<std::int64_t> Index(int depth) {
    auto term = [&]() -> std::optional<std::int64_t> {
      const Token& t = Peek();
      if (t.kind == Tok::kNumber) {
        Next();
        return t.number;
      }
      if (t.kind == Tok::kIdent) {
        auto v = Path(depth + 1);
        if (!v) return std::nullopt;
        return static_cast<std::int32_t>(v->value);
      }
      Fail("a number or a name expected in the index");
      return std::nullopt;
    };
    auto result = term();
    if (!result) return std::nullopt;
    for (;;) {
      Tok op = Peek().kind;
      if (op != Tok::kPlus && op != Tok::kMinus && op != Tok::kStar && op != Tok::kSlash) return result;
      Next();
      auto rhs = term();
      if (!rhs) return std::nullopt;
      switch (op) {
        case Tok::kPlus: *result += *rhs; break;
        case Tok::kMinus: *result -= *rhs; break;
        case Tok::kStar: *result *= *rhs; break;
        default: *result = *rhs == 0 ? 0 : *result / *rhs; break;
      }
    }
  }

  EvalContext& c_;
  const std::vector<Token>& toks_;
  std::size_t pos_ = 0;
};

// ---- Texts ----

class Formatter {
 public:
  explicit Formatter(EvalContext& c) : c_(c) {}

  std::string TypeName(const ValueDesc& v) const {
    if (v.type < 0x1000) return std::string(dbginfo::PrimitiveName(v.type));
    return c_.info.TypesOf(v.module).Describe(v.type);
  }

  std::optional<std::string> Text(const ValueDesc& v, int depth, bool expand) {
    if (depth > kMaxDepth) return "...";
    if (v.type == 3) return v.registerName;  // a string constant's text
    if (v.type == 0x204 || v.type == 0x205) return "function at " + Hex(v.address);
    if (v.inRegister) {
      char text[64];
      std::snprintf(text, sizeof text, "%s:0x%x %d", v.registerName.c_str(), v.value, static_cast<int>(v.value));
      return text;
    }
    if (v.type < 0x1000) return PrimitiveText(c_.target, c_.info.TypesOf(v.module), v.address, v.type, c_.radix);
    const dbginfo::DbgTypes& types = c_.info.TypesOf(v.module);
    switch (types.Leaf(v.type)) {
      case dbginfo::kLfPointer: {
        std::array<std::uint8_t, 4> b{};
        if (!c_.target.Read(v.address, b)) return "<Uninitialized pointer " + Hex(v.address) + ">";
        std::uint32_t p = std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 | std::uint32_t{b[3]} << 24;
        if (!p) return "NULL";
        ValueDesc target = v;
        target.address = p;
        target.type = types.Pointee(v.type).value_or(0);
        bool again = target.type >= 0x1000 && types.Leaf(target.type) == dbginfo::kLfPointer;
        auto inner = Text(target, depth + 1, expand && !again);
        return Hex(p) + " " + (inner ? *inner : "<bad address " + Hex(p) + ">");
      }
      case dbginfo::kLfStructure:
      case dbginfo::kLfUnion: {
        if (!expand) return "{ ... } " + Hex(v.address);
        auto a = types.Aggregate(v.type);
        if (!a) return std::nullopt;
        std::string out = "{ ";
        bool readable = true;
        types.Members(a->fieldList, [&](const dbginfo::TypeMemberView& m) {
          if (m.leaf != dbginfo::kLfMember) return;
          ValueDesc member = v;
          member.address = v.address + static_cast<std::uint32_t>(m.offset);
          member.type = m.type;
          std::string value;
          if (m.type >= 0x1000 && types.Leaf(m.type) != dbginfo::kLfPointer && types.Leaf(m.type) != dbginfo::kLfEnum) {
            value = Hex(member.address);
          } else {
            auto t = Text(member, depth + 1, false);
            if (!t) readable = false;
            value = t ? *t : "<bad address " + Hex(member.address) + ">";
          }
          out += std::string(m.name) + ": " + value + "\n";
        });
        if (!readable && depth == 0) return std::nullopt;
        return out + " }";
      }
      case dbginfo::kLfArray: {
        auto a = types.Aggregate(v.type);
        if (!a) return std::nullopt;
        std::uint32_t e = a->elementType;
        if (e == 0x10 || e == 0x20 || e == 0x70) {
          int read = 0;
          std::string s = StringText(c_.target, v.address, &read);
          char head[32];
          std::snprintf(head, sizeof head, "[0..%d] = ", read);
          return head + s;
        }
        std::uint32_t size = e < 0x1000 ? dbginfo::PrimitiveSize(e) : types.SizeOf(e);
        if (size == 0) return "unknown";
        std::uint64_t count = a->byteSize > 0 ? static_cast<std::uint64_t>(a->byteSize) / size : 0;
        std::string out;
        for (std::uint64_t i = 0; i < count && i < kArrayPreview; ++i) {
          ValueDesc element = v;
          element.address = v.address + static_cast<std::uint32_t>(i * size);
          element.type = e;
          auto t = Text(element, depth + 1, true);
          if (!t) return std::nullopt;
          out += " " + *t;
        }
        if (count > kArrayPreview) out += "...";
        return out;
      }
      case dbginfo::kLfEnum: {
        auto a = types.Aggregate(v.type);
        std::array<std::uint8_t, 4> b{};
        if (!a || !c_.target.Read(v.address, b)) return std::nullopt;
        std::int64_t value = static_cast<std::int32_t>(std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 |
                                                       std::uint32_t{b[2]} << 16 | std::uint32_t{b[3]} << 24);
        std::string name = "<error>";
        types.Members(a->fieldList, [&](const dbginfo::TypeMemberView& m) {
          if (m.leaf == dbginfo::kLfEnumerate && m.offset == value && name == "<error>") name = std::string(m.name);
        });
        return name;
      }
      case dbginfo::kLfProcedure: {
        std::string name = c_.info.FunctionNameAtOrAfter(v.address);
        return name.empty() ? Hex(v.address) : name + "()";
      }
      default:
        return "unknown";
    }
  }

 private:
  EvalContext& c_;
};

}  // namespace

std::string RegisterName(std::int32_t number) {
  switch (number) {
    case 17: return "eax";
    case 18: return "ecx";
    case 19: return "edx";
    case 20: return "ebx";
    case 22: return "ebp";
    case 23: return "esi";
    case 24: return "edi";
    default: return "??";
  }
}

EvalResult Evaluate(EvalContext& c, std::string_view text) { return Evaluate(c, text, true); }

EvalResult Evaluate(EvalContext& c, std::string_view text, bool expandStructures) {
  EvalResult r;
  if (text.size() > kMaxExpressionLength) {
    r.error = "Incorrect expression\nthe text is longer than 512 characters";
    return r;
  }
  std::string error;
  std::vector<Token> toks = Tokens(text, error);
  if (toks.empty()) {
    r.error = error;
    return r;
  }
  Resolver resolver(c, toks);
  auto v = resolver.Path();
  if (!v) {
    r.error = resolver.error.rfind("Error evaluating", 0) == 0 || resolver.error.rfind("No symbol", 0) == 0
                  ? resolver.error
                  : "Incorrect expression\n" + resolver.error;
    return r;
  }
  if (!resolver.AtEnd()) {
    r.error = "Incorrect expression\nunexpected text after " + v->name;
    return r;
  }
  r.value = *v;
  Formatter f(c);
  auto valueText = f.Text(*v, 0, expandStructures);
  std::string expr(text);
  while (!expr.empty() && std::isspace(static_cast<unsigned char>(expr.back()))) expr.pop_back();
  while (!expr.empty() && std::isspace(static_cast<unsigned char>(expr.front()))) expr.erase(0, 1);
  bool aggregate = v->type >= 0x1000;
  if (!valueText) {
    if (!aggregate) {
      r.error = "Error evaluating\n" + expr;
      return r;
    }
    r.ok = true;
    r.valueText = Hex(v->address);
    r.line = f.TypeName(*v) + " " + expr + " = " + r.valueText;
    return r;
  }
  r.ok = true;
  r.valueText = *valueText;
  r.line = aggregate ? f.TypeName(*v) + " " + expr + " = " + r.valueText : expr + " = " + r.valueText;
  return r;
}

}  // namespace vexal::debugger
