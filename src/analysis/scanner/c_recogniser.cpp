// The C function recogniser: finds definitions from the shape of the text (balanced
// parentheses at file level, then a brace, or old-style parameter declarations and a brace),
// which lets it work on code that does not compile.
//
// Beyond the plain shape it keeps file-level state per #if branch, so branches with unbalanced
// braces lose at most the functions inside them; it treats extern "C" { and namespace { blocks
// as file level; and a stray "}" at file level is ignored instead of upsetting the depth.
#include <cctype>
#include <string>

#include "editor/language/c_lexical.h"
#include "editor/language/language.h"
#include "analysis/scanner/recognisers.h"

namespace vexal::analysis {
namespace {

constexpr std::size_t npos = std::string_view::npos;
constexpr int kMaxConditionalDepth = 256;
constexpr int kLookaheadLines = 64;     // how far the text after ")" is read
constexpr int kNameWalkLines = 4;       // how far back a head's type may be spread

struct Candidate {
  bool valid = false;
  std::int32_t line = 0;    // index of the line holding the "("
  std::int32_t offset = 0;  // just after the "("
};

enum class Word : std::uint8_t { None, Extern, Namespace, Other };

struct State {
  std::int32_t braceDepth = 0;
  std::int32_t parenDepth = 0;
  Candidate cand;
  bool confirmed = false;  // the text after ")" makes it a definition: the next "{" opens it
  std::int32_t openEntry = -1;
  std::int32_t transparent = 0;  // extern "C" { and namespace { blocks open at file level
};

struct Conditional {
  State atIf;
  bool haveElse = false;
  State firstEnd;
  std::size_t entriesAtElse = 0;
};

bool IsStatementKeyword(std::string_view w) {
  return w == "if" || w == "while" || w == "for" || w == "switch" || w == "return" || w == "sizeof" ||
         w == "do" || w == "else" || w == "case";
}

struct Interesting {
  std::array<bool, 256> inBody{};
  Interesting() {
    for (unsigned char c : std::string_view("/\"'{}")) inBody[c] = true;
  }
};
const Interesting& Table() {
  static const Interesting t;
  return t;
}

class CRecogniser {
 public:
  explicit CRecogniser(const LineSource& src) : src_(src), count_(src.LineCount()) {}

  FunctionScan Run() {
    bool inComment = false, inString = false;
    std::int32_t i = 0;
    const auto& body = Table().inBody;
    while (i < count_) {
      std::string_view line = src_.Line(i);
      const std::size_t n = line.size();
      if (n == 0) {
        ++i;
        continue;
      }
      std::size_t p = 0;
      if (inString) {
        bool closed, cont;
        p = SkipStringBody(line, 0, closed, cont);
        inString = cont;
        if (inString) {
          ++i;
          continue;
        }
      } else if (!inComment) {
        std::size_t hash;
        if (IsPreprocessorLine(line, &hash)) {
          OnDirective(line, hash);
          i = SkipPreprocessor(src_, i, inComment);
          continue;
        }
      }
      while (p < n) {
        if (inComment) {
          p = PassComment(line, p, inComment);
          continue;
        }
        if (st_.braceDepth > 0) {
          while (p < n && !body[static_cast<unsigned char>(line[p])]) ++p;
          if (p >= n) break;
        }
        const char c = line[p];
        switch (c) {
          case '/':
            if (p + 1 < n && line[p + 1] == '*') {
              inComment = true;
              p += 2;
            } else if (p + 1 < n && line[p + 1] == '/') {
              p = n;
            } else {
              Other();
              ++p;
            }
            break;
          case '"': {
            bool closed, cont;
            p = SkipStringBody(line, p + 1, closed, cont);
            inString = cont;
            externString_ = last_ == Word::Extern;
            last_ = Word::None;
            namespacePending_ = false;
            break;
          }
          case '\'': {
            std::size_t e = SkipCharConstant(line, p, true);
            p = e == npos ? p + 1 : e;
            Other();
            break;
          }
          case '{':
            OpenBrace(i);
            ++p;
            break;
          case '}':
            CloseBrace(i);
            ++p;
            break;
          case '(':
            if (st_.braceDepth == 0 && !st_.confirmed) {
              if (st_.parenDepth == 0) st_.cand = {true, i, static_cast<std::int32_t>(p + 1)};
              ++st_.parenDepth;
            }
            Other();
            ++p;
            break;
          case ')':
            if (st_.braceDepth == 0 && !st_.confirmed) {
              if (st_.parenDepth > 0) --st_.parenDepth;
              if (st_.parenDepth == 0 && st_.cand.valid) Decide(i, p + 1);
            }
            Other();
            ++p;
            break;
          default:
            if (IsIdentChar(c)) {
              std::size_t q = p;
              while (q < n && IsIdentChar(line[q])) ++q;
              std::string_view w = line.substr(p, q - p);
              if (w == "__declspec") {
                q = SkipDeclspec(line, q);
              } else {
                last_ = w == "extern" ? Word::Extern : w == "namespace" ? Word::Namespace : Word::Other;
                if (last_ == Word::Namespace) namespacePending_ = true;
                externString_ = false;
              }
              p = q;
            } else {
              if (!IsBlank(c) && c != ':') Other();  // ":" keeps "namespace a::b" together
              ++p;
            }
            break;
        }
      }
      ++i;
    }
    if (st_.openEntry >= 0 && count_ > 0) End(st_.openEntry, count_ - 1);
    return std::move(scan_);
  }

 private:
  void Other() {
    last_ = Word::None;
    externString_ = namespacePending_ = false;
  }

  // The argument of __declspec, when it stands on the same line.
  static std::size_t SkipDeclspec(std::string_view line, std::size_t q) {
    std::size_t r = SkipBlanks(line, q);
    if (r >= line.size() || line[r] != '(') return q;
    int depth = 0;
    for (; r < line.size(); ++r) {
      if (line[r] == '(') ++depth;
      if (line[r] == ')' && --depth == 0) return r + 1;
    }
    return line.size();
  }

  void OpenBrace(std::int32_t line) {
    if (st_.braceDepth > 0) {
      ++st_.braceDepth;
      return;
    }
    if (st_.confirmed && st_.cand.valid) {
      MakeEntry(line);
    } else if (externString_ || namespacePending_) {
      ++st_.transparent;
      Other();
      st_.cand.valid = false;
      st_.parenDepth = 0;
      return;
    }
    st_.braceDepth = 1;
    st_.parenDepth = 0;
    st_.cand.valid = false;
    st_.confirmed = false;
    Other();
  }

  void CloseBrace(std::int32_t line) {
    Other();
    if (st_.braceDepth > 0) {
      if (--st_.braceDepth == 0) {
        st_.parenDepth = 0;
        st_.cand.valid = false;
        st_.confirmed = false;
        if (st_.openEntry >= 0) End(st_.openEntry, line);
        st_.openEntry = -1;
      }
    } else if (st_.transparent > 0) {
      --st_.transparent;
    } else {
      st_.cand.valid = false;  // a stray "}" at file level: forget it
      st_.parenDepth = 0;
    }
  }

  void End(std::int32_t entry, std::int32_t line) {
    auto& e = scan_.functions[entry];
    e.endLine = line;
    e.endLineNumber = line + 1;
  }

  // Reading ahead from a place in the text. Blanks, comments and empty lines are skipped, and
  // preprocessor lines too; after #else or #elif the text up to the matching #endif is skipped,
  // so the reading follows the first branch of a conditional.
  struct Look {
    std::int32_t line;
    std::size_t off;
    bool inComment = false;
    int lines = 0;
    int nest = 0;  // conditionals opened since the reading began
    std::int32_t origin = 0;  // the line where the reading began
  };

  // The next significant character, left at look.off; 0 at the end or when reading too far.
  char NextSignificant(Look& k) const {
    bool skipping = false;  // inside a later branch
    int skipNest = 0;
    while (k.line < count_ && k.lines < kLookaheadLines) {
      std::string_view text = src_.Line(k.line);
      std::size_t hash;
      if (k.off == 0 && !k.inComment && IsPreprocessorLine(text, &hash)) {
        switch (ClassifyDirective(text, hash)) {
          case Directive::If:
            if (skipping) ++skipNest; else ++k.nest;
            break;
          case Directive::Elif:
          case Directive::Else:
            if (!skipping) skipping = true, skipNest = 0;
            break;
          case Directive::Endif:
            if (skipping && skipNest > 0) --skipNest;
            else if (skipping) skipping = false;
            else if (k.nest > 0) --k.nest;
            break;
          default:
            break;
        }
        bool open;
        std::int32_t next = SkipPreprocessor(src_, k.line, open);
        k.lines += next - k.line;
        k.line = next;
        k.inComment = open && !skipping;
        continue;
      }
      if (skipping) {
        ++k.line;
        ++k.lines;
        continue;
      }
      while (k.off < text.size()) {
        if (k.inComment) {
          k.off = PassComment(text, k.off, k.inComment);
          continue;
        }
        char c = text[k.off];
        if (IsBlank(c)) {
          ++k.off;
        } else if (c == '/' && k.off + 1 < text.size() && text[k.off + 1] == '*') {
          k.inComment = true;
          k.off += 2;
        } else if (c == '/' && k.off + 1 < text.size() && text[k.off + 1] == '/') {
          k.off = text.size();
        } else {
          return c;
        }
      }
      ++k.line;
      ++k.lines;
      k.off = 0;
    }
    return 0;
  }

  // After the ")" closing a candidate's parameter list.
  void Decide(std::int32_t line, std::size_t off) {
    Look k{line, off};
    k.origin = line;
    char c = NextSignificant(k);
    if (c == '{') {
      st_.confirmed = true;
      return;
    }
    if (c != 0 && IsIdentChar(c) && OldStyleHead() && OldStyleDeclarations(k, WrappedParameters())) {
      st_.confirmed = true;
      return;
    }
    st_.cand.valid = false;  // ";" (a declaration) or anything else
  }

  // The candidate's line before the "(" may hold only what a function head may hold.
  bool OldStyleHead() const {
    std::string_view text = src_.Line(st_.cand.line);
    for (std::int32_t k = 0; k + 1 < st_.cand.offset && k < static_cast<std::int32_t>(text.size()); ++k)
      if (!IsHeadChar(text[k]) && text[k] != ':') return false;  // ":" for qualified names
    return true;
  }

  // Old-style parameter declarations up to the "{": declarations ending in ";" (function
  // pointers among them), or words only (qualifiers after the parameter list). Anything else,
  // such as a macro call at file level followed by a definition, is not one.
  // "name ARGS((a, b))": parameters wrapped for compilers without prototypes, whose
  // declarations may be separated by macros instead of ";".
  bool WrappedParameters() const {
    std::string_view text = src_.Line(st_.cand.line);
    std::size_t inside = SkipBlanks(text, static_cast<std::size_t>(st_.cand.offset));
    if (inside >= text.size() || text[inside] != '(') return false;
    // Not a compiler attribute: __attribute__ ((unused)) and the like come before a head.
    std::size_t e = static_cast<std::size_t>(st_.cand.offset) - 1;
    while (e > 0 && IsBlank(text[e - 1])) --e;
    std::size_t b = e;
    while (b > 0 && IsIdentChar(text[b - 1])) --b;
    return text.substr(b, 2) != "__";
  }

  bool OldStyleDeclarations(Look k, bool wrapped) const {
    char last = 0;
    bool semicolon = false, paren = false;
    bool wordsBelow = false;  // qualifiers stand on the line of the ")", a macro call's successor below it
    const std::int32_t firstLine = k.origin;
    for (;;) {
      char c = NextSignificant(k);
      if (c == 0) return false;
      if (c == '{') return last == ';' || (!semicolon && (wrapped || (!paren && !wordsBelow)));
      if (!IsHeadChar(c)) return false;
      if (k.line != firstLine) wordsBelow = true;
      if (c == ';') semicolon = true;
      if (c == '(') {
        // Only a function-pointer declarator, "(*name)(...)", may hold parentheses; a name
        // followed by "(" is another head or a call.
        std::string_view t = src_.Line(k.line);
        std::size_t next = SkipBlanks(t, k.off + 1);
        // Wrapped parameters may be declared with macro calls, as long as no declaration
        // has ended yet (after one, a "(" starts the next head).
        if (last != ')' && !(next < t.size() && t[next] == '*') && !(wrapped && !semicolon)) return false;
        paren = true;
      }
      last = c;
      ++k.off;
    }
  }

  // Reading backwards for the name and the start of the definition.
  struct Back {
    const LineSource& src;
    std::int32_t line;
    std::int32_t off;  // index of the current character; -1 before the line's start
    std::int32_t linesLeft;
    // Steps one character back, onto earlier non-empty lines while allowed; false at a stop.
    bool Prev() {
      if (off > 0) {
        --off;
        return true;
      }
      while (linesLeft > 0 && line > 0) {
        --linesLeft;
        std::string_view t = src.Line(line - 1);
        if (IsPreprocessorLine(t)) return false;
        --line;
        if (!t.empty()) {
          off = static_cast<std::int32_t>(t.size()) - 1;
          return true;
        }
      }
      return false;
    }
    char Char() const { return src.Line(line)[off]; }
  };

  // Old code wraps parameter lists in macros for compilers without prototypes:
  // "name ARGS((a, b))" or "name ARGS_VOID()". Then the name is the word before the macro.
  static void MacroWrappedParameters(std::string_view text, std::int32_t afterParen, std::int32_t& nameStart,
                                     std::string& name) {
    for (char c : name)
      if (!(std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) || c == '_'))
        return;
    std::size_t inside = SkipBlanks(text, static_cast<std::size_t>(afterParen));
    bool doubled = inside < text.size() && text[inside] == '(';
    bool empty = inside < text.size() && text[inside] == ')';
    if (!doubled && !empty) return;
    std::int32_t e = nameStart;
    while (e > 0 && IsBlank(text[e - 1])) --e;
    if (e == nameStart || e == 0 || !IsIdentChar(text[e - 1])) return;
    std::int32_t b = e;
    while (b > 0 && IsIdentChar(text[b - 1])) --b;
    std::string_view word = text.substr(b, e - b);
    static const LanguageList languages;
    if (languages.C()->IsKeyword(word) || (word[0] >= '0' && word[0] <= '9')) return;
    bool lower = false;
    for (char c : word) lower = lower || std::islower(static_cast<unsigned char>(c));
    // An upper-case word before it is more likely a type; "size_t" and the like are types.
    if (!lower || (empty && word.size() > 2 && word.substr(word.size() - 2) == "_t")) return;
    name.assign(word);
    nameStart = b;
  }

  void MakeEntry(std::int32_t braceLine) {
    Back b{src_, st_.cand.line, st_.cand.offset - 1, kNameWalkLines};
    // From the "(": skip blanks, tabs and "(".
    while (IsBlank(b.Char()) || b.Char() == '(') {
      if (!b.Prev()) return;
    }
    if (b.Char() == ')') {
      // A name made by a macro, NAME (part) (parameters): take the macro's name.
      std::string_view t = src_.Line(b.line);
      int depth = 0;
      std::int32_t k = b.off;
      for (; k >= 0; --k) {
        if (t[k] == ')') ++depth;
        if (t[k] == '(' && --depth == 0) break;
      }
      if (k <= 0) return;
      b.off = k - 1;
      while (b.off > 0 && IsBlank(t[b.off])) --b.off;
    }
    if (!IsIdentChar(b.Char())) return;
    std::string_view text = src_.Line(b.line);
    std::int32_t nameEnd = b.off + 1, nameStart = b.off;
    while (nameStart > 0 && (IsIdentChar(text[nameStart - 1]) || text[nameStart - 1] == ':')) --nameStart;
    std::string name(text.substr(nameStart, nameEnd - nameStart));
    while (!name.empty() && name.front() == ':') name.erase(0, 1);
    if (name.empty() || (name[0] >= '0' && name[0] <= '9') || IsStatementKeyword(name)) return;
    MacroWrappedParameters(text, st_.cand.offset, nameStart, name);

    // Further back: blanks, then the return type and qualifiers.
    b.off = nameStart;
    std::int32_t startLine = b.line, startOff = nameStart;
    while (b.Prev()) {
      char c = b.Char();
      if (!(IsIdentChar(c) || c == '*' || IsBlank(c))) break;
      if (!IsBlank(c)) startLine = b.line, startOff = b.off;
    }
    FunctionEntry e;
    e.name = std::move(name);
    e.hash = ShortHash(e.name);
    e.startLine = startLine;
    e.startColumn = startOff + 1;
    e.headLine = st_.cand.line + 1;
    e.bodyIndex = braceLine;
    e.bodyLine = braceLine;
    scan_.functions.push_back(std::move(e));
    st_.openEntry = static_cast<std::int32_t>(scan_.functions.size()) - 1;
  }

  void OnDirective(std::string_view line, std::size_t hash) {
    switch (ClassifyDirective(line, hash)) {
      case Directive::If:
        if (static_cast<int>(conds_.size()) >= kMaxConditionalDepth) {
          ++ignored_;
        } else {
          Conditional c;
          c.atIf = st_;
          conds_.push_back(c);
        }
        break;
      case Directive::Elif:
      case Directive::Else:
        if (ignored_ == 0 && !conds_.empty()) {
          Conditional& f = conds_.back();
          if (!f.haveElse) {
            f.haveElse = true;
            f.firstEnd = st_;
            f.entriesAtElse = scan_.functions.size();
          }
          st_ = f.atIf;
        }
        break;
      case Directive::Endif:
        if (ignored_ > 0) {
          --ignored_;
        } else if (!conds_.empty()) {
          Conditional f = conds_.back();
          conds_.pop_back();
          if (f.haveElse) JoinBranches(f);
        }
        break;
      default:
        break;
    }
  }

  // After #if ... #else ... #endif: go on from the branch that leaves a consistent depth, and
  // drop a function opened in a later branch that the chosen one does not continue.
  void JoinBranches(const Conditional& f) {
    State later = st_;
    auto dropLater = [&] {
      if (later.openEntry >= static_cast<std::int32_t>(f.entriesAtElse) &&
          later.openEntry == static_cast<std::int32_t>(scan_.functions.size()) - 1)
        scan_.functions.pop_back();
    };
    if (later.braceDepth == f.firstEnd.braceDepth && f.firstEnd.confirmed && later.confirmed) {
      st_ = f.firstEnd;  // two spellings of one head: take the first
    } else if (later.braceDepth == f.firstEnd.braceDepth) {
      if (later.openEntry != f.firstEnd.openEntry && f.firstEnd.openEntry >= 0) {
        dropLater();
        st_.openEntry = f.firstEnd.openEntry;
      }
    } else {
      st_ = f.firstEnd;
      if (later.openEntry != f.firstEnd.openEntry) dropLater();
    }
  }

  const LineSource& src_;
  const std::int32_t count_;
  FunctionScan scan_;
  State st_;
  std::vector<Conditional> conds_;
  int ignored_ = 0;
  Word last_ = Word::None;
  bool externString_ = false;     // extern "C" just read
  bool namespacePending_ = false;  // "namespace" and its name read
};

}  // namespace

FunctionScan FindCFunctions(const LineSource& src) { return CRecogniser(src).Run(); }

}  // namespace vexal::analysis
